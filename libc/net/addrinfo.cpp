// getaddrinfo and getnameinfo for numeric hosts and services: there is no
// resolver and no services database.
#include <errno.h>
#include <arpa/inet.h>
#include <netdb.h>
#include <stdlib.h>
#include <string.h>

#include "libc/net/address_text.h"
#include "libc/net/ipv4_text.h"
#include "libc/string/decimal.h"

using namespace libc;

namespace {

constexpr int KNOWN_FLAGS =
    AI_PASSIVE | AI_CANONNAME | AI_NUMERICHOST | AI_V4MAPPED | AI_ALL | AI_ADDRCONFIG | AI_NUMERICSERV;

// One address a node names: its family and bytes (4 or 16), and an IPv6
// scope.
struct node_address {
    int family;
    unsigned char bytes[16];
    uint32_t scope;
};

bool all_digits(const char *s, size_t n)
{
    if (n == 0)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (s[i] < '0' || s[i] > '9')
            return false;
    return true;
}

// A decimal number of at most max, all of text up to end.
bool read_decimal(const char *text, size_t length, unsigned long max, unsigned long *value)
{
    if (!all_digits(text, length))
        return false;
    unsigned long v = 0;
    for (size_t i = 0; i < length; ++i) {
        v = v * 10 + static_cast<unsigned long>(text[i] - '0');
        if (v > max)
            return false;
    }
    *value = v;
    return true;
}

// The service's port (0 for none), or an EAI_ error.
int service_port(const char *service, int flags, unsigned *port)
{
    *port = 0;
    if (service == nullptr)
        return 0;
    unsigned long v;
    if (read_decimal(service, strlen(service), 65535, &v)) {
        *port = static_cast<unsigned>(v);
        return 0;
    }
    if (flags & AI_NUMERICSERV)
        return EAI_NONAME;
    return EAI_SERVICE;
}

// The addresses node names: one numeric address, or the wildcard or
// loopback addresses of each family for a null node.  An EAI_ error
// otherwise.
int node_addresses(const char *node, int family, int flags, node_address out[2], int *count)
{
    *count = 0;
    if (node == nullptr) {
        bool passive = (flags & AI_PASSIVE) != 0;
        // The order Linux gives: IPv4 first for a passive wildcard, IPv6
        // first for the loopback.
        int order[2] = {passive ? AF_INET : AF_INET6, passive ? AF_INET6 : AF_INET};
        for (int f : order) {
            if (family != AF_UNSPEC && family != f)
                continue;
            node_address &a = out[(*count)++];
            a = {f, {}, 0};
            if (!passive && f == AF_INET) {
                a.bytes[0] = 127;
                a.bytes[3] = 1;
            } else if (!passive) {
                a.bytes[15] = 1;
            }
        }
        return 0;
    }
    node_address a = {AF_INET, {}, 0};
    in_addr_t v4;
    const char *percent = strchr(node, '%');
    if (ipv4_parse(node, &v4, false)) {
        a.bytes[0] = static_cast<unsigned char>(v4 >> 24);
        a.bytes[1] = static_cast<unsigned char>(v4 >> 16);
        a.bytes[2] = static_cast<unsigned char>(v4 >> 8);
        a.bytes[3] = static_cast<unsigned char>(v4);
        if (family == AF_INET6) {
            if ((flags & AI_V4MAPPED) == 0)
                return EAI_NONAME;
            memmove(a.bytes + 12, a.bytes, 4);
            memset(a.bytes, 0, 12);
            a.bytes[10] = a.bytes[11] = 0xff;
            a.family = AF_INET6;
        }
    } else if (address_parse_ipv6(node, percent, a.bytes)) {
        a.family = AF_INET6;
        if (percent != nullptr) {
            unsigned long scope;
            if (!read_decimal(percent + 1, strlen(percent + 1), 0xffffffffUL, &scope))
                return (flags & AI_NUMERICHOST) ? EAI_NONAME : EAI_FAIL;
            a.scope = static_cast<uint32_t>(scope);
        }
        if (family == AF_INET)
            return EAI_NONAME;
    } else {
        // A name: there is no resolver to ask.
        return (flags & AI_NUMERICHOST) ? EAI_NONAME : EAI_FAIL;
    }
    out[(*count)++] = a;
    return 0;
}

// A list entry with room for its address; null when memory is short.
addrinfo *new_entry(const node_address &a, unsigned port, int socktype, int protocol, int flags)
{
    size_t room = sizeof(addrinfo) + sizeof(sockaddr_in6);
    auto *entry = static_cast<addrinfo *>(calloc(1, room));
    if (entry == nullptr)
        return nullptr;
    entry->ai_flags = flags;
    entry->ai_family = a.family;
    entry->ai_socktype = socktype;
    entry->ai_protocol = protocol;
    entry->ai_addr = reinterpret_cast<sockaddr *>(entry + 1);
    if (a.family == AF_INET) {
        auto *sin = reinterpret_cast<sockaddr_in *>(entry->ai_addr);
        sin->sin_family = AF_INET;
        sin->sin_port = htons(static_cast<uint16_t>(port));
        memcpy(&sin->sin_addr, a.bytes, 4);
        entry->ai_addrlen = sizeof(sockaddr_in);
    } else {
        auto *sin6 = reinterpret_cast<sockaddr_in6 *>(entry->ai_addr);
        sin6->sin6_family = AF_INET6;
        sin6->sin6_port = htons(static_cast<uint16_t>(port));
        memcpy(&sin6->sin6_addr, a.bytes, 16);
        sin6->sin6_scope_id = a.scope;
        entry->ai_addrlen = sizeof(sockaddr_in6);
    }
    return entry;
}

// The decimal text of v into out of size; false when it does not fit.
bool put_decimal(unsigned long v, char *out, size_t size)
{
    char digits[DECIMAL_DIGITS_MAX];
    int n = write_decimal(digits, v);
    if (static_cast<size_t>(n) >= size)
        return false;
    memcpy(out, digits, static_cast<size_t>(n));
    out[n] = '\0';
    return true;
}

}  // namespace

extern "C" {

[[gnu::weak]] int getaddrinfo(const char *node, const char *service, const struct addrinfo *hints,
                              struct addrinfo **result)
{
    int flags = hints != nullptr ? hints->ai_flags : 0;
    int family = hints != nullptr ? hints->ai_family : AF_UNSPEC;
    int socktype = hints != nullptr ? hints->ai_socktype : 0;
    int protocol = hints != nullptr ? hints->ai_protocol : 0;
    if ((flags & ~KNOWN_FLAGS) != 0 || ((flags & AI_CANONNAME) && node == nullptr))
        return EAI_BADFLAGS;
    if (family != AF_UNSPEC && family != AF_INET && family != AF_INET6)
        return EAI_FAMILY;
    if (socktype != 0 && socktype != SOCK_STREAM && socktype != SOCK_DGRAM && socktype != SOCK_RAW)
        return EAI_SOCKTYPE;
    if (node == nullptr && service == nullptr)
        return EAI_NONAME;
    unsigned port;
    int error = service_port(service, flags, &port);
    if (error != 0)
        return error;
    node_address addresses[2];
    int count;
    error = node_addresses(node, family, flags, addresses, &count);
    if (error != 0)
        return error;

    // Each address once for each kind of socket asked for.
    struct kind {
        int socktype;
        int protocol;
    } kinds[3] = {{SOCK_STREAM, IPPROTO_TCP}, {SOCK_DGRAM, IPPROTO_UDP}, {SOCK_RAW, 0}};
    int kind_count = 3;
    if (socktype != 0) {
        kinds[0] = {socktype, protocol != 0 ? protocol : socktype == SOCK_STREAM ? IPPROTO_TCP
                                                    : socktype == SOCK_DGRAM    ? IPPROTO_UDP
                                                                                : 0};
        kind_count = 1;
    }
    addrinfo *head = nullptr;
    addrinfo **tail = &head;
    for (int a = 0; a < count; ++a) {
        for (int k = 0; k < kind_count; ++k) {
            addrinfo *entry = new_entry(addresses[a], port, kinds[k].socktype, kinds[k].protocol, flags);
            if (entry == nullptr) {
                freeaddrinfo(head);
                return EAI_MEMORY;
            }
            *tail = entry;
            tail = &entry->ai_next;
        }
    }
    if (flags & AI_CANONNAME) {
        head->ai_canonname = strdup(node);
        if (head->ai_canonname == nullptr) {
            freeaddrinfo(head);
            return EAI_MEMORY;
        }
    }
    *result = head;
    return 0;
}

[[gnu::weak]] void freeaddrinfo(struct addrinfo *list)
{
    while (list != nullptr) {
        addrinfo *next = list->ai_next;
        free(list->ai_canonname);
        free(list);
        list = next;
    }
}

[[gnu::weak]] const char *gai_strerror(int error)
{
    switch (error) {
    case 0: return "Success";
    case EAI_BADFLAGS: return "Bad value for ai_flags";
    case EAI_NONAME: return "Name or service not known";
    case EAI_AGAIN: return "Temporary failure in name resolution";
    case EAI_FAIL: return "Non-recoverable failure in name resolution";
    case EAI_NODATA: return "No address associated with hostname";
    case EAI_FAMILY: return "ai_family not supported";
    case EAI_SOCKTYPE: return "ai_socktype not supported";
    case EAI_SERVICE: return "Servname not supported for ai_socktype";
    case EAI_ADDRFAMILY: return "Address family for hostname not supported";
    case EAI_MEMORY: return "Memory allocation failure";
    case EAI_SYSTEM: return "System error";
    case EAI_OVERFLOW: return "Argument buffer overflow";
    }
    return "Unknown error";
}

// Names are never known: hosts and services are given as numbers, and
// NI_NAMEREQD cannot be met.
[[gnu::weak]] int getnameinfo(const struct sockaddr *address, socklen_t length, char *host,
                              socklen_t host_size, char *service, socklen_t service_size, int flags)
{
    const void *bytes;
    unsigned port;
    uint32_t scope = 0;
    if (address == nullptr)
        return EAI_FAMILY;
    if (address->sa_family == AF_INET && length >= sizeof(sockaddr_in)) {
        auto *sin = reinterpret_cast<const sockaddr_in *>(address);
        bytes = &sin->sin_addr;
        port = ntohs(sin->sin_port);
    } else if (address->sa_family == AF_INET6 && length >= sizeof(sockaddr_in6)) {
        auto *sin6 = reinterpret_cast<const sockaddr_in6 *>(address);
        bytes = &sin6->sin6_addr;
        port = ntohs(sin6->sin6_port);
        scope = sin6->sin6_scope_id;
    } else {
        return EAI_FAMILY;
    }
    bool want_host = host != nullptr && host_size > 0;
    bool want_service = service != nullptr && service_size > 0;
    if (!want_host && !want_service)
        return EAI_NONAME;
    if (want_host) {
        if (flags & NI_NAMEREQD)
            return EAI_NONAME;
        int saved = errno;
        bool fits = inet_ntop(address->sa_family, bytes, host, host_size) != nullptr;
        errno = saved;
        if (!fits)
            return EAI_OVERFLOW;
        if (scope != 0) {
            size_t used = strlen(host);
            if (used + 1 >= host_size)
                return EAI_OVERFLOW;
            host[used] = '%';
            if (!put_decimal(scope, host + used + 1, host_size - used - 1))
                return EAI_OVERFLOW;
        }
    }
    if (want_service && !put_decimal(port, service, service_size))
        return EAI_OVERFLOW;
    return 0;
}

}  // extern "C"
