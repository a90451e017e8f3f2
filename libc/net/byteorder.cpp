// Network byte order (big-endian) on a little-endian machine, and the
// small helpers the networking headers' macros call.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

extern "C" {

[[gnu::weak]] uint32_t htonl(uint32_t host) { return __builtin_bswap32(host); }

[[gnu::weak]] uint16_t htons(uint16_t host) { return __builtin_bswap16(host); }

[[gnu::weak]] uint32_t ntohl(uint32_t net) { return __builtin_bswap32(net); }

[[gnu::weak]] uint16_t ntohs(uint16_t net) { return __builtin_bswap16(net); }

[[gnu::weak]] extern constinit const struct in6_addr in6addr_any = IN6ADDR_ANY_INIT;
[[gnu::weak]] extern constinit const struct in6_addr in6addr_loopback = IN6ADDR_LOOPBACK_INIT;

[[gnu::weak]] int __oslibc_in6_zero_bytes(const uint8_t *bytes, int count)
{
    for (int i = 0; i < count; ++i)
        if (bytes[i] != 0)
            return 0;
    return 1;
}

// The control message after cmsg, or null when the next one would not fit
// wholly in the message's control area.
[[gnu::weak]] struct cmsghdr *__oslibc_cmsg_nxthdr(struct msghdr *msg, struct cmsghdr *cmsg)
{
    if (cmsg->cmsg_len < sizeof(struct cmsghdr))
        return nullptr;
    auto *area = static_cast<unsigned char *>(msg->msg_control);
    size_t offset = static_cast<size_t>(reinterpret_cast<unsigned char *>(cmsg) - area);
    size_t step = __OSLIBC_CMSG_ALIGN(cmsg->cmsg_len);
    if (step > msg->msg_controllen - offset ||
        msg->msg_controllen - offset - step < sizeof(struct cmsghdr))
        return nullptr;
    auto *next = reinterpret_cast<struct cmsghdr *>(area + offset + step);
    if (__OSLIBC_CMSG_ALIGN(next->cmsg_len) > msg->msg_controllen - offset - step)
        return nullptr;
    return next;
}

}  // extern "C"
