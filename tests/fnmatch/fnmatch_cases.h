// Patterns, names, flags and whether fnmatch matches them (0) or not
// (FNM_NOMATCH).
#ifndef TESTS_FNMATCH_FNMATCH_CASES_H
#define TESTS_FNMATCH_FNMATCH_CASES_H

#include <fnmatch.h>

namespace fnmatch_cases {

constexpr int P = FNM_PATHNAME;
constexpr int D = FNM_PERIOD;
constexpr int N = FNM_NOMATCH;

struct row {
    const char *pattern;
    const char *name;
    int flags;
    int result;
};

constexpr row ROWS[] = {
    {"abc", "abc", 0, 0},
    {"abc", "abd", 0, N},
    {"", "", 0, 0},
    {"", "a", 0, N},
    {"a?c", "abc", 0, 0},
    {"a?c", "ac", 0, N},
    {"*", "", 0, 0},
    {"*", "anything", 0, 0},
    {"a*", "a", 0, 0},
    {"*c", "abc", 0, 0},
    {"*c", "abd", 0, N},
    {"a*b*c", "aXbYc", 0, 0},
    {"a*b*c", "aXbYd", 0, N},
    {"*a*a*a", "aaa", 0, 0},
    {"*ab", "aab", 0, 0},
    {"**b", "ab", 0, 0},
    // Brackets.
    {"[abc]", "b", 0, 0},
    {"[abc]", "d", 0, N},
    {"[!abc]", "d", 0, 0},
    {"[^abc]", "a", 0, N},
    {"[a-c]x", "bx", 0, 0},
    {"[]a]", "]", 0, 0},
    {"[!]]", "]", 0, N},
    {"[a-]", "-", 0, 0},
    {"[[:digit:]]*", "7up", 0, 0},
    {"[[:alpha:][:digit:]]", "_", 0, N},
    {"[[:upper:]]", "a", 0, N},
    {"[[:upper:]]", "a", FNM_CASEFOLD, 0},
    {"[[.a.]-c]", "b", 0, 0},
    {"[[=a=]]", "a", 0, 0},
    {"[", "[", 0, 0},
    {"[a", "[a", 0, 0},
    {"[[:foo:]]", "[[:foo:]]", 0, N},
    {"[\\]]", "]", 0, 0},
    {"[\\]]", "\\]", FNM_NOESCAPE, 0},
    // Escapes.
    {"\\*", "*", 0, 0},
    {"\\*", "a", 0, N},
    {"\\*", "\\*", FNM_NOESCAPE, 0},
    {"a\\?", "a?", 0, 0},
    {"\\a", "a", 0, 0},
    {"a\\", "a\\", 0, N},
    {"a\\", "a\\", FNM_NOESCAPE, 0},
    {"*\\", "a\\", 0, N},
    // Path names.
    {"*", "a/b", 0, 0},
    {"*", "a/b", P, N},
    {"a?b", "a/b", P, N},
    {"a[/]b", "a/b", P, N},
    {"a[/]b", "a/b", 0, 0},
    {"*/*", "a/b", P, 0},
    {"*/b", "a/c", P, N},
    {"a/*/c", "a/b/c", P, 0},
    {"a/*/c", "a/b/x/c", P, N},
    {"a*", "ab/c", P, N},
    // Leading periods.
    {"*", ".profile", D, N},
    {"*", ".profile", 0, 0},
    {"?profile", ".profile", D, N},
    {"[.]profile", ".profile", D, N},
    {".*", ".profile", D, 0},
    {"a*", "a.b", D, 0},
    {"*/*", "a/.b", P | D, N},
    {"*/.*", "a/.b", P | D, 0},
    {"*", "a/.b", D, 0},
    {"a*b", "a.b", D, 0},
    // Case folding.
    {"ABC", "abc", FNM_CASEFOLD, 0},
    {"[A-C]x", "bX", FNM_CASEFOLD, 0},
    {"[a-c]", "B", FNM_CASEFOLD, 0},
    {"abc", "ABC", 0, N},
    // A leading directory.
    {"a", "a/b", FNM_LEADING_DIR, 0},
    {"a", "a/b", 0, N},
    {"a*", "abc/d", FNM_LEADING_DIR | P, 0},
    {"a/b", "a/b/c/d", FNM_LEADING_DIR | P, 0},
    {"a", "ab/c", FNM_LEADING_DIR, N},
    {"*/b", "a/b/c", FNM_LEADING_DIR | P, 0},
};

// In the C.UTF-8 locale: '?', '*' and brackets take characters.  é is
// C3 A9, É C3 89, ж D0 B6, Ж D0 96, € E2 82 AC, 𝄞 F0 9D 84 9E.
constexpr int F = FNM_CASEFOLD;

constexpr row UTF8_ROWS[] = {
    {"?", "\xC3\xA9", 0, 0},
    {"??", "\xC3\xA9", 0, N},
    {"?", "\xF0\x9D\x84\x9E", 0, 0},
    {"a?b", "a\xE2\x82\xAC" "b", 0, 0},
    {"*\xC3\xA9", "x\xC3\xA9\xC3\xA9", 0, 0},
    {"*?\xA9", "x\xC3\xA9", 0, N},
    {"[\xC3\xA9]", "\xC3\xA9", 0, 0},
    {"[\xC3\xA9]", "\xA9", 0, N},
    {"[!\xC3\xA9]", "\xC3\xA9", 0, N},
    {"[!\xC3\xA9]", "\xD0\xB6", 0, 0},
    {"[\xC3\xA0-\xC3\xBF]", "\xC3\xA9", 0, 0},
    {"[\xC3\xA0-\xC3\xBF]", "\xD0\xB6", 0, N},
    {"[a-\xD0\xB6]", "\xC3\x89", 0, 0},
    {"[\xE2\x82\xAC-\xF0\x9D\x84\x9E]", "\xD0\xB6", 0, N},
    {"[\xE2\x82\xAC-\xF0\x9D\x84\x9E]", "\xF0\x9F\x98\x80", 0, N},
    {"[\xE2\x82\xAC-\xF0\x9F\x98\x80]", "\xF0\x9D\x84\x9E", 0, 0},
    {"[[:alpha:]][[:alpha:]]", "\xC3\xA9\xD0\xB6", 0, 0},
    {"[[:upper:]]", "\xD0\x96", 0, 0},
    {"[[:upper:]]", "\xD0\xB6", 0, N},
    {"[[:upper:]]", "\xD0\xB6", F, 0},
    {"[[:punct:]]", "\xE2\x82\xAC", 0, 0},
    {"[[.\xC3\xA9.]]", "\xC3\xA9", 0, 0},
    {"[[.\xC3\xA9\xC3\xA9.]]", "\xC3\xA9", 0, N},
    {"\xC3\xA9", "\xC3\x89", F, 0},
    {"\xD0\x96*", "\xD0\xB6x", F, 0},
    {"[\xC3\x80-\xC3\x9E]", "\xC3\xA9", F, 0},
    {"[!\xC3\xA9]", "\xC3\x89", F, N},
    // A byte that begins no character is one of its own: only itself or a
    // star takes it.
    {"?", "\xA9", 0, N},
    {"[!a]", "\xFF", 0, N},
    {"*", "\xC3\xC3", 0, 0},
    {"a*b", "a\xC3" "b", 0, 0},
    {"\xC3", "\xC3", 0, 0},
    {"\xC3?", "\xC3\xA9", 0, N},
    {"?\xA9", "\xC3\xA9", 0, N},
};


}  // namespace fnmatch_cases

#endif
