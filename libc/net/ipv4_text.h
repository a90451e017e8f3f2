// IPv4 addresses in the old BSD text forms.
#ifndef LIBC_NET_IPV4_TEXT_H
#define LIBC_NET_IPV4_TEXT_H

#include <netinet/in.h>

namespace libc {

// inet_aton's forms (a, a.b, a.b.c, a.b.c.d; each part decimal, octal or
// hex): the address in host order.  loose lets white space and anything
// after it end the text, as inet_aton does; otherwise the text must end.
bool ipv4_parse(const char *text, in_addr_t *host_order, bool loose);

// inet_network's form: up to four parts of at most 0xff each, placed from
// the low byte up; white space may end the text.
bool ipv4_parse_network(const char *text, in_addr_t *host_order);

}  // namespace libc

#endif
