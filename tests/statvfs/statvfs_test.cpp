// The OS has no file-system statistics: the path or descriptor is checked,
// then ENOSYS.
#include <errno.h>
#include <sys/statvfs.h>

#include "tests/harness/harness.h"

TEST(statvfs_checks_then_fails_with_enosys)
{
    struct statvfs s;
    errno = 0;
    CHECK_EQ(statvfs("/tmp", &s), -1);
    CHECK_EQ(errno, ENOSYS);
    errno = 0;
    CHECK_EQ(statvfs("/tmp/missing/x", &s), -1);
    CHECK_EQ(errno, ENOENT);
    errno = 0;
    CHECK_EQ(fstatvfs(1, &s), -1);
    CHECK_EQ(errno, ENOSYS);
    errno = 0;
    CHECK_EQ(fstatvfs(77, &s), -1);
    CHECK_EQ(errno, EBADF);
}
