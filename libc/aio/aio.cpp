// Asynchronous I/O done at once: each request is carried out before the
// call returns, and its result kept in the control block for aio_error
// and aio_return.
#include <aio.h>
#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include "libc/sys/syscall.h"

using namespace libc;

namespace {

// Only SIGEV_NONE can be honoured: the OS delivers no signals and starts
// no threads.
bool notification_served(const struct sigevent *event)
{
    return event == nullptr || event->sigev_notify == SIGEV_NONE;
}

void keep_result(struct aiocb *request, ssize_t result)
{
    request->__result = result;
    request->__error = result < 0 ? errno : 0;
}

int transfer(struct aiocb *request, bool writing)
{
    if (!notification_served(&request->aio_sigevent))
        return sys_fail(ENOSYS);
    if (request->aio_offset < 0)
        return sys_fail(EINVAL);
    void *buf = const_cast<void *>(request->aio_buf);
    int saved = errno;
    ssize_t r = writing ? pwrite(request->aio_fildes, buf, request->aio_nbytes, request->aio_offset)
                        : pread(request->aio_fildes, buf, request->aio_nbytes, request->aio_offset);
    keep_result(request, r);
    errno = saved;
    return 0;
}

}  // namespace

extern "C" {

[[gnu::weak]] int aio_read(struct aiocb *request) { return transfer(request, false); }

[[gnu::weak]] int aio_write(struct aiocb *request) { return transfer(request, true); }

[[gnu::weak]] int aio_fsync(int operation, struct aiocb *request)
{
    if (operation != O_SYNC && operation != O_DSYNC)
        return sys_fail(EINVAL);
    if (!notification_served(&request->aio_sigevent))
        return sys_fail(ENOSYS);
    int saved = errno;
    int r = operation == O_SYNC ? fsync(request->aio_fildes) : fdatasync(request->aio_fildes);
    keep_result(request, r);
    errno = saved;
    return 0;
}

// Every request is done by the time the list returns, so LIO_WAIT and
// LIO_NOWAIT end alike; a failed request makes LIO_WAIT report EIO.
[[gnu::weak]] int lio_listio(int mode, struct aiocb *const list[], int count, struct sigevent *event)
{
    if ((mode != LIO_WAIT && mode != LIO_NOWAIT) || count < 0)
        return sys_fail(EINVAL);
    if (mode == LIO_NOWAIT && !notification_served(event))
        return sys_fail(ENOSYS);
    bool failed = false;
    for (int i = 0; i < count; ++i) {
        struct aiocb *r = list[i];
        if (r == nullptr || r->aio_lio_opcode == LIO_NOP)
            continue;
        if (r->aio_lio_opcode != LIO_READ && r->aio_lio_opcode != LIO_WRITE) {
            r->__error = EINVAL;
            r->__result = -1;
            failed = true;
            continue;
        }
        struct sigevent none = r->aio_sigevent;
        r->aio_sigevent.sigev_notify = SIGEV_NONE;
        transfer(r, r->aio_lio_opcode == LIO_WRITE);
        r->aio_sigevent = none;
        failed = failed || r->__error != 0;
    }
    return failed && mode == LIO_WAIT ? sys_fail(EIO) : 0;
}

[[gnu::weak]] int aio_error(const struct aiocb *request) { return request->__error; }

[[gnu::weak]] ssize_t aio_return(struct aiocb *request) { return request->__result; }

[[gnu::weak]] int aio_suspend(const struct aiocb *const[], int, const struct timespec *) { return 0; }

[[gnu::weak]] int aio_cancel(int fd, struct aiocb *request)
{
    if (fcntl(fd, F_GETFD) < 0)
        return sys_fail(EBADF);
    if (request != nullptr && request->aio_fildes != fd)
        return sys_fail(EINVAL);
    return AIO_ALLDONE;
}

}  // extern "C"
