// inet_pton and inet_ntop for IPv4 (strict dotted decimal) and IPv6.
#include <arpa/inet.h>
#include <ctype.h>
#include <errno.h>
#include <string.h>

#include "libc/net/address_text.h"

namespace libc {

namespace {

// Four decimal parts of at most 255, each without a leading zero; the text
// ends at end (a null end: at the terminator).  out is written only when
// the whole text is valid.
bool parse_dotted(const char *text, const char *end, unsigned char out[4])
{
    unsigned char parts[4];
    const char *p = text;
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (*p != '.')
                return false;
            ++p;
        }
        if (!isdigit(static_cast<unsigned char>(*p)))
            return false;
        unsigned value = 0;
        int digits = 0;
        while (isdigit(static_cast<unsigned char>(*p))) {
            if (digits == 1 && value == 0)
                return false;
            value = value * 10 + static_cast<unsigned>(*p - '0');
            if (value > 255)
                return false;
            ++digits;
            ++p;
        }
        parts[part] = static_cast<unsigned char>(value);
    }
    if (end != nullptr ? p != end : *p != '\0')
        return false;
    memcpy(out, parts, 4);
    return true;
}

int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// RFC 4291's text: eight groups of one to four hex digits, one "::" for a
// run of zero groups, and dotted IPv4 in place of the last two groups.
bool parse_ipv6(const char *text, const char *end, unsigned char out[16])
{
    if (end == nullptr)
        end = text + strlen(text);
    unsigned char bytes[16] = {};
    int filled = 0;   // bytes written
    int gap = -1;     // where "::" stands, in bytes
    const char *p = text;
    if (p + 1 < end && p[0] == ':' && p[1] == ':') {
        gap = 0;
        p += 2;
    } else if (p < end && *p == ':') {
        return false;
    }
    while (p < end) {
        if (filled == 16)
            return false;
        const char *group = p;
        unsigned value = 0;
        int digits = 0;
        for (int d; p < end && (d = hex_digit(*p)) >= 0; ++p) {
            if (++digits > 4)
                return false;
            value = value * 16 + static_cast<unsigned>(d);
        }
        if (p < end && *p == '.') {
            // The dotted IPv4 end takes the last four bytes.
            if (filled > 12 || !parse_dotted(group, end, bytes + filled))
                return false;
            filled += 4;
            p = end;
            break;
        }
        if (digits == 0)
            return false;
        bytes[filled++] = static_cast<unsigned char>(value >> 8);
        bytes[filled++] = static_cast<unsigned char>(value);
        if (p == end)
            break;
        if (*p != ':')
            return false;
        ++p;
        if (p < end && *p == ':') {
            if (gap >= 0)
                return false;
            gap = filled;
            ++p;
        } else if (p == end) {
            return false;
        }
    }
    if (gap < 0) {
        if (filled != 16)
            return false;
    } else {
        if (filled == 16)
            return false;
        int moved = filled - gap;
        memmove(bytes + 16 - moved, bytes + gap, static_cast<size_t>(moved));
        memset(bytes + gap, 0, static_cast<size_t>(16 - moved - gap));
    }
    memcpy(out, bytes, 16);
    return true;
}

// Appends text to the string in out (of size); false when it does not fit
// with its terminator.
bool append(char *out, size_t size, const char *text) { return strlcat(out, text, size) < size; }

void format_dotted(const unsigned char b[4], char out[16])
{
    char *p = out;
    for (int i = 0; i < 4; ++i) {
        if (i > 0)
            *p++ = '.';
        unsigned v = b[i];
        if (v >= 100)
            *p++ = static_cast<char>('0' + v / 100);
        if (v >= 10)
            *p++ = static_cast<char>('0' + v / 10 % 10);
        *p++ = static_cast<char>('0' + v % 10);
    }
    *p = '\0';
}

// Lower-case hex groups without leading zeros; the first longest run of
// two or more zero groups becomes "::"; an IPv4-mapped or IPv4-compatible
// address ends in dotted IPv4.
bool format_ipv6(const unsigned char b[16], char *out, size_t size)
{
    unsigned groups[8];
    for (int i = 0; i < 8; ++i)
        groups[i] = static_cast<unsigned>(b[2 * i] << 8 | b[2 * i + 1]);
    int best = -1, best_length = 0;
    for (int i = 0; i < 8;) {
        if (groups[i] != 0) {
            ++i;
            continue;
        }
        int j = i;
        while (j < 8 && groups[j] == 0)
            ++j;
        if (j - i > best_length) {
            best = i;
            best_length = j - i;
        }
        i = j;
    }
    if (best_length < 2)
        best = -1;
    bool dotted_end = best == 0 && (best_length == 6 || (best_length == 5 && groups[5] == 0xffff));
    if (size == 0)
        return false;
    out[0] = '\0';
    for (int i = 0; i < 8; ++i) {
        if (i == best) {
            if (!append(out, size, "::"))
                return false;
            i += best_length - 1;
            continue;
        }
        if (dotted_end && i == 6) {
            char dotted[16];
            format_dotted(b + 12, dotted);
            return append(out, size, dotted);
        }
        char group[6];
        static const char DIGITS[] = "0123456789abcdef";
        char *p = group;
        bool started = false;
        for (int shift = 12; shift >= 0; shift -= 4) {
            unsigned d = groups[i] >> shift & 15;
            if (d != 0 || started || shift == 0) {
                *p++ = DIGITS[d];
                started = true;
            }
        }
        if (i != 7 && i + 1 != best)
            *p++ = ':';
        *p = '\0';
        if (!append(out, size, group))
            return false;
    }
    return true;
}

}  // namespace

bool address_parse_ipv4(const char *text, unsigned char out[4]) { return parse_dotted(text, nullptr, out); }

bool address_parse_ipv6(const char *text, const char *end, unsigned char out[16])
{
    return parse_ipv6(text, end, out);
}

}  // namespace libc

using namespace libc;

extern "C" {

[[gnu::weak]] int inet_pton(int family, const char *text, void *address)
{
    unsigned char *out = static_cast<unsigned char *>(address);
    if (family == AF_INET)
        return parse_dotted(text, nullptr, out) ? 1 : 0;
    if (family == AF_INET6)
        return parse_ipv6(text, nullptr, out) ? 1 : 0;
    errno = EAFNOSUPPORT;
    return -1;
}

[[gnu::weak]] const char *inet_ntop(int family, const void *address, char *text, socklen_t size)
{
    const unsigned char *b = static_cast<const unsigned char *>(address);
    if (family == AF_INET) {
        char dotted[16];
        format_dotted(b, dotted);
        if (strlen(dotted) >= size) {
            errno = ENOSPC;
            return nullptr;
        }
        memcpy(text, dotted, strlen(dotted) + 1);
        return text;
    }
    if (family == AF_INET6) {
        char formatted[INET6_ADDRSTRLEN];
        if (!format_ipv6(b, formatted, sizeof formatted) || strlen(formatted) >= size) {
            errno = ENOSPC;
            return nullptr;
        }
        memcpy(text, formatted, strlen(formatted) + 1);
        return text;
    }
    errno = EAFNOSUPPORT;
    return nullptr;
}

[[gnu::weak]] char *inet_ntoa(struct in_addr address)
{
    static constinit char text[INET_ADDRSTRLEN] = {};
    format_dotted(reinterpret_cast<const unsigned char *>(&address.s_addr), text);
    return text;
}

}  // extern "C"
