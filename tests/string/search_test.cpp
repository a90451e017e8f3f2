// Searching: memchr, memrchr, memmem, strchr, strrchr, index, rindex,
// strstr, strcasestr, strpbrk, strspn and strcspn.
#include <string.h>
#include <strings.h>

#include "tests/harness/harness.h"

namespace {

// The offset of p in base, or -1 for null.
long offset(const void *base, const void *p)
{
    if (p == nullptr)
        return -1;
    return static_cast<const char *>(p) - static_cast<const char *>(base);
}

}  // namespace

TEST(memchr_and_memrchr_find_the_first_and_last_byte)
{
    const char bytes[] = "abcab\0ab\xe9";  // 9 bytes and the terminator
    struct {
        const char *name;
        int c;
        size_t n;
        long first, last;
    } cases[] = {
        {"plain", 'a', 9, 0, 6},
        {"once", 'c', 9, 2, 2},
        {"absent", 'z', 9, -1, -1},
        {"zero byte is ordinary", 0, 9, 5, 5},
        {"within n only", 'b', 4, 1, 1},
        {"at the last byte", '\xe9', 9, 8, 8},
        {"c + 256", 'b' + 256, 9, 1, 7},
        {"negative c", -23, 9, 8, 8},
        {"n = 0", 'a', 0, -1, -1},
        {"n = 1", 'a', 1, 0, 0},
    };
    for (auto &c : cases) {
        th::set_case(c.name);
        CHECK_EQ(offset(bytes, memchr(bytes, c.c, c.n)), c.first);
        CHECK_EQ(offset(bytes, memrchr(bytes, c.c, c.n)), c.last);
    }
}

TEST(memmem_finds_the_first_match)
{
    struct {
        const char *name;
        const char *h;
        size_t hl;
        const char *n;
        size_t nl;
        long at;
    } cases[] = {
        {"empty needle", "abc", 3, "", 0, 0},
        {"empty needle and haystack", "", 0, "", 0, 0},
        {"needle longer than haystack", "abc", 3, "abcd", 4, -1},
        {"at the start", "abcabc", 6, "abc", 3, 0},
        {"after a partial match", "aaab", 4, "aab", 3, 1},
        {"at the end", "xxxyz", 5, "yz", 2, 3},
        {"whole haystack", "abc", 3, "abc", 3, 0},
        {"absent", "abcabc", 6, "abd", 3, -1},
        {"zero bytes inside", "a\0b\0c", 5, "\0c", 2, 3},
        {"only within haystacklen", "abcde", 4, "de", 2, -1},
        {"empty haystack", "", 0, "a", 1, -1},
    };
    for (auto &c : cases) {
        th::set_case(c.name);
        CHECK_EQ(offset(c.h, memmem(c.h, c.hl, c.n, c.nl)), c.at);
    }
}

TEST(strchr_and_strrchr_find_bytes_and_the_terminator)
{
    const char s[] = "abcab\xe9";
    struct {
        const char *name;
        int c;
        long first, last;
    } cases[] = {
        {"plain", 'a', 0, 3},
        {"once", 'c', 2, 2},
        {"absent", 'z', -1, -1},
        {"zero gives the terminator", 0, 6, 6},
        {"256 gives the terminator", 256, 6, 6},
        {"c + 256", 'a' + 256, 0, 3},
        {"high byte as int", 0xe9, 5, 5},
        {"high byte as negative", -23, 5, 5},
    };
    for (auto &c : cases) {
        th::set_case(c.name);
        CHECK_EQ(offset(s, strchr(s, c.c)), c.first);
        CHECK_EQ(offset(s, index(s, c.c)), c.first);
        CHECK_EQ(offset(s, strrchr(s, c.c)), c.last);
        CHECK_EQ(offset(s, rindex(s, c.c)), c.last);
    }
    const char empty[] = "";
    CHECK(strchr(empty, 0) == empty);
    CHECK(strrchr(empty, 0) == empty);
    CHECK(strchr(empty, 'a') == nullptr);
    CHECK(strrchr(empty, 'a') == nullptr);
}

TEST(strstr_and_strcasestr_find_the_first_occurrence)
{
    struct {
        const char *name;
        const char *h;
        const char *n;
        long exact;   // strstr
        long folded;  // strcasestr
    } cases[] = {
        {"empty needle", "abc", "", 0, 0},
        {"both empty", "", "", 0, 0},
        {"empty haystack", "", "a", -1, -1},
        {"at the start", "abc", "ab", 0, 0},
        {"after a partial match", "aaab", "aab", 1, 1},
        {"at the end", "hello world", "world", 6, 6},
        {"needle longer", "ab", "abc", -1, -1},
        {"partial match at the end", "xxab", "abc", -1, -1},
        {"case differs", "Hello World", "WORLD", -1, 6},
        {"first of several", "abABab", "AB", 2, 0},
        {"'[' is not '{'", "a{", "A[", -1, -1},
        {"high bytes are not folded", "\xe0", "\xc0", -1, -1},
        {"absent", "abcdef", "xyz", -1, -1},
    };
    for (auto &c : cases) {
        th::set_case(c.name);
        CHECK_EQ(offset(c.h, strstr(c.h, c.n)), c.exact);
        CHECK_EQ(offset(c.h, strcasestr(c.h, c.n)), c.folded);
    }
}

TEST(set_functions_with_plain_and_empty_sets)
{
    struct {
        const char *name;
        const char *s;
        const char *set;
        size_t spn, cspn;
        long pbrk;
    } cases[] = {
        {"empty set", "abc", "", 0, 3, -1},
        {"empty string", "", "abc", 0, 0, -1},
        {"both empty", "", "", 0, 0, -1},
        {"leading members", "aabxa", "ab", 3, 0, 0},
        {"first member later", "xyzb", "ab", 0, 3, 3},
        {"all members", "abba", "ab", 4, 0, 0},
        {"no members", "xyz", "ab", 0, 3, -1},
        {"high bytes", "\xe9\xe9z", "\xe9", 2, 0, 0},
        {"set order does not matter", "cba-", "abc", 3, 0, 0},
    };
    for (auto &c : cases) {
        th::set_case(c.name);
        CHECK_EQ(strspn(c.s, c.set), c.spn);
        CHECK_EQ(strcspn(c.s, c.set), c.cspn);
        CHECK_EQ(offset(c.s, strpbrk(c.s, c.set)), c.pbrk);
    }
}
