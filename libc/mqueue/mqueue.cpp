// Message queues, which the OS does not have: no descriptor names one.
#include <errno.h>
#include <mqueue.h>

#include "libc/sys/syscall.h"

using namespace libc;

extern "C" {

[[gnu::weak]] mqd_t mq_open(const char *, int, ...) { return sys_fail(ENOSYS); }
[[gnu::weak]] int mq_unlink(const char *) { return sys_fail(ENOSYS); }
[[gnu::weak]] int mq_close(mqd_t) { return sys_fail(EBADF); }
[[gnu::weak]] int mq_getattr(mqd_t, struct mq_attr *) { return sys_fail(EBADF); }
[[gnu::weak]] int mq_setattr(mqd_t, const struct mq_attr *, struct mq_attr *) { return sys_fail(EBADF); }
[[gnu::weak]] int mq_notify(mqd_t, const struct sigevent *) { return sys_fail(EBADF); }
[[gnu::weak]] ssize_t mq_receive(mqd_t, char *, size_t, unsigned *) { return sys_fail(EBADF); }

[[gnu::weak]] ssize_t mq_timedreceive(mqd_t, char *, size_t, unsigned *, const struct timespec *)
{
    return sys_fail(EBADF);
}

[[gnu::weak]] int mq_send(mqd_t, const char *, size_t, unsigned) { return sys_fail(EBADF); }

[[gnu::weak]] int mq_timedsend(mqd_t, const char *, size_t, unsigned, const struct timespec *)
{
    return sys_fail(EBADF);
}

}  // extern "C"
