// <strings.h> on its own declares everything it should: the program
// includes nothing else of the library.
#include <strings.h>

#include "tests/harness/harness.h"

TEST(every_strings_h_function_is_declared_there)
{
    char buf[4] = {'a', 'b', 'c', 'd'};
    bzero(buf + 2, 2);
    CHECK_EQ(buf[2], 0);
    CHECK_EQ(buf[3], 0);
    bcopy("xy", buf, 2);
    CHECK_EQ(buf[1], 'y');
    CHECK_EQ(bcmp(buf, "xy", 2), 0);
    CHECK_EQ(bcmp(buf, "xz", 2), 1);
    CHECK_EQ(ffs(8), 4);
    CHECK_EQ(ffsl(1L << 40), 41);
    CHECK_EQ(ffsll(1LL << 63), 64);
    const char *s = "a.b.c";
    CHECK(index(s, '.') == s + 1);
    CHECK(rindex(s, '.') == s + 3);
    locale_t locale = 0;
    size_t n = 2;
    CHECK_EQ(strcasecmp("ABC", "abc"), 0);
    CHECK_EQ(strcasecmp_l("[", "a", locale), -6);
    CHECK_EQ(strncasecmp("ABx", "aby", n), 0);
    CHECK_EQ(strncasecmp_l("ABx", "aby", 3, locale), 'x' - 'y');
}
