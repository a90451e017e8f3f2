// Sockets and the resolver, which fail honestly, and getaddrinfo and
// getnameinfo, which work for numbers.
#include <arpa/inet.h>
#include <errno.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>

#include "tests/harness/harness.h"

namespace {

// The text of an entry: "family socktype protocol address port".
void describe(const addrinfo *a, char *out, size_t size)
{
    char text[INET6_ADDRSTRLEN] = "?";
    unsigned port = 0;
    if (a->ai_family == AF_INET) {
        auto *sin = reinterpret_cast<const sockaddr_in *>(a->ai_addr);
        inet_ntop(AF_INET, &sin->sin_addr, text, sizeof text);
        port = ntohs(sin->sin_port);
    } else {
        auto *sin6 = reinterpret_cast<const sockaddr_in6 *>(a->ai_addr);
        inet_ntop(AF_INET6, &sin6->sin6_addr, text, sizeof text);
        port = ntohs(sin6->sin6_port);
    }
    char serv[8];
    char *p = serv + sizeof serv;
    *--p = '\0';
    do {
        *--p = static_cast<char>('0' + port % 10);
        port /= 10;
    } while (port != 0);
    const char *family = a->ai_family == AF_INET ? "4" : "6";
    const char *kind = a->ai_socktype == SOCK_STREAM ? "s" : a->ai_socktype == SOCK_DGRAM ? "d" : "r";
    out[0] = '\0';
    const char *pieces[] = {family, kind, " ", text, " ", p};
    size_t at = 0;
    for (const char *piece : pieces) {
        size_t n = strlen(piece);
        if (at + n + 1 > size)
            break;
        memcpy(out + at, piece, n + 1);
        at += n;
    }
}

// Every entry described, separated by ", ".
void describe_list(const addrinfo *list, char *out, size_t size)
{
    size_t at = 0;
    out[0] = '\0';
    for (; list != nullptr; list = list->ai_next) {
        char one[80];
        describe(list, one, sizeof one);
        size_t n = strlen(one);
        if (at + n + 3 > size)
            break;
        if (at > 0) {
            memcpy(out + at, ", ", 2);
            at += 2;
        }
        memcpy(out + at, one, n + 1);
        at += n;
    }
}

}  // namespace

TEST(socket_calls_fail_honestly)
{
    errno = 0;
    CHECK_EQ(socket(AF_INET, SOCK_STREAM, 0), -1);
    CHECK_EQ(errno, ENOSYS);
    int pair[2];
    errno = 0;
    CHECK_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), -1);
    CHECK_EQ(errno, ENOSYS);
    sockaddr_in sin = {};
    errno = 0;
    CHECK_EQ(connect(1, reinterpret_cast<sockaddr *>(&sin), sizeof sin), -1);
    CHECK_EQ(errno, ENOTSOCK);
    errno = 0;
    CHECK_EQ(send(77, "x", 1, 0), -1);
    CHECK_EQ(errno, EBADF);
    CHECK_EQ(sizeof(sockaddr_storage), 128u);
    CHECK_EQ(sizeof(sockaddr_in), 16u);
    CHECK_EQ(sizeof(sockaddr_in6), 28u);
    CHECK_EQ(sizeof(sockaddr_un), 110u);
    errno = 0;
    CHECK_EQ(if_nametoindex("lo"), 0u);
    CHECK_EQ(errno, ENODEV);
    CHECK(if_nameindex() == nullptr);
}

TEST(getaddrinfo_resolves_numbers)
{
    struct row {
        const char *node;
        const char *service;
        int flags;
        int family;
        int socktype;
        const char *expected;
    } rows[] = {
        {"127.1", "80", 0, AF_UNSPEC, SOCK_STREAM, "4s 127.0.0.1 80"},
        {"10.1.2.3", nullptr, 0, AF_UNSPEC, 0, "4s 10.1.2.3 0, 4d 10.1.2.3 0, 4r 10.1.2.3 0"},
        {"::1", "443", AI_NUMERICHOST, AF_UNSPEC, SOCK_DGRAM, "6d ::1 443"},
        {"fe80::1%3", "7", 0, AF_INET6, SOCK_STREAM, "6s fe80::1 7"},
        {"1.2.3.4", "9", AI_V4MAPPED, AF_INET6, SOCK_STREAM, "6s ::ffff:1.2.3.4 9"},
        {nullptr, "8080", AI_PASSIVE, AF_UNSPEC, SOCK_STREAM, "4s 0.0.0.0 8080, 6s :: 8080"},
        {nullptr, "53", 0, AF_UNSPEC, SOCK_DGRAM, "6d ::1 53, 4d 127.0.0.1 53"},
        {nullptr, "1", 0, AF_INET, SOCK_STREAM, "4s 127.0.0.1 1"},
    };
    for (const row &r : rows) {
        th::set_case(r.node != nullptr ? r.node : r.service);
        addrinfo hints = {};
        hints.ai_flags = r.flags;
        hints.ai_family = r.family;
        hints.ai_socktype = r.socktype;
        addrinfo *list = nullptr;
        CHECK_EQ(getaddrinfo(r.node, r.service, &hints, &list), 0);
        char text[256];
        describe_list(list, text, sizeof text);
        CHECK_STR(text, r.expected);
        if (r.node != nullptr && strchr(r.node, '%') != nullptr)
            CHECK_EQ(reinterpret_cast<sockaddr_in6 *>(list->ai_addr)->sin6_scope_id, 3u);
        freeaddrinfo(list);
    }
}

TEST(getaddrinfo_fails_for_names_and_bad_hints)
{
    struct row {
        const char *node;
        const char *service;
        int flags;
        int family;
        int socktype;
        int error;
    } rows[] = {
        {"example.org", "80", 0, AF_UNSPEC, 0, EAI_FAIL},
        {"localhost", nullptr, 0, AF_UNSPEC, 0, EAI_FAIL},
        {"example.org", "80", AI_NUMERICHOST, AF_UNSPEC, 0, EAI_NONAME},
        {"1.2.3.4 x", nullptr, AI_NUMERICHOST, AF_UNSPEC, 0, EAI_NONAME},
        {"1.2.3.4", "http", 0, AF_UNSPEC, 0, EAI_SERVICE},
        {"1.2.3.4", "http", AI_NUMERICSERV, AF_UNSPEC, 0, EAI_NONAME},
        {"1.2.3.4", "65536", 0, AF_UNSPEC, 0, EAI_SERVICE},
        {"1.2.3.4", nullptr, 0, AF_INET6, 0, EAI_NONAME},
        {"::1", nullptr, 0, AF_INET, 0, EAI_NONAME},
        {nullptr, nullptr, 0, AF_UNSPEC, 0, EAI_NONAME},
        {"1.2.3.4", nullptr, 0x8000, AF_UNSPEC, 0, EAI_BADFLAGS},
        {nullptr, "1", AI_CANONNAME, AF_UNSPEC, 0, EAI_BADFLAGS},
        {"1.2.3.4", nullptr, 0, AF_UNIX, 0, EAI_FAMILY},
        {"1.2.3.4", nullptr, 0, AF_UNSPEC, 99, EAI_SOCKTYPE},
    };
    for (const row &r : rows) {
        th::set_case(r.node != nullptr ? r.node : "(null)");
        addrinfo hints = {};
        hints.ai_flags = r.flags;
        hints.ai_family = r.family;
        hints.ai_socktype = r.socktype;
        addrinfo *list = nullptr;
        CHECK_EQ(getaddrinfo(r.node, r.service, &hints, &list), r.error);
        CHECK(list == nullptr);
    }
    th::set_case("texts");
    CHECK_STR(gai_strerror(EAI_FAIL), "Non-recoverable failure in name resolution");
    CHECK_STR(gai_strerror(EAI_NONAME), "Name or service not known");
    CHECK_STR(gai_strerror(12345), "Unknown error");
    h_errno = 0;
    CHECK(gethostbyname("example.org") == nullptr);
    CHECK_EQ(h_errno, HOST_NOT_FOUND);
    CHECK(getservbyname("http", "tcp") == nullptr);
    CHECK(getprotobyname("tcp") == nullptr);
}

TEST(canonical_name_is_the_numeric_text)
{
    addrinfo hints = {};
    hints.ai_flags = AI_CANONNAME;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *list = nullptr;
    CHECK_EQ(getaddrinfo("192.168.0.1", nullptr, &hints, &list), 0);
    CHECK_STR(list->ai_canonname, "192.168.0.1");
    freeaddrinfo(list);
}

TEST(getnameinfo_gives_numbers)
{
    sockaddr_in6 sin6 = {};
    sin6.sin6_family = AF_INET6;
    sin6.sin6_port = htons(8443);
    inet_pton(AF_INET6, "fe80::abcd", &sin6.sin6_addr);
    sin6.sin6_scope_id = 2;
    char host[NI_MAXHOST], serv[NI_MAXSERV];
    auto *sa = reinterpret_cast<sockaddr *>(&sin6);
    CHECK_EQ(getnameinfo(sa, sizeof sin6, host, sizeof host, serv, sizeof serv, 0), 0);
    CHECK_STR(host, "fe80::abcd%2");
    CHECK_STR(serv, "8443");
    CHECK_EQ(getnameinfo(sa, sizeof sin6, host, 8, nullptr, 0, 0), EAI_OVERFLOW);
    CHECK_EQ(getnameinfo(sa, sizeof sin6, host, sizeof host, serv, 4, 0), EAI_OVERFLOW);
    CHECK_EQ(getnameinfo(sa, sizeof sin6, host, sizeof host, nullptr, 0, NI_NAMEREQD), EAI_NONAME);
    CHECK_EQ(getnameinfo(sa, sizeof(sockaddr_in), host, sizeof host, nullptr, 0, 0), EAI_FAMILY);
    sockaddr_in sin = {};
    sin.sin_family = AF_INET;
    sin.sin_addr.s_addr = htonl(0x0a000001);
    CHECK_EQ(getnameinfo(reinterpret_cast<sockaddr *>(&sin), sizeof sin, host, sizeof host, serv,
                         sizeof serv, NI_NUMERICHOST | NI_NUMERICSERV),
             0);
    CHECK_STR(host, "10.0.0.1");
    CHECK_STR(serv, "0");
}

TEST(address_macros_and_control_messages)
{
    in6_addr a;
    inet_pton(AF_INET6, "::ffff:1.2.3.4", &a);
    CHECK(IN6_IS_ADDR_V4MAPPED(&a));
    CHECK(!IN6_IS_ADDR_V4COMPAT(&a));
    CHECK(IN6_IS_ADDR_LOOPBACK(&in6addr_loopback));
    CHECK(IN6_IS_ADDR_UNSPECIFIED(&in6addr_any));
    inet_pton(AF_INET6, "ff02::1", &a);
    CHECK(IN6_IS_ADDR_MULTICAST(&a));
    CHECK(IN6_IS_ADDR_MC_LINKLOCAL(&a));
    inet_pton(AF_INET6, "fe80::1", &a);
    CHECK(IN6_IS_ADDR_LINKLOCAL(&a));
    alignas(8) unsigned char control[CMSG_SPACE(sizeof(int)) * 2];
    msghdr m = {};
    m.msg_control = control;
    m.msg_controllen = sizeof control;
    cmsghdr *c = CMSG_FIRSTHDR(&m);
    CHECK(c == reinterpret_cast<cmsghdr *>(control));
    c->cmsg_len = CMSG_LEN(sizeof(int));
    cmsghdr *next = CMSG_NXTHDR(&m, c);
    CHECK(next == reinterpret_cast<cmsghdr *>(control + CMSG_SPACE(sizeof(int))));
    next->cmsg_len = CMSG_LEN(sizeof(int));
    CHECK(CMSG_NXTHDR(&m, next) == nullptr);
    CHECK(CMSG_DATA(c) == control + sizeof(cmsghdr));
}
