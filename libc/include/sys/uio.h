/* Scatter and gather transfers, over read and write.  A transfer of at
 * most 4096 bytes in all is one read or write through a buffer of the
 * library's; a longer one is one call per buffer, stopping at the first
 * short transfer, so what was moved is reported and nothing is lost. */
#ifndef _SYS_UIO_H
#define _SYS_UIO_H

#include <features.h>
#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

struct iovec {
    void *iov_base;
    size_t iov_len;
};

#if __OSLIBC_MISC
#define UIO_MAXIOV 1024
#endif

ssize_t readv(int fd, const struct iovec *iov, int count);
ssize_t writev(int fd, const struct iovec *iov, int count);
#if __OSLIBC_MISC
ssize_t preadv(int fd, const struct iovec *iov, int count, off_t offset);
ssize_t pwritev(int fd, const struct iovec *iov, int count, off_t offset);
#endif

#ifdef __cplusplus
}
#endif

#endif
