// IPv4 addresses in the old BSD text forms: one to four parts, each
// decimal, octal (leading 0) or hexadecimal (leading 0x).
#include <arpa/inet.h>
#include <ctype.h>

#include "libc/net/ipv4_text.h"

namespace libc {

namespace {

// One part from *text on: decimal, octal after a leading 0, hex after 0x;
// false for a part with no digit, a digit its base lacks, or beyond 32
// bits.  bare_x lets an x with no 0 before it start hex, as inet_network
// has always allowed.
bool read_part(const char **text, unsigned long *value, bool bare_x)
{
    const char *p = *text;
    unsigned base = 10;
    bool digit_seen = false;
    if (*p == '0') {
        base = 8;
        digit_seen = true;
        ++p;
    }
    if ((*p == 'x' || *p == 'X') && (base == 8 || bare_x)) {
        base = 16;
        digit_seen = false;
        ++p;
    }
    unsigned long v = 0;
    for (;; ++p) {
        unsigned c = static_cast<unsigned char>(*p);
        unsigned d;
        if (isdigit(c))
            d = c - '0';
        else if (base == 16 && isxdigit(c))
            d = (c | 0x20) - 'a' + 10;
        else
            break;
        if (d >= base)
            return false;
        v = v * base + d;
        if (v > 0xffffffffUL)
            return false;
        digit_seen = true;
    }
    if (!digit_seen)
        return false;
    *value = v;
    *text = p;
    return true;
}

// What may follow the address: the end, or (loose) white space and then
// anything.
bool valid_end(const char *p, bool loose)
{
    return *p == '\0' || (loose && isspace(static_cast<unsigned char>(*p)));
}

}  // namespace

bool ipv4_parse(const char *text, in_addr_t *host_order, bool loose)
{
    unsigned long parts[4];
    int count = 0;
    const char *p = text;
    for (;;) {
        if (!read_part(&p, &parts[count], false))
            return false;
        ++count;
        if (*p != '.')
            break;
        if (count == 4 || parts[count - 1] > 0xff)
            return false;
        ++p;
    }
    if (!valid_end(p, loose))
        return false;
    // The last part fills the bytes the others leave.
    static const unsigned long LAST_MAX[] = {0xffffffffUL, 0xffffffUL, 0xffffUL, 0xffUL};
    unsigned long last = parts[count - 1];
    if (last > LAST_MAX[count - 1])
        return false;
    unsigned long value = last;
    for (int i = 0; i < count - 1; ++i)
        value |= parts[i] << (24 - 8 * i);
    *host_order = static_cast<in_addr_t>(value);
    return true;
}

bool ipv4_parse_network(const char *text, in_addr_t *host_order)
{
    unsigned long value = 0;
    int count = 0;
    const char *p = text;
    for (;;) {
        unsigned long part;
        if (count == 4 || !read_part(&p, &part, true) || part > 0xff)
            return false;
        value = (value << 8) | part;
        ++count;
        if (*p != '.')
            break;
        ++p;
    }
    while (isspace(static_cast<unsigned char>(*p)))
        ++p;
    if (*p != '\0')
        return false;
    *host_order = static_cast<in_addr_t>(value);
    return true;
}

}  // namespace libc

using namespace libc;

extern "C" {

[[gnu::weak]] int inet_aton(const char *text, struct in_addr *address)
{
    in_addr_t value;
    if (!ipv4_parse(text, &value, true))
        return 0;
    if (address != nullptr)
        address->s_addr = htonl(value);
    return 1;
}

[[gnu::weak]] in_addr_t inet_addr(const char *text)
{
    in_addr_t value;
    return ipv4_parse(text, &value, true) ? htonl(value) : INADDR_NONE;
}

[[gnu::weak]] in_addr_t inet_network(const char *text)
{
    in_addr_t value;
    return ipv4_parse_network(text, &value) ? value : INADDR_NONE;
}

// The old class rules split an address into a network and a host part.
[[gnu::weak]] struct in_addr inet_makeaddr(in_addr_t net, in_addr_t host)
{
    in_addr_t value;
    if (net < IN_CLASSA_MAX)
        value = (net << IN_CLASSA_NSHIFT) | (host & IN_CLASSA_HOST);
    else if (net < IN_CLASSB_MAX)
        value = (net << IN_CLASSB_NSHIFT) | (host & IN_CLASSB_HOST);
    else if (net < 0x1000000)
        value = (net << IN_CLASSC_NSHIFT) | (host & IN_CLASSC_HOST);
    else
        value = net | host;
    return {htonl(value)};
}

[[gnu::weak]] in_addr_t inet_lnaof(struct in_addr address)
{
    in_addr_t v = ntohl(address.s_addr);
    if (IN_CLASSA(v))
        return v & IN_CLASSA_HOST;
    if (IN_CLASSB(v))
        return v & IN_CLASSB_HOST;
    return v & IN_CLASSC_HOST;
}

[[gnu::weak]] in_addr_t inet_netof(struct in_addr address)
{
    in_addr_t v = ntohl(address.s_addr);
    if (IN_CLASSA(v))
        return (v & IN_CLASSA_NET) >> IN_CLASSA_NSHIFT;
    if (IN_CLASSB(v))
        return (v & IN_CLASSB_NET) >> IN_CLASSB_NSHIFT;
    return (v & IN_CLASSC_NET) >> IN_CLASSC_NSHIFT;
}

}  // extern "C"
