// No message queues.
#include <errno.h>
#include <mqueue.h>

#include "tests/harness/harness.h"

TEST(queues_cannot_be_opened)
{
    errno = 0;
    CHECK_EQ(mq_open("/q", O_RDWR | O_CREAT, 0600, nullptr), -1);
    CHECK_EQ(errno, ENOSYS);
    errno = 0;
    CHECK_EQ(mq_send(3, "x", 1, 0), -1);
    CHECK_EQ(errno, EBADF);
    struct mq_attr attr;
    errno = 0;
    CHECK_EQ(mq_getattr(3, &attr), -1);
    CHECK_EQ(errno, EBADF);
}
