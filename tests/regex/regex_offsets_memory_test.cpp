// The offsets pass's thread records in a fresh default arena: a program
// that compiles one pattern after another, each with one more state a
// thread can wait in than the last, keeps getting its groups' offsets
// (the records' block is kept for later calls and grows at least twofold,
// so the blocks it outgrows cost less than it holds).
#include <regex.h>
#include <string.h>

#include "libc/mem/heap.h"
#include "tests/harness/harness.h"

TEST(patterns_needing_ever_more_threads_do_not_exhaust_the_arena)
{
    constexpr int MOST = 36;
    static char pattern[2 * MOST + 3];
    static char subject[MOST + 11];
    memset(subject, 'a', MOST + 10);
    for (int k = 1; k <= MOST; ++k) {
        th::set_case(k);
        // (a?a?...a?): after j bytes a thread waits at every a? from the jth on.
        pattern[0] = '(';
        for (int i = 0; i < k; ++i)
            memcpy(pattern + 1 + 2 * i, "a?", 2);
        memcpy(pattern + 1 + 2 * k, ")", 2);
        regex_t re;
        CHECK_EQ(regcomp(&re, pattern, REG_EXTENDED), 0);
        regmatch_t m[2] = {{-7, -7}, {-7, -7}};
        CHECK_EQ(regexec(&re, subject, 2, m, 0), 0);
        CHECK_EQ(m[1].rm_so, 0);
        CHECK_EQ(m[1].rm_eo, k);
        regfree(&re);
    }
    CHECK(libc::heap_used < libc::heap_size() * 3 / 4);
}
