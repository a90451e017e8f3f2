/* Addresses of local sockets. */
#ifndef _SYS_UN_H
#define _SYS_UN_H

#include <features.h>
#include <sys/socket.h>

struct sockaddr_un {
    sa_family_t sun_family;
    char sun_path[108];
};

#if __OSLIBC_MISC
#define SUN_LEN(ptr) \
    (__builtin_offsetof(struct sockaddr_un, sun_path) + __builtin_strlen((ptr)->sun_path))
#endif

#endif
