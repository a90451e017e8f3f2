// The back-reference search's record of the path it tries, in a fresh
// default arena: a subject as long as the search's stack allows gets its
// groups' offsets, as it gets its whole match.
#include <regex.h>
#include <string.h>

#include "tests/harness/harness.h"

TEST(offsets_as_far_as_the_stack_reaches)
{
    static char subject[302];
    for (int i = 0; i < 300; ++i)
        subject[i] = "ab"[i & 1];
    subject[300] = 'b';
    regex_t re;
    CHECK_EQ(regcomp(&re, "(a|b)*\\1", REG_EXTENDED), 0);
    regmatch_t m[2] = {{-7, -7}, {-7, -7}};
    CHECK_EQ(regexec(&re, subject, 1, m, 0), 0);
    CHECK_EQ(m[0].rm_eo, 301);
    CHECK_EQ(regexec(&re, subject, 2, m, 0), 0);
    CHECK_EQ(m[0].rm_so, 0);
    CHECK_EQ(m[0].rm_eo, 301);
    CHECK_EQ(m[1].rm_so, 299);
    CHECK_EQ(m[1].rm_eo, 300);
}
