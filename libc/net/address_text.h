// Address text in inet_pton's forms, for getaddrinfo as well.
#ifndef LIBC_NET_ADDRESS_TEXT_H
#define LIBC_NET_ADDRESS_TEXT_H

namespace libc {

// Strict dotted decimal: four parts of 0-255 without leading zeros.
bool address_parse_ipv4(const char *text, unsigned char out[4]);

// RFC 4291's IPv6 text from text up to end (null: to its terminator).
bool address_parse_ipv6(const char *text, const char *end, unsigned char out[16]);

}  // namespace libc

#endif
