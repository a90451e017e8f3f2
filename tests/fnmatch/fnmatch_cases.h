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

}  // namespace fnmatch_cases

#endif
