// ulimit over the resource limits.
#include <errno.h>
#include <limits.h>
#include <ulimit.h>

#include "tests/harness/harness.h"

TEST(the_file_size_limit_is_none_and_cannot_change)
{
    CHECK_EQ(ulimit(UL_GETFSIZE), LONG_MAX);
    errno = 0;
    CHECK_EQ(ulimit(UL_SETFSIZE, 100L), -1);
    CHECK_EQ(errno, ENOSYS);
    CHECK_EQ(ulimit(UL_SETFSIZE, LONG_MAX), LONG_MAX);
    errno = 0;
    CHECK_EQ(ulimit(7), -1);
    CHECK_EQ(errno, EINVAL);
}
