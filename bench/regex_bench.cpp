// This library's regexec against the host C library's on 10,000-byte
// subjects: patterns whose backtracking search would take exponential time
// ((a|aa)*c, (x+x+)+y, (a*)*b, (a|a?)+c) without a match and with one that
// ends at the last byte, a match over the whole subject with a
// subexpression reported, an ordinary search for a word in text, and
// matches at the last byte with their subexpressions reported.
// Each pair "regexec_X/os" and "regexec_X/host" is reported as a ratio.
#include <benchmark/benchmark.h>
#include <regex.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>

// The library's own declarations, with its symbols' prefix; the layout of
// its regex_t and regmatch_t and its flag values, copied from its
// <regex.h> (which cannot be included beside the host's).
struct os_regex_t {
    size_t re_nsub;
    void *program;
};
struct os_regmatch_t {
    long rm_so;
    long rm_eo;
};
constexpr int OS_REG_EXTENDED = 1;
extern "C" int os_regcomp(os_regex_t *preg, const char *pattern, int cflags);
extern "C" int os_regexec(const os_regex_t *preg, const char *string, size_t nmatch,
                          os_regmatch_t pmatch[], int eflags);

namespace {

constexpr size_t LENGTH = 10000;

struct workload {
    const char *pattern;
    std::string subject;
    size_t nmatch;
    int expected;  // 0 or 1 (no match)
};

std::string filled(char c, const char *tail) { return std::string(LENGTH - std::string(tail).size(), c) + tail; }

// Words of lowercase text with the sought word at the very end.
std::string text_with_word_at_end()
{
    std::string s;
    unsigned x = 2463534242u;
    while (s.size() < LENGTH - 16) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        s += static_cast<char>(x % 7 == 0 ? ' ' : 'a' + x % 26);
    }
    s += " needle";
    return s;
}

const workload WORKLOADS[] = {
    {"(a|aa)*c", filled('a', ""), 1, 1},
    {"(x+x+)+y", filled('x', ""), 1, 1},
    {"(a*)*b", filled('a', ""), 1, 1},
    {"(a|a?)+c", filled('a', ""), 1, 1},
    {"(a|aa)*$", filled('a', ""), 2, 0},
    {"ne+dle", text_with_word_at_end(), 1, 0},
    {"(a|aa)*c", filled('a', "c"), 1, 0},
    {"(x+x+)+y", filled('x', "y"), 1, 0},
    {"(a*)*b", filled('a', "b"), 1, 0},
    {"(a*)*b", filled('a', "b"), 2, 0},
    {"(x+x+)+y", filled('x', "y"), 2, 0},
    {"([a-z]+) (ne+dle)", text_with_word_at_end(), 3, 0},
};

// Times one library's regexec on workload w with re compiled from its
// pattern; Regex and Match are that library's regex_t and regmatch_t.
template <typename Regex, typename Match>
void time_regexec(benchmark::State &state, const workload &w, const Regex &re,
                  int (*exec)(const Regex *, const char *, size_t, Match *, int))
{
    Match m[3];
    for (auto _ : state) {
        int rc = exec(&re, w.subject.c_str(), w.nmatch, m, 0);
        if ((rc != 0) != (w.expected != 0)) {
            state.SkipWithError("unexpected result");
            return;
        }
        benchmark::DoNotOptimize(m[0]);
    }
}

void regexec_os(benchmark::State &state, int which)
{
    const workload &w = WORKLOADS[which];
    os_regex_t re;
    if (os_regcomp(&re, w.pattern, OS_REG_EXTENDED) != 0) {
        state.SkipWithError("regcomp failed");
        return;
    }
    time_regexec(state, w, re, os_regexec);
}

void regexec_host(benchmark::State &state, int which)
{
    const workload &w = WORKLOADS[which];
    regex_t re;
    if (regcomp(&re, w.pattern, REG_EXTENDED) != 0) {
        state.SkipWithError("regcomp failed");
        return;
    }
    time_regexec(state, w, re, regexec);
    regfree(&re);
}

#define REGEX_PAIR(name, index)                                                        \
    BENCHMARK_CAPTURE(regexec_os, name, index)->Name("regexec_" #name "/os");          \
    BENCHMARK_CAPTURE(regexec_host, name, index)->Name("regexec_" #name "/host")

REGEX_PAIR(alternation_star, 0);
REGEX_PAIR(nested_plus, 1);
REGEX_PAIR(nested_star, 2);
REGEX_PAIR(optional_plus, 3);
REGEX_PAIR(whole_with_group, 4);
REGEX_PAIR(word_search, 5);
REGEX_PAIR(alternation_star_match, 6);
REGEX_PAIR(nested_plus_match, 7);
REGEX_PAIR(nested_star_match, 8);
REGEX_PAIR(nested_star_group, 9);
REGEX_PAIR(nested_plus_group, 10);
REGEX_PAIR(words_group, 11);

}  // namespace
