// In the default arena a program can compile and run a pattern with a
// Unicode class in the C.UTF-8 locale, subexpressions reported.
#include <locale.h>
#include <regex.h>

#include "tests/harness/harness.h"

TEST(a_class_pattern_fits_the_default_arena)
{
    CHECK(setlocale(LC_CTYPE, "C.UTF-8") != nullptr);
    regex_t re;
    CHECK_EQ(regcomp(&re, "([[:alpha:]]+) ([^[:space:]]+)", REG_EXTENDED), 0);
    regmatch_t m[3];
    CHECK_EQ(regexec(&re, "1 \xC3\xA9t\xC3\xA9 \xE2\x82\xAC" "5", 3, m, 0), 0);
    CHECK_EQ(m[1].rm_so, 2);
    CHECK_EQ(m[1].rm_eo, 7);
    CHECK_EQ(m[2].rm_so, 8);
    CHECK_EQ(m[2].rm_eo, 12);
    regfree(&re);
    setlocale(LC_CTYPE, "C");
}
