// regcomp and regexec in the C.UTF-8 locale: '.', bracket expressions
// and REG_ICASE take whole characters, offsets stay in bytes, and bytes
// that are no character match no '.' or bracket; the C locale still takes
// one byte a character.
#include <locale.h>
#include <regex.h>
#include <string.h>

#include "tests/harness/harness.h"

namespace {

constexpr int E = REG_EXTENDED;
constexpr int I = REG_ICASE;
constexpr int N = REG_NEWLINE;

struct row {
    const char *pattern;
    int cflags;
    const char *subject;
    int result;
    int so, eo;    // the whole match
    int gso, geo;  // group 1, when the pattern has one
};

// é is C3 A9, É C3 89, ж D0 B6, Ж D0 96, € E2 82 AC, 𝄞 F0 9D 84 9E,
// ß C3 9F, K (Kelvin sign) E2 84 AA.
constexpr row ROWS[] = {
    {"^.$", E, "\xC3\xA9", 0, 0, 2, -1, -1},
    {"^.$", E, "\xE2\x82\xAC", 0, 0, 3, -1, -1},
    {"^.$", E, "\xF0\x9D\x84\x9E", 0, 0, 4, -1, -1},
    {"^..$", E, "\xC3\xA9", REG_NOMATCH, 0, 0, -1, -1},
    {"a.b", E, "xa\xD0\xB6" "b", 0, 1, 5, -1, -1},
    {"(.)(.)", E, "\xC3\xA9\xE2\x82\xAC", 0, 0, 5, 0, 2},
    {"(.*)x", E, "\xC3\xA9\xC3\xA9x", 0, 0, 5, 0, 4},
    {"(.)$", E, "ab\xF0\x9D\x84\x9E", 0, 2, 6, 2, 6},
    {"a.c", E | N, "a\nc", REG_NOMATCH, 0, 0, -1, -1},
    // Bytes that are no character: a lone continuation byte, a truncated
    // sequence, an overlong form, a surrogate, a value above U+10FFFF.
    {"a.b", E, "a\xA9" "b", REG_NOMATCH, 0, 0, -1, -1},
    {"a.b", E, "a\xC3" "b", REG_NOMATCH, 0, 0, -1, -1},
    {"a..b", E, "a\xC0\xAF" "b", REG_NOMATCH, 0, 0, -1, -1},
    {"a.b", E, "a\xED\xA0\x80" "b", REG_NOMATCH, 0, 0, -1, -1},
    {"a.b", E, "a\xF4\x90\x80\x80" "b", REG_NOMATCH, 0, 0, -1, -1},
    {"[^x]", E, "\xFF" "y", 0, 1, 2, -1, -1},
    {"a\xA9" "b", E, "a\xA9" "b", 0, 0, 3, -1, -1},
    // A character in the pattern is one atom.
    {"\xC3\xA9+", E, "\xC3\xA9\xC3\xA9\xC3\xA9", 0, 0, 6, -1, -1},
    {"^\xC3\xA9{2}$", E, "\xC3\xA9\xC3\xA9", 0, 0, 4, -1, -1},
    {"x\xC3\xA9*y", 0, "x\xC3\xA9\xC3\xA9y", 0, 0, 6, -1, -1},
    {"\xE2\x82\xAC?x", E, "\xE2\x82x", 0, 2, 3, -1, -1},
    // Classes through the Unicode tables.
    {"[[:alpha:]]+", E, "1\xC3\xA9\xD0\xB6z2", 0, 1, 6, -1, -1},
    {"[[:upper:]]", E, "\xC3\xA9\xC3\x89", 0, 2, 4, -1, -1},
    {"[[:lower:]]", E, "\xC3\x89\xC3\xA9", 0, 2, 4, -1, -1},
    {"[[:punct:]]", E, "a\xE2\x82\xAC", 0, 1, 4, -1, -1},
    {"[[:space:]]", E, "a\xE2\x80\x83" "b", 0, 1, 4, -1, -1},
    {"[[:digit:]]", E, "\xD9\xA3" "7", 0, 2, 3, -1, -1},
    {"[^[:alpha:]]", E, "\xC3\xA9\xE2\x82\xAC", 0, 2, 5, -1, -1},
    {"[[:alpha:][:digit:]]+", E, "-\xC3\xA9" "9\xF0\x9D\x84\x9E", 0, 1, 4, -1, -1},
    // Ranges by code point, single characters, negation.
    {"[\xC3\xA0-\xC3\xBF]+", E, "a\xC3\xA9\xC3\xBF", 0, 1, 5, -1, -1},
    {"[a-\xC3\xA9]+", E, "\xC3\xAA" "b\xC3\xA9", 0, 2, 5, -1, -1},
    {"[\xC3\xA9\xE2\x82\xAC]+", E, "x\xE2\x82\xAC\xC3\xA9", 0, 1, 6, -1, -1},
    {"[^\xC3\xA9]", E, "\xC3\xA9\xC3\xAA", 0, 2, 4, -1, -1},
    {"[^a]", E, "\xF0\x9D\x84\x9E", 0, 0, 4, -1, -1},
    {"[\xF0\x90\x80\x80-\xF4\x8F\xBF\xBF]", E, "a\xF0\x9D\x84\x9E", 0, 1, 5, -1, -1},
    {"[^a]", E | N, "\n", REG_NOMATCH, 0, 0, -1, -1},
    {"[[=\xC3\xA9=]]", E, "e\xC3\xA9", 0, 1, 3, -1, -1},
    {"[[.\xE2\x82\xAC.]]", E, "e\xE2\x82\xAC", 0, 1, 4, -1, -1},
    {"[]\xC3\xA9]+", E, "]\xC3\xA9", 0, 0, 3, -1, -1},
    // REG_ICASE through the case mappings.
    {"\xC3\xA9", E | I, "\xC3\x89", 0, 0, 2, -1, -1},
    {"\xD0\x96+", E | I, "\xD0\xB6\xD0\x96", 0, 0, 4, -1, -1},
    {"[\xC3\xA0-\xC3\xBE]", E | I, "\xC3\x89", 0, 0, 2, -1, -1},
    {"[^\xC3\xA9]", E | I, "\xC3\x89x", 0, 2, 3, -1, -1},
    {"(\xC3\xA9)", E | I, "a\xC3\x89", 0, 1, 3, 1, 3},
    {"k", E | I, "K", 0, 0, 1, -1, -1},
};

void run(const row &r)
{
    th::set_case(r.pattern);
    regex_t re;
    int rc = regcomp(&re, r.pattern, r.cflags);
    CHECK_EQ(rc, 0);
    if (rc != 0)
        return;
    regmatch_t m[2] = {{-7, -7}, {-7, -7}};
    CHECK_EQ(regexec(&re, r.subject, 2, m, 0), r.result);
    if (r.result == 0) {
        CHECK_EQ(m[0].rm_so, r.so);
        CHECK_EQ(m[0].rm_eo, r.eo);
        CHECK_EQ(m[1].rm_so, r.gso);
        CHECK_EQ(m[1].rm_eo, r.geo);
    }
    CHECK_EQ(regexec(&re, r.subject, 0, nullptr, 0), r.result);
    regfree(&re);
}

}  // namespace

TEST(characters_not_bytes_in_the_utf8_locale)
{
    CHECK(setlocale(LC_CTYPE, "C.UTF-8") != nullptr);
    for (const row &r : ROWS)
        run(r);
    setlocale(LC_CTYPE, "C");
}

TEST(bad_brackets_and_the_size_limit_in_the_utf8_locale)
{
    struct bad {
        const char *pattern;
        int result;
    };
    static constexpr bad BAD[] = {
        {"[\xC3\xA9-a]", REG_ERANGE},
        {"[[:alphabet:]]", REG_ECTYPE},
        {"[[.\xC3\xA9\xC3\xA9.]]", REG_ECOLLATE},
        {"[\xA9]", REG_ECOLLATE},
        {"[\xC3\xA9", REG_EBRACK},
        // A class's trie is some 1,300 instructions of the 4096 allowed.
        {"[[:alpha:]]{3}", 0},
        {"[[:alpha:]]{4}", REG_ESPACE},
    };
    CHECK(setlocale(LC_CTYPE, "C.UTF-8") != nullptr);
    for (const bad &b : BAD) {
        th::set_case(b.pattern);
        regex_t re;
        int rc = regcomp(&re, b.pattern, E);
        CHECK_EQ(rc, b.result);
        if (rc == 0)
            regfree(&re);
    }
    setlocale(LC_CTYPE, "C");
}

TEST(the_c_locale_still_takes_bytes)
{
    setlocale(LC_CTYPE, "C");
    regex_t re;
    regmatch_t m[1];
    CHECK_EQ(regcomp(&re, "^.$", E), 0);
    CHECK_EQ(regexec(&re, "\xC3\xA9", 1, m, 0), REG_NOMATCH);
    regfree(&re);
    CHECK_EQ(regcomp(&re, "\xC3\xA9+", E), 0);
    CHECK_EQ(regexec(&re, "\xC3\xA9\xA9\xA9", 1, m, 0), 0);
    CHECK_EQ(m[0].rm_eo, 4);
    regfree(&re);
    CHECK_EQ(regcomp(&re, "[\xC3\xA9]", E), 0);
    CHECK_EQ(regexec(&re, "\xA9", 1, m, 0), 0);
    regfree(&re);
}

TEST(a_pattern_keeps_the_locale_it_was_compiled_in)
{
    CHECK(setlocale(LC_CTYPE, "C.UTF-8") != nullptr);
    regex_t re;
    regmatch_t m[1];
    CHECK_EQ(regcomp(&re, "^.$", E), 0);
    setlocale(LC_CTYPE, "C");
    CHECK_EQ(regexec(&re, "\xE2\x82\xAC", 1, m, 0), 0);
    regfree(&re);
}
