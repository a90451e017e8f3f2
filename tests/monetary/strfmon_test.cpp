// strfmon where the host C library is not the reference: a buffer too
// small fails with E2BIG.
#include <errno.h>
#include <monetary.h>

#include "tests/harness/harness.h"

TEST(a_short_buffer_gives_e2big_and_a_bad_directive_einval)
{
    char out[32];
    errno = 0;
    CHECK_EQ(strfmon(out, 5, "%n", 12.0), -1);
    CHECK_EQ(errno, E2BIG);
    CHECK_EQ(strfmon(out, 6, "%n", 12.0), 5);
    CHECK_STR(out, "12.00");
    errno = 0;
    CHECK_EQ(strfmon(out, sizeof out, "%+(n", 1.0), -1);
    CHECK_EQ(errno, EINVAL);
    CHECK_EQ(strfmon(out, sizeof out, "%=*(#5n|%-8.1i|", -12.375, 2.25), 20);
    CHECK_STR(out, "(***12.38)|2.2     |");
}
