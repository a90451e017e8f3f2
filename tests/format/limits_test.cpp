// Widths and counts at the edge of int.  Each case formats about 2^31
// characters.
#include <errno.h>
#include <stdio.h>

#include "tests/harness/harness.h"

// A width digit run stops growing at INT_MAX (a wrapped width would give a
// short field and a positive count); the output is then one character
// longer than INT_MAX, which has no count: -1.  The buffer is still filled
// and terminated.
TEST(a_width_past_int_max_gives_a_field_of_int_max_and_no_count)
{
    char out[8];
    CHECK_EQ(snprintf(out, sizeof out, "a%99999999999d", 5), -1);
    CHECK_STR(out, "a      ");
}

// asprintf measures first: a text longer than INT_MAX is refused before
// anything is allocated, errno untouched.
TEST(asprintf_refuses_a_text_longer_than_int_max)
{
    char *p = reinterpret_cast<char *>(0x1234);
    errno = 0;
    CHECK_EQ(asprintf(&p, "%2147483647d%d", 1, 2), -1);
    CHECK_EQ(errno, 0);
    CHECK_EQ(p, reinterpret_cast<char *>(0x1234));
}
