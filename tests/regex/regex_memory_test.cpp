// The working memory regexec shares between patterns, in a fresh arena:
// a program that compiles one pattern after another, each a little larger
// than the last, keeps matching while the arena has room for the patterns
// themselves (the arena gives nothing back, so every block the working
// memory outgrows stays lost).
#include <regex.h>
#include <string.h>

#include "libc/mem/heap.h"
#include "tests/harness/harness.h"

TEST(growing_patterns_do_not_exhaust_the_arena)
{
    static char pattern[5 * 24 + 1];
    size_t length = 0;
    for (long k = 1; k <= 24; ++k) {
        th::set_case(k);
        memcpy(pattern + length, "(a|b)", 5);
        length += 5;
        pattern[length] = '\0';
        regex_t re;
        CHECK_EQ(regcomp(&re, pattern, REG_EXTENDED), 0);
        regmatch_t m[10];
        CHECK_EQ(regexec(&re, "xabababababababababababababababababababab", 10, m, 0), 0);
        CHECK_EQ(m[0].rm_so, 1);
        CHECK_EQ(m[0].rm_eo, 1 + k);
        CHECK_EQ(m[9].rm_so, k >= 9 ? 9 : -1);
        regfree(&re);
    }
    CHECK(libc::heap_used < libc::heap_size() * 3 / 4);
}
