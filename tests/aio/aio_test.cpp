// Asynchronous I/O carried out at once.
#include <aio.h>
#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <unistd.h>

#include "tests/harness/harness.h"

TEST(requests_are_done_before_the_call_returns)
{
    int fd = open("/tmp/aio-file", O_RDWR | O_CREAT | O_TRUNC, 0600);
    char out[] = "hello, world";
    struct aiocb w;
    memset(&w, 0, sizeof w);
    w.aio_fildes = fd;
    w.aio_buf = out;
    w.aio_nbytes = 12;
    w.aio_offset = 4;
    w.aio_sigevent.sigev_notify = SIGEV_NONE;
    CHECK_EQ(aio_write(&w), 0);
    CHECK_EQ(aio_error(&w), 0);
    CHECK_EQ(aio_return(&w), 12);
    CHECK_EQ(lseek(fd, 0, SEEK_CUR), 0);
    char in[8] = {};
    struct aiocb r = w;
    r.aio_buf = in;
    r.aio_nbytes = 5;
    r.aio_offset = 11;
    const struct aiocb *list[] = {&r};
    CHECK_EQ(aio_read(&r), 0);
    CHECK_EQ(aio_suspend(list, 1, nullptr), 0);
    CHECK_EQ(aio_return(&r), 5);
    CHECK_MEM(in, "world", 5);
    CHECK_EQ(aio_fsync(O_SYNC, &w), 0);
    CHECK_EQ(aio_error(&w), 0);
    CHECK_EQ(aio_cancel(fd, nullptr), AIO_ALLDONE);
    close(fd);
}

TEST(failures_are_kept_and_notifications_refused)
{
    struct aiocb r;
    memset(&r, 0, sizeof r);
    char buf[4];
    r.aio_fildes = 77;
    r.aio_buf = buf;
    r.aio_nbytes = 4;
    r.aio_sigevent.sigev_notify = SIGEV_NONE;
    CHECK_EQ(aio_read(&r), 0);
    CHECK_EQ(aio_error(&r), EBADF);
    CHECK_EQ(aio_return(&r), -1);
    r.aio_sigevent.sigev_notify = SIGEV_SIGNAL;
    errno = 0;
    CHECK_EQ(aio_read(&r), -1);
    CHECK_EQ(errno, ENOSYS);
    r.aio_sigevent.sigev_notify = SIGEV_NONE;
    r.aio_lio_opcode = LIO_READ;
    struct aiocb *list[] = {&r, nullptr};
    errno = 0;
    CHECK_EQ(lio_listio(LIO_WAIT, list, 2, nullptr), -1);
    CHECK_EQ(errno, EIO);
    CHECK_EQ(lio_listio(LIO_NOWAIT, list, 2, nullptr), 0);
    errno = 0;
    CHECK_EQ(aio_fsync(12345, &r), -1);
    CHECK_EQ(errno, EINVAL);
}
