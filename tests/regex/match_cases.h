// Patterns, subjects and the offsets POSIX gives for them: one row per
// case, with the result regexec must return and the pmatch entries it must
// fill (pairs of start and end, -1 for a group that took no part).
#ifndef TESTS_REGEX_MATCH_CASES_H
#define TESTS_REGEX_MATCH_CASES_H

#include <regex.h>

namespace match_cases {

constexpr int E = REG_EXTENDED;

struct row {
    const char *pattern;
    int cflags;
    const char *subject;
    int eflags;
    int result;
    int pairs;  // pmatch entries checked
    int offsets[10];
};

constexpr row ROWS[] = {
    // Plain matching, leftmost and longest.
    {"abc", 0, "xabcy", 0, 0, 1, {1, 4}},
    {"abc", 0, "xabxy", 0, REG_NOMATCH, 0, {}},
    {"a*", 0, "baaa", 0, 0, 1, {0, 0}},
    {"x*", 0, "", 0, 0, 1, {0, 0}},
    {"a|ab|abc", E, "abcd", 0, 0, 1, {0, 3}},
    {"b+", E, "abbbc", 0, 0, 1, {1, 4}},
    {"a.c", 0, "a\nc", 0, 0, 1, {0, 3}},
    {"a\\.c", 0, "abc a.c", 0, 0, 1, {4, 7}},
    {"a[.]c", 0, "abc a.c", 0, 0, 1, {4, 7}},
    {"(ab)c", 0, "(ab)c", 0, 0, 1, {0, 5}},
    {"a{2}", 0, "a{2}", 0, 0, 1, {0, 4}},
    {"a)", E, "a)", 0, 0, 1, {0, 2}},
    {"a+?", E, "aaa", 0, 0, 1, {0, 3}},
    // Subexpressions by POSIX's rule: each from left to right as long as it
    // can be while the whole match stays leftmost-longest.
    {"(a|ab)(c|bcd)(d*)", E, "abcd", 0, 0, 4, {0, 4, 0, 2, 2, 3, 3, 4}},
    {"(a|ab)(c|bcd)(d*)e", E, "abcde", 0, 0, 4, {0, 5, 0, 2, 2, 3, 3, 4}},
    {"(a|ab)(bc|c)", E, "abc", 0, 0, 3, {0, 3, 0, 2, 2, 3}},
    {"(.*)(.*)", E, "ab", 0, 0, 3, {0, 2, 0, 2, 2, 2}},
    {"(a*)(ab)*(b*)", E, "abb", 0, 0, 4, {0, 3, 0, 1, -1, -1, 1, 3}},
    {"(a)|b", E, "b", 0, 0, 2, {0, 1, -1, -1}},
    {"(a|b)*c", E, "abac", 0, 0, 2, {0, 4, 2, 3}},
    {"(ab){2}", E, "ababab", 0, 0, 2, {0, 4, 2, 4}},
    {"x(a*)*y", E, "xaay", 0, 0, 2, {0, 4, 1, 3}},
    {"(a*)*", E, "b", 0, 0, 2, {0, 0, 0, 0}},
    {"(a*)+", E, "b", 0, 0, 2, {0, 0, 0, 0}},
    {"\\(a*\\)*", 0, "b", 0, 0, 2, {0, 0, 0, 0}},
    {"\\(a*\\)*", 0, "aa", 0, 0, 2, {0, 2, 0, 2}},
    {"\\(a\\)\\(b\\)\\(c\\)", 0, "abc", 0, 0, 5, {0, 3, 0, 1, 1, 2, 2, 3, -1, -1}},
    {"(a|ab)(c|bcd)", E, "abcd", 0, 0, 3, {0, 4, 0, 1, 1, 4}},
    {"(a*)(b|abc)", E, "abc", 0, 0, 3, {0, 3, 0, 0, 0, 3}},
    {"(a*)(b|abc)(c*)", E, "abc", 0, 0, 4, {0, 3, 0, 1, 1, 2, 2, 3}},
    {"(.*)c(.*)", E, "abcde", 0, 0, 3, {0, 5, 0, 2, 3, 5}},
    {"([abc])*d", E, "abbbcd", 0, 0, 2, {0, 6, 4, 5}},
    {"([abc])*bcd", E, "abcd", 0, 0, 2, {0, 4, 0, 1}},
    {"(a+|b)*", E, "ab", 0, 0, 2, {0, 2, 1, 2}},
    {"(a+|b)?", E, "ab", 0, 0, 2, {0, 1, 0, 1}},
    {"(a*)*", E, "a", 0, 0, 2, {0, 1, 0, 1}},
    {"(a*)+", E, "a", 0, 0, 2, {0, 1, 0, 1}},
    {"(wee|week)(knights|night)", E, "weeknights", 0, 0, 3, {0, 10, 0, 3, 3, 10}},
    {"(a?)*", E, "aa", 0, 0, 2, {0, 2, 1, 2}},
    {"((a*)b)*", E, "abb", 0, 0, 3, {0, 3, 2, 3, 2, 2}},
    // Repetitions are subpatterns too, and so is each iteration: an
    // earlier one takes as much as it can, an iteration beyond the minimum
    // is empty only as the first.
    {"a*(a*)", E, "aa", 0, 0, 2, {0, 2, 2, 2}},
    {"x?(x*)", E, "xx", 0, 0, 2, {0, 2, 1, 2}},
    {"[ab]{0,2}(b+)", E, "abb", 0, 0, 2, {0, 3, 2, 3}},
    {"(a*){2}(x)", E, "ax", 0, 0, 3, {0, 2, 1, 1, 1, 2}},
    {"(a*){2,}(x)", E, "ax", 0, 0, 3, {0, 2, 1, 1, 1, 2}},
    {"(a*)+(x)", E, "ax", 0, 0, 3, {0, 2, 0, 1, 1, 2}},
    {"(a*)*(x)", E, "x", 0, 0, 3, {0, 1, 0, 0, 0, 1}},
    {"(a|ab)*(b*)", E, "abb", 0, 0, 3, {0, 3, 0, 2, 2, 3}},
    {"(a*)?(a)", E, "aa", 0, 0, 3, {0, 2, 0, 1, 1, 2}},
    {"(a*){0,2}(a)", E, "a", 0, 0, 3, {0, 1, 0, 0, 0, 1}},
    // A group inside a repeated one reports what it matched in the last
    // iteration of the outer group, or -1 when it took no part in it.
    {"((a)|b)+", E, "ab", 0, 0, 3, {0, 2, 1, 2, -1, -1}},
    {"((a)|b)+", E, "ba", 0, 0, 3, {0, 2, 1, 2, 1, 2}},
    {"(a(b)?)+", E, "aba", 0, 0, 3, {0, 3, 2, 3, -1, -1}},
    {"((a)|(b))*", E, "ab", 0, 0, 4, {0, 2, 1, 2, -1, -1, 1, 2}},
    {"\\(\\(a\\)\\|b\\)*\\1", 0, "abb", 0, 0, 3, {0, 3, 1, 2, -1, -1}},
    // A back-reference still matches what the group matched last.
    {"\\(\\(a\\)\\|b\\)*x\\2", 0, "abxa", 0, 0, 3, {0, 4, 1, 2, -1, -1}},
    {"\\(\\(a\\)\\|b\\)*x\\2", 0, "baxa", 0, 0, 3, {0, 4, 1, 2, 1, 2}},
    // Repetition operators on repetitions, and '*' where it is ordinary.
    {"a**", 0, "aaa", 0, 0, 1, {0, 3}},
    {"a**", E, "aaa", 0, 0, 1, {0, 3}},
    {"^*", 0, "*a", 0, 0, 1, {0, 1}},
    {"^*", 0, "a", 0, REG_NOMATCH, 0, {}},
    {"*a", 0, "x*a", 0, 0, 1, {1, 3}},
    {"\\(*a\\)", 0, "*a", 0, 0, 2, {0, 2, 0, 2}},
    {"a\\{2,3\\}", 0, "aaaa", 0, 0, 1, {0, 3}},
    {"a{2,3}", E, "aaaa", 0, 0, 1, {0, 3}},
    {"a{2}", E, "a", 0, REG_NOMATCH, 0, {}},
    {"a{1,}", E, "baaa", 0, 0, 1, {1, 4}},
    {"a{0}b", E, "aab", 0, 0, 1, {2, 3}},
    {"a\\{0,1\\}b", 0, "aab", 0, 0, 1, {1, 3}},
    {"(a{2}){2}", E, "aaaaa", 0, 0, 2, {0, 4, 2, 4}},
    // Empty alternatives and groups.
    {"a|", E, "b", 0, 0, 1, {0, 0}},
    {"|a", E, "a", 0, 0, 1, {0, 1}},
    {"(|a)b", E, "ab", 0, 0, 2, {0, 2, 0, 1}},
    {"()x", E, "x", 0, 0, 2, {0, 1, 0, 0}},
    // Anchors.
    {"^a", 0, "ba", 0, REG_NOMATCH, 0, {}},
    {"a^", 0, "a^", 0, 0, 1, {0, 2}},
    {"$a", 0, "$a", 0, 0, 1, {0, 2}},
    {"a$", 0, "aa", 0, 0, 1, {1, 2}},
    {"^$", 0, "", 0, 0, 1, {0, 0}},
    {"\\(^a\\)", 0, "a", 0, 0, 2, {0, 1, 0, 1}},
    {"x|^a", E, "ab", 0, 0, 1, {0, 1}},
    {"^b", 0, "a\nb", 0, REG_NOMATCH, 0, {}},
    {"^b", REG_NEWLINE, "a\nb", 0, 0, 1, {2, 3}},
    {"a$", 0, "a\nb", 0, REG_NOMATCH, 0, {}},
    {"a$", REG_NEWLINE, "a\nb", 0, 0, 1, {0, 1}},
    {"a.b", REG_NEWLINE, "a\nb", 0, REG_NOMATCH, 0, {}},
    {"a[^x]b", REG_NEWLINE, "a\nb", 0, REG_NOMATCH, 0, {}},
    {"a[^x]b", 0, "a\nb", 0, 0, 1, {0, 3}},
    {"^a", 0, "a", REG_NOTBOL, REG_NOMATCH, 0, {}},
    {"^a", REG_NEWLINE, "a\na", REG_NOTBOL, 0, 1, {2, 3}},
    {"a$", 0, "a", REG_NOTEOL, REG_NOMATCH, 0, {}},
    {"a$", REG_NEWLINE, "a\na", REG_NOTEOL, 0, 1, {0, 1}},
    {"^$", 0, "", REG_NOTBOL, REG_NOMATCH, 0, {}},
    {"$", 0, "", REG_NOTEOL, REG_NOMATCH, 0, {}},
    {"x*", 0, "", REG_NOTBOL | REG_NOTEOL, 0, 1, {0, 0}},
    {"^", REG_NEWLINE, "a\n", REG_NOTBOL, 0, 1, {2, 2}},
    {"^$", REG_NEWLINE, "a\n\nb", 0, 0, 1, {2, 2}},
    // Bracket expressions.
    {"[]a]", 0, "]", 0, 0, 1, {0, 1}},
    {"[]a]*", 0, "a]ab", 0, 0, 1, {0, 3}},
    {"[^]a]", 0, "]ab", 0, 0, 1, {2, 3}},
    {"[a-]", 0, "x-", 0, 0, 1, {1, 2}},
    {"[-a]", 0, "x-", 0, 0, 1, {1, 2}},
    {"[!--]", 0, "a,", 0, 0, 1, {1, 2}},
    {"[a-c]*", 0, "abcd", 0, 0, 1, {0, 3}},
    {"[[:digit:]]+", E, "ab123c", 0, 0, 1, {2, 5}},
    {"[[:alpha:][:digit:]]*", 0, "a1_", 0, 0, 1, {0, 2}},
    {"[^[:space:]]", 0, " \tx", 0, 0, 1, {2, 3}},
    {"[[:upper:]]", 0, "aB", 0, 0, 1, {1, 2}},
    {"[[:punct:]]", 0, "a!", 0, 0, 1, {1, 2}},
    {"[[:xdigit:]]*", 0, "fF9g", 0, 0, 1, {0, 3}},
    {"[[.-.]]", 0, "a-", 0, 0, 1, {1, 2}},
    {"[[=a=]b]*", 0, "abba", 0, 0, 1, {0, 4}},
    {"[[.a.]-c]*", 0, "cab", 0, 0, 1, {0, 3}},
    {"[\\]", 0, "\\", 0, 0, 1, {0, 1}},
    {"[*.^$]*", 0, "*.^$", 0, 0, 1, {0, 4}},
    // Case folding.
    {"abc", REG_ICASE, "xABC", 0, 0, 1, {1, 4}},
    {"[a-c]+", E | REG_ICASE, "xBcA", 0, 0, 1, {1, 4}},
    {"[^a]", REG_ICASE, "Ab", 0, 0, 1, {1, 2}},
    // Back-references.
    {"\\(a*\\)b\\1", 0, "aabaa", 0, 0, 2, {0, 5, 0, 2}},
    {"\\(a*\\)b\\1", 0, "aaba", 0, 0, 2, {1, 4, 1, 2}},
    {"\\(.\\)\\1", 0, "abccd", 0, 0, 2, {2, 4, 2, 3}},
    {"\\(a\\)\\1", REG_ICASE, "aA", 0, 0, 2, {0, 2, 0, 1}},
    {"\\([ab]*\\)\\1", 0, "abab", 0, 0, 2, {0, 4, 0, 2}},
    {"\\(a\\)*\\1", 0, "aa", 0, 0, 2, {0, 2, 0, 1}},
    {"\\(x\\)\\{0\\}y\\1", 0, "xyx", 0, REG_NOMATCH, 0, {}},
    {"^\\(.*\\)\\1$", 0, "abcabc", 0, 0, 2, {0, 6, 0, 3}},
    {"\\(a\\|b\\)\\1", 0, "abb", 0, 0, 2, {1, 3, 1, 2}},
    // With a back-reference, a group nested in a repeated one reports its
    // part in the last iteration (none here), and the parse in which it
    // takes part is preferred, as without one.
    {"(a(x*)|b)+(Q*)\\3", E, "ab", 0, 0, 4, {0, 2, 1, 2, -1, -1, 2, 2}},
    {"(a(x*)|b)+(Q*)", E, "ab", 0, 0, 4, {0, 2, 1, 2, -1, -1, 2, 2}},
    // The first iteration is the longer "c", the second b* empty.
    {"((b*)|c){2}\\2", E, "c", 0, 0, 3, {0, 1, 1, 1, 1, 1}},
    {"((b*)|c){2}", E, "c", 0, 0, 3, {0, 1, 1, 1, 1, 1}},
    {"(a|(a))*(Q*)\\3", E, "aa", 0, 0, 4, {0, 2, 1, 2, 1, 2, 2, 2}},
    {"(a|(a))*(Q*)", E, "aa", 0, 0, 4, {0, 2, 1, 2, 1, 2, 2, 2}},
    // The extensions of basic syntax: \+, \? and \|.
    {"a\\+", 0, "baa", 0, 0, 1, {1, 3}},
    {"ab\\?c", 0, "ac", 0, 0, 1, {0, 2}},
    {"x\\|y", 0, "ay", 0, 0, 1, {1, 2}},
};

// Patterns regcomp refuses, and why.
struct bad_pattern {
    const char *pattern;
    int cflags;
    int result;
};

constexpr bad_pattern BAD_PATTERNS[] = {
    {"a\\", 0, REG_EESCAPE},
    {"\\", E, REG_EESCAPE},
    {"[a", 0, REG_EBRACK},
    {"[]", 0, REG_EBRACK},
    {"[[:alpha:]", 0, REG_EBRACK},
    {"[[:alpha", 0, REG_EBRACK},
    {"[[:foo:]]", 0, REG_ECTYPE},
    {"[[.ab.]]", 0, REG_ECOLLATE},
    {"[[=ab=]]", 0, REG_ECOLLATE},
    {"[z-a]", 0, REG_ERANGE},
    {"[[:alpha:]-z]", 0, REG_ERANGE},
    {"[a-[:alpha:]]", 0, REG_ERANGE},
    {"\\(a", 0, REG_EPAREN},
    {"a\\)", 0, REG_EPAREN},
    {"(a", E, REG_EPAREN},
    {"((a)", E, REG_EPAREN},
    {"a\\{1", 0, REG_EBRACE},
    {"a{1,2", E, REG_EBRACE},
    {"a\\{2,1\\}", 0, REG_BADBR},
    {"a{2,1}", E, REG_BADBR},
    {"a{1,x}", E, REG_BADBR},
    {"a\\{1a\\}", 0, REG_BADBR},
    {"a{32768}", E, REG_BADBR},
    {"\\1", 0, REG_ESUBREG},
    {"\\(a\\)\\2", 0, REG_ESUBREG},
    {"\\(a\\1\\)", 0, REG_ESUBREG},
    {"*a", E, REG_BADRPT},
    {"a|*b", E, REG_BADRPT},
    {"(+a)", E, REG_BADRPT},
    {"{1}a", E, REG_BADRPT},
    {"\\{1\\}a", 0, REG_BADRPT},
};

}  // namespace match_cases

#endif
