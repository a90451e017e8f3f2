// A start-up environment whose strings do not fit the area: A, B and C with
// values of 6000 bytes each (CMakeLists.txt).  The copy fails, so every
// change fails with ENOMEM and environ stays the start-up vector.
#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "libc/env/env.h"
#include "tests/harness/harness.h"

TEST(a_copy_that_does_not_fit_fails_every_change)
{
    CHECK(environ == th::start_envp);
    size_t a = strlen(th::start_envp[0]) + 1;
    size_t b = strlen(th::start_envp[1]) + 1;
    CHECK_EQ(a, 6003u);

    static char entry[] = "P=1";
    struct {
        const char *name;
        int (*change)();
    } changes[] = {
        {"setenv", [] { return setenv("N", "1", 1); }},
        {"setenv existing", [] { return setenv("A", "1", 0); }},
        {"unsetenv", [] { return unsetenv("A"); }},
        {"putenv", [] { return putenv(entry); }},
        {"clearenv", [] { return clearenv(); }},
    };
    for (const auto &c : changes) {
        th::set_case(c.name);
        errno = 0;
        CHECK_EQ(c.change(), -1);
        CHECK_EQ(errno, ENOMEM);
        CHECK(environ == th::start_envp);
        CHECK_EQ(libc::env_owned, 0);
        // The first attempt copied A and B before C did not fit; those bytes
        // stay used, and later attempts fail at A.
        CHECK_EQ(libc::env_area_used, a + b);
    }
    th::set_case("after");
    CHECK_EQ(getenv("A")[5999], 'a');
    CHECK_EQ(strlen(getenv("C")), 6000u);
    CHECK(getenv("N") == nullptr);
    errno = 0;
    CHECK_EQ(setenv("A=", "1", 1), -1);  // argument checks come first
    CHECK_EQ(errno, EINVAL);
}
