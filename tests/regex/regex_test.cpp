// regcomp, regexec, regerror and regfree against the tables of
// match_cases.h, and the limits: time linear in the subject without
// back-references, a bounded search with them, bounded nesting and size,
// and working memory that later calls reuse.
#include <regex.h>
#include <stdlib.h>
#include <string.h>

#include "libc/mem/heap.h"
#include "tests/harness/harness.h"
#include "tests/regex/match_cases.h"

using namespace match_cases;

namespace {

constexpr int MAX_PAIRS = 5;
constexpr size_t LONG = 10000;

char long_text[LONG + 2];

// LONG copies of c, then tail (at most one byte).
const char *repeated(char c, const char *tail)
{
    memset(long_text, c, LONG);
    size_t n = strlen(tail);
    memcpy(long_text + LONG, tail, n);
    long_text[LONG + n] = '\0';
    return long_text;
}

int compile_and_run(const char *pattern, int cflags, const char *subject, size_t nmatch, regmatch_t *m,
                    int eflags = 0)
{
    regex_t re;
    int rc = regcomp(&re, pattern, cflags);
    if (rc != 0)
        return -100 - rc;
    rc = regexec(&re, subject, nmatch, m, eflags);
    regfree(&re);
    return rc;
}

}  // namespace

TEST(table_of_matches_and_offsets)
{
    long index = 0;
    for (const row &r : ROWS) {
        th::set_case(r.pattern);
        regex_t re;
        int rc = regcomp(&re, r.pattern, r.cflags);
        CHECK_EQ(rc, 0);
        if (rc != 0)
            continue;
        regmatch_t m[MAX_PAIRS];
        for (regmatch_t &e : m)
            e = {-7, -7};
        CHECK_EQ(regexec(&re, r.subject, MAX_PAIRS, m, r.eflags), r.result);
        if (r.result == 0) {
            for (int k = 0; k < r.pairs; ++k) {
                th::set_case(index * 10 + k);
                CHECK_EQ(m[k].rm_so, r.offsets[2 * k]);
                CHECK_EQ(m[k].rm_eo, r.offsets[2 * k + 1]);
            }
            // Entries beyond the pattern's groups are -1.
            for (size_t k = re.re_nsub + 1; k < MAX_PAIRS; ++k) {
                CHECK_EQ(m[k].rm_so, -1);
                CHECK_EQ(m[k].rm_eo, -1);
            }
        }
        // Asked only whether there is a match, or for the whole match
        // alone, regexec agrees.
        th::set_case(r.pattern);
        CHECK_EQ(regexec(&re, r.subject, 0, nullptr, r.eflags), r.result);
        regmatch_t whole = {-7, -7};
        CHECK_EQ(regexec(&re, r.subject, 1, &whole, r.eflags), r.result);
        if (r.result == 0) {
            CHECK_EQ(whole.rm_so, r.offsets[0]);
            CHECK_EQ(whole.rm_eo, r.offsets[1]);
        }
        regfree(&re);
        ++index;
    }
}

TEST(nosub_reports_only_whether_it_matched)
{
    regex_t re;
    CHECK_EQ(regcomp(&re, "\\(a\\)\\(b\\)", REG_NOSUB), 0);
    CHECK_EQ(re.re_nsub, 2ul);
    regmatch_t m[3] = {{-7, -7}, {-7, -7}, {-7, -7}};
    CHECK_EQ(regexec(&re, "xab", 3, m, 0), 0);
    CHECK_EQ(m[0].rm_so, -7);
    CHECK_EQ(regexec(&re, "xa", 3, m, 0), REG_NOMATCH);
    regfree(&re);
}

TEST(nsub_counts_every_group)
{
    static const struct {
        const char *pattern;
        int cflags;
        size_t nsub;
    } CASES[] = {{"abc", 0, 0}, {"\\(a\\)\\(\\(b\\)\\)", 0, 3}, {"(a)|(b)|((c))", E, 4},
                 {"(a){0}", E, 1}, {"\\(a\\)*", 0, 1}};
    for (const auto &c : CASES) {
        th::set_case(c.pattern);
        regex_t re;
        CHECK_EQ(regcomp(&re, c.pattern, c.cflags), 0);
        CHECK_EQ(re.re_nsub, c.nsub);
        regfree(&re);
    }
}

TEST(bad_patterns_give_their_error)
{
    for (const bad_pattern &b : BAD_PATTERNS) {
        th::set_case(b.pattern);
        regex_t re;
        CHECK_EQ(regcomp(&re, b.pattern, b.cflags), b.result);
    }
}

TEST(regerror_texts_size_and_truncation)
{
    static const struct {
        int code;
        const char *text;
    } TEXTS[] = {
        {0, "Success"},
        {REG_NOMATCH, "No match"},
        {REG_BADPAT, "Invalid regular expression"},
        {REG_ECOLLATE, "Invalid collation character"},
        {REG_ECTYPE, "Invalid character class name"},
        {REG_EESCAPE, "Trailing backslash"},
        {REG_ESUBREG, "Invalid back reference"},
        {REG_EBRACK, "Unmatched [, [^, [:, [., or [="},
        {REG_EPAREN, "Unmatched ( or \\("},
        {REG_EBRACE, "Unmatched \\{"},
        {REG_BADBR, "Invalid content of \\{\\}"},
        {REG_ERANGE, "Invalid range end"},
        {REG_ESPACE, "Memory exhausted"},
        {REG_BADRPT, "Invalid preceding regular expression"},
        {-1, "Unknown error"},
        {99, "Unknown error"},
    };
    for (const auto &t : TEXTS) {
        th::set_case(t.text);
        char buf[64];
        CHECK_EQ(regerror(t.code, nullptr, buf, sizeof buf), strlen(t.text) + 1);
        CHECK_STR(buf, t.text);
    }
    char small[4] = {'x', 'x', 'x', 'x'};
    CHECK_EQ(regerror(REG_NOMATCH, nullptr, small, sizeof small), 9ul);
    CHECK_STR(small, "No ");
    char untouched = 'u';
    CHECK_EQ(regerror(REG_ESPACE, nullptr, &untouched, 0), 17ul);
    CHECK_EQ(untouched, 'u');
    CHECK_EQ(regerror(REG_ESPACE, nullptr, nullptr, 0), 17ul);
    char one = 'u';
    CHECK_EQ(regerror(REG_ESPACE, nullptr, &one, 1), 17ul);
    CHECK_EQ(one, '\0');
}

// Patterns whose backtracking search would take exponential time run in
// one pass over 10,000 bytes (a hang is caught by the test's timeout).
TEST(automaton_patterns_stay_linear_on_long_subjects)
{
    // Where there is a match, groups 1 and 2 by POSIX's rule too (-1 for
    // one the pattern lacks).
    static const struct {
        const char *pattern;
        char fill;
        const char *tail;
        int result;
        regoff_t end;
        regoff_t groups[4];
    } CASES[] = {
        {"(a*)*b", 'a', "", REG_NOMATCH, 0, {}},
        {"(a|aa)*c", 'a', "", REG_NOMATCH, 0, {}},
        {"(x+x+)+y", 'x', "", REG_NOMATCH, 0, {}},
        {"(a|a?)+c", 'a', "b", REG_NOMATCH, 0, {}},
        {"((a*)*|b)*c", 'a', "c", 0, LONG + 1, {0, LONG, 0, LONG}},
        {"(a|aa)*", 'a', "", 0, LONG, {LONG - 2, LONG, -1, -1}},
        {"(.*)*x", 'a', "x", 0, LONG + 1, {0, LONG, -1, -1}},
        {"a*(a*)(a?)", 'a', "", 0, LONG, {LONG, LONG, LONG, LONG}},
        // Every iteration as long as it can be: 3333 of "aaa", then "a".
        {"(a|aa|aaa)*(a*)", 'a', "", 0, LONG, {LONG - 1, LONG, LONG, LONG}},
    };
    for (const auto &c : CASES) {
        th::set_case(c.pattern);
        regmatch_t m[3];
        CHECK_EQ(compile_and_run(c.pattern, E, repeated(c.fill, c.tail), 3, m), c.result);
        if (c.result == 0) {
            CHECK_EQ(m[0].rm_so, 0);
            CHECK_EQ(m[0].rm_eo, c.end);
            for (int k = 0; k < 4; ++k)
                CHECK_EQ(k % 2 == 0 ? m[1 + k / 2].rm_so : m[1 + k / 2].rm_eo, c.groups[k]);
        }
        CHECK_EQ(compile_and_run(c.pattern, E, long_text, 0, nullptr), c.result);
    }
    regmatch_t m[2];
    CHECK_EQ(compile_and_run("\\(a*\\)*b", 0, repeated('a', ""), 2, m), REG_NOMATCH);
}

TEST(back_reference_search_is_bounded)
{
    regmatch_t m[2];
    // Matches that need the search find it quickly on long subjects...
    CHECK_EQ(compile_and_run("\\(a*\\)\\1b", 0, repeated('a', "b"), 2, m), 0);
    CHECK_EQ(m[0].rm_so, 0);
    CHECK_EQ(m[0].rm_eo, static_cast<regoff_t>(LONG + 1));
    CHECK_EQ(m[1].rm_eo, static_cast<regoff_t>(LONG / 2));
    // ...and one that would take exponential time gives up with REG_ESPACE.
    CHECK_EQ(compile_and_run("\\(\\(a*\\)*\\)*\\1bc", 0, repeated('a', "b"), 2, m), REG_ESPACE);
}

TEST(nesting_and_size_are_bounded)
{
    static char deep[2 * 200 + 2];
    for (int i = 0; i < 200; ++i) {
        deep[i] = '(';
        deep[200 + i] = ')';
    }
    regex_t re;
    CHECK_EQ(regcomp(&re, deep, E), REG_ESPACE);
    static char fits[2 * 128 + 1];
    memset(fits, '(', 128);
    memset(fits + 128, ')', 128);
    CHECK_EQ(regcomp(&re, fits, E), 0);
    regmatch_t m[2];
    CHECK_EQ(regexec(&re, "", 2, m, 0), 0);
    CHECK_EQ(m[1].rm_so, 0);
    regfree(&re);

    CHECK_EQ(regcomp(&re, "a{1000}{1000}", E), REG_ESPACE);
    CHECK_EQ(regcomp(&re, "(ab|cd){32767}", E), REG_ESPACE);
    CHECK_EQ(regcomp(&re, "a{255}", E), 0);
    CHECK_EQ(regexec(&re, repeated('a', ""), 1, m, 0), 0);
    CHECK_EQ(m[0].rm_eo, 255);
    regfree(&re);
}

TEST(later_calls_reuse_the_working_memory)
{
    regex_t plain, refs;
    CHECK_EQ(regcomp(&plain, "(a|b)(c*)", E), 0);
    CHECK_EQ(regcomp(&refs, "\\(a\\)\\1", 0), 0);
    regmatch_t m[3];
    CHECK_EQ(regexec(&plain, "xbcc", 3, m, 0), 0);
    CHECK_EQ(regexec(&refs, "xaa", 3, m, 0), 0);
    size_t used = libc::heap_used;
    for (int i = 0; i < 1000; ++i) {
        CHECK_EQ(regexec(&plain, "xbcc", 3, m, 0), 0);
        CHECK_EQ(regexec(&refs, "xaa", 3, m, 0), 0);
        CHECK_EQ(regexec(&plain, "xyz", 0, nullptr, 0), REG_NOMATCH);
    }
    CHECK_EQ(libc::heap_used, used);
    CHECK_EQ(m[1].rm_so, 1);
    regfree(&plain);
    regfree(&refs);
}

TEST(regexec_after_regfree_or_a_failed_regcomp_reports_a_bad_pattern)
{
    regex_t re;
    CHECK_EQ(regcomp(&re, "a\\(", 0), REG_EPAREN);
    CHECK_EQ(regexec(&re, "a", 0, nullptr, 0), REG_BADPAT);
    CHECK_EQ(regcomp(&re, "a", 0), 0);
    regfree(&re);
    CHECK_EQ(regexec(&re, "a", 0, nullptr, 0), REG_BADPAT);
    regfree(&re);
}

// (a|b)*a(a|b){7} needs more automaton states than the cache holds, so a
// long subject empties it many times; the match still ends 8 bytes after
// the last 'a' that has 7 bytes after it.
TEST(automaton_cache_refills_on_long_subjects)
{
    static char subject[4001];
    unsigned x = 2463534242u;
    for (int i = 0; i < 4000; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        subject[i] = (x >> 7) % 2 ? 'a' : 'b';
    }
    subject[4000] = '\0';
    regoff_t last = -1;
    for (int i = 0; i + 8 <= 4000; ++i)
        if (subject[i] == 'a')
            last = i;
    regex_t re;
    CHECK_EQ(regcomp(&re, "(a|b)*a(a|b){7}", E), 0);
    for (int round = 0; round < 3; ++round) {
        regmatch_t m[1] = {{-7, -7}};
        CHECK_EQ(regexec(&re, subject, 1, m, 0), 0);
        CHECK_EQ(m[0].rm_so, 0);
        CHECK_EQ(m[0].rm_eo, last + 8);
        CHECK_EQ(regexec(&re, subject + last + 1, 0, nullptr, 0), REG_NOMATCH);
    }
    regfree(&re);
}
