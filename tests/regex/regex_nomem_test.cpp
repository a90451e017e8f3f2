// regcomp and regexec when the arena cannot hold what they need.
#include <regex.h>
#include <stdlib.h>

#include "libc/mem/heap.h"
#include "tests/harness/harness.h"

TEST(a_full_arena_gives_espace_and_takes_nothing)
{
    regex_t small, large;
    CHECK_EQ(regcomp(&small, "(a|b)c", REG_EXTENDED), 0);
    CHECK_EQ(regcomp(&large, "[[:alpha:]]{1,200}(x|y)", REG_EXTENDED), 0);
    regmatch_t m[2];
    CHECK_EQ(regexec(&small, "xbc", 2, m, 0), 0);
    CHECK(malloc(libc::heap_size() - libc::heap_used) != nullptr);
    CHECK_EQ(libc::heap_used, libc::heap_size());
    // The working memory of the first call serves later calls of its size.
    m[1] = {-7, -7};
    CHECK_EQ(regexec(&small, "xbc", 2, m, 0), 0);
    CHECK_EQ(m[1].rm_so, 1);
    CHECK_EQ(regexec(&small, "xbd", 0, nullptr, 0), REG_NOMATCH);
    // A pattern that needs more has nowhere to get it.
    CHECK_EQ(regexec(&large, "abx", 2, m, 0), REG_ESPACE);
    CHECK_EQ(regexec(&large, "abx", 0, nullptr, 0), REG_ESPACE);
    regex_t other;
    CHECK_EQ(regcomp(&other, "abc", 0), REG_ESPACE);
    CHECK_EQ(regcomp(&other, "this pattern is long enough to need its nodes from malloc", 0), REG_ESPACE);
    CHECK_EQ(libc::heap_used, libc::heap_size());
}
