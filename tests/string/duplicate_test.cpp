// strdup and strndup: copies in memory from malloc, of strlen + 1 and
// strnlen + 1 bytes.
#include <errno.h>
#include <stdlib.h>
#include <string.h>

#include "libc/mem/heap.h"
#include "tests/harness/harness.h"
#include "tests/string/helpers.h"

TEST(strdup_copies_the_text_into_a_new_block_of_its_length_plus_one)
{
    struct {
        const char *s;
        size_t reserved;  // the arena advances by round16(strlen + 1)
    } cases[] = {
        {"", 16},
        {"abc", 16},
        {"fifteen bytes..", 16},
        {"sixteen bytes...", 32},
        {"\xff\x80 high", 16},
    };
    for (auto &c : cases) {
        th::set_case(c.s);
        size_t before = libc::heap_used;
        char *d = strdup(c.s);
        CHECK(d != nullptr);
        CHECK(d != c.s);
        CHECK_STR(d, c.s);
        CHECK_EQ(libc::heap_used - before, c.reserved);
    }
}

TEST(strndup_copies_at_most_n_bytes_and_terminates)
{
    struct {
        const char *name;
        const char *s;
        size_t n;
        const char *copy;
        size_t reserved;
    } cases[] = {
        {"cut short", "abcdef", 3, "abc", 16},
        {"shorter than n", "ab", 10, "ab", 16},
        {"exact", "abc", 3, "abc", 16},
        {"n = 0", "abc", 0, "", 16},
        {"sixteen kept", "sixteen bytes...and more", 16, "sixteen bytes...", 32},
        {"fifteen kept", "sixteen bytes...and more", 15, "sixteen bytes..", 16},
    };
    for (auto &c : cases) {
        th::set_case(c.name);
        size_t before = libc::heap_used;
        char *d = strndup(c.s, c.n);
        CHECK(d != nullptr);
        CHECK_STR(d, c.copy);
        CHECK_EQ(libc::heap_used - before, c.reserved);
    }
}

TEST(strndup_reads_only_n_bytes)
{
    char *g = st::guarded("abcd", 4);  // no terminator, before a guard page
    char *d = strndup(g, 4);
    CHECK_STR(d, "abcd");
    char *e = strndup(g + 2, 2);
    CHECK_STR(e, "cd");
}

TEST(copies_made_earlier_stay_intact)
{
    char src[] = "original";
    char *a = strdup(src);
    char *b = strndup(src, 4);
    src[0] = 'X';
    CHECK_STR(a, "original");
    CHECK_STR(b, "orig");
    CHECK(a != b);
}
