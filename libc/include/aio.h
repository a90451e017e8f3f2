/* Asynchronous I/O, carried out at once: the OS has no call to run a
 * transfer in the background, so aio_read, aio_write, aio_fsync and
 * lio_listio do the transfer before they return, and aio_error and
 * aio_return then report it; aio_suspend returns at once and aio_cancel
 * finds everything done.  A notification other than SIGEV_NONE cannot be
 * given (no signals, no threads) and is refused with ENOSYS. */
#ifndef _AIO_H
#define _AIO_H

#include <bits/sigevent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>
#include <time.h>

#ifdef __cplusplus
extern "C" {
#endif

struct aiocb {
    int aio_fildes;
    int aio_lio_opcode;
    int aio_reqprio;
    volatile void *aio_buf;
    size_t aio_nbytes;
    struct sigevent aio_sigevent;
    off_t aio_offset;
    int __error;
    ssize_t __result;
};

#define AIO_CANCELED 0
#define AIO_NOTCANCELED 1
#define AIO_ALLDONE 2

#define LIO_READ 0
#define LIO_WRITE 1
#define LIO_NOP 2

#define LIO_WAIT 0
#define LIO_NOWAIT 1

int aio_read(struct aiocb *request);
int aio_write(struct aiocb *request);
int aio_fsync(int operation, struct aiocb *request);
int lio_listio(int mode, struct aiocb *const list[], int count, struct sigevent *event);
int aio_error(const struct aiocb *request);
ssize_t aio_return(struct aiocb *request);
int aio_suspend(const struct aiocb *const list[], int count, const struct timespec *timeout);
int aio_cancel(int fd, struct aiocb *request);

#ifdef __cplusplus
}
#endif

#endif
