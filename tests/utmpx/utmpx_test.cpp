// No user accounting database.
#include <errno.h>
#include <string.h>
#include <utmpx.h>

#include "tests/harness/harness.h"

TEST(searches_find_nothing_and_writes_fail)
{
    setutxent();
    CHECK(getutxent() == nullptr);
    utmpx u;
    memset(&u, 0, sizeof u);
    u.ut_type = USER_PROCESS;
    CHECK(getutxid(&u) == nullptr);
    CHECK(getutxline(&u) == nullptr);
    errno = 0;
    CHECK(pututxline(&u) == nullptr);
    CHECK_EQ(errno, ENOSYS);
    endutxent();
}
