// Randomised comparison of the library's regexec with the host C
// library's: whether a subject matches and where the whole match lies, for
// generated basic and extended patterns over a small alphabet (literals,
// '.', bracket expressions with ranges, classes and negation, groups,
// alternation, every repetition operator, intervals and anchors) with and
// without REG_ICASE, REG_NEWLINE, REG_NOTBOL and REG_NOTEOL.  Only
// patterns the host compiles are sent; syntax the two libraries may read
// differently (back-references, empty alternatives, stacked repetitions
// in basic syntax) is not generated.  A third of the patterns are
// compiled and matched in the C.UTF-8 locale (flag U), with characters of
// two, three and four bytes among the literals, bracket elements and
// subjects.  Bytes that make no character are left to regex_utf8_test:
// the host has its own reading of them.
//
//   regex_compare HOSTKERNEL GUEST [PATTERNS [SEED]]
#include <locale.h>
#include <regex.h>
#include <stdio.h>
#include <stdlib.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/harness/host_compare.h"

namespace {

using host_compare::hex;
using host_compare::printable;

constexpr int SUBJECTS = 12;
// Each guest run compiles at most this many patterns, since the arena
// gives nothing back.
constexpr long PATTERNS_PER_RUN = 60;
// Longer patterns with nested intervals can take much of the arena.
constexpr size_t PATTERN_MAX = 60;

struct test_case {
    std::string flags;
    bool extended;
    std::string pattern;
    int cflags;
    int eflags;
    std::vector<std::string> subjects;
};

class generator {
  public:
    explicit generator(uint64_t seed) : rng_(seed) {}

    test_case next()
    {
        for (;;) {
            test_case c;
            c.extended = pick(0, 1) == 1;
            c.cflags = c.extended ? REG_EXTENDED : 0;
            c.eflags = 0;
            c.flags = c.extended ? "E" : "";
            if (pick(0, 4) == 0) {
                c.flags += "I";
                c.cflags |= REG_ICASE;
            }
            bool newline = pick(0, 3) == 0;
            if (newline) {
                c.flags += "N";
                c.cflags |= REG_NEWLINE;
            }
            if (pick(0, 5) == 0) {
                c.flags += "B";
                c.eflags |= REG_NOTBOL;
            }
            if (pick(0, 5) == 0) {
                c.flags += "L";
                c.eflags |= REG_NOTEOL;
            }
            wide_ = pick(0, 2) == 0;
            if (wide_)
                c.flags += "U";
            setlocale(LC_CTYPE, wide_ ? "C.UTF-8" : "C");
            extended_ = c.extended;
            c.pattern = (pick(0, 4) == 0 ? "^" : "") + alternation(0) + (pick(0, 4) == 0 ? "$" : "");
            regex_t re;
            if (c.pattern.size() > PATTERN_MAX || regcomp(&re, c.pattern.c_str(), c.cflags) != 0)
                continue;
            regfree(&re);
            for (int i = 0; i < SUBJECTS; ++i)
                c.subjects.push_back(subject(newline));
            return c;
        }
    }

  private:
    long pick(long low, long high) { return std::uniform_int_distribution<long>(low, high)(rng_); }

    std::string open() { return extended_ ? "(" : "\\("; }
    std::string close() { return extended_ ? ")" : "\\)"; }
    std::string bar() { return extended_ ? "|" : "\\|"; }

    std::string bracket()
    {
        // é É ж Ж € 𝄞
        static const char *const WIDE_SETS[] = {
            "[\xC3\xA9b]", "[^\xC3\xA9]", "[\xC3\xA0-\xC3\xBF]", "[^a-\xD0\xB6]", "[[:alpha:]]",
            "[^[:lower:]]", "[[:upper:]\xE2\x82\xAC]", "[[:punct:]]", "[\xE2\x82\xAC-\xF0\x9D\x84\x9E]",
            "[[.\xC3\xA9.]a]", "[^[:alpha:]]", "[\xD0\x96" "a]"};
        if (wide_)
            return WIDE_SETS[pick(0, sizeof WIDE_SETS / sizeof WIDE_SETS[0] - 1)];
        static const char *const SETS[] = {"[ab]", "[^a]", "[a-c]", "[^b-c]", "[]a]", "[a-]",
                                           "[[:alpha:]]", "[^[:lower:]]", "[[:upper:]b]",
                                           "[[.a.]c]", "[[=b=]]", "[A-Z]"};
        return SETS[pick(0, sizeof SETS / sizeof SETS[0] - 1)];
    }

    std::string atom(int depth)
    {
        long k = pick(0, depth < 3 ? 9 : 6);
        if (k <= 3 && wide_) {
            static const char *const WIDE_LITERALS[] = {"a", "b", "\xC3\xA9", "\xC3\x89", "\xD0\xB6",
                                                        "\xE2\x82\xAC", "\xF0\x9D\x84\x9E"};
            return WIDE_LITERALS[pick(0, sizeof WIDE_LITERALS / sizeof WIDE_LITERALS[0] - 1)];
        }
        if (k <= 3)
            return std::string(1, "abcA"[pick(0, 3)]);
        if (k == 4)
            return ".";
        if (k <= 6)
            return bracket();
        return open() + alternation(depth + 1) + close();
    }

    std::string repeat()
    {
        long k = pick(0, 9);
        if (k <= 3)
            return "";
        if (k <= 5)
            return "*";
        if (k == 6)
            return extended_ ? "+" : "\\+";
        if (k == 7)
            return extended_ ? "?" : "\\?";
        long low = pick(0, 2);
        std::string body = std::to_string(low);
        long form = pick(0, 2);
        if (form == 1)
            body += ",";
        else if (form == 2)
            body += "," + std::to_string(low + pick(0, 2));
        return extended_ ? "{" + body + "}" : "\\{" + body + "\\}";
    }

    std::string branch(int depth)
    {
        std::string s;
        long pieces = pick(1, 4);
        for (long i = 0; i < pieces; ++i) {
            s += atom(depth) + repeat();
            // Stacked operators in extended syntax only.
            if (extended_ && pick(0, 9) == 0)
                s += "*";
        }
        return s;
    }

    std::string alternation(int depth)
    {
        std::string s = branch(depth);
        while (pick(0, 3) == 0)
            s += bar() + branch(depth);
        return s;
    }

    std::string subject(bool newline)
    {
        static const char LETTERS[] = "aabbcAB";
        std::string s;
        long n = pick(0, 12);
        static const char *const WIDE_LETTERS[] = {"a", "b", "\xC3\xA9", "\xC3\x89", "\xD0\xB6",
                                                   "\xD0\x96", "\xE2\x82\xAC", "\xF0\x9D\x84\x9E", "!"};
        for (long i = 0; i < n; ++i) {
            if (newline && pick(0, 6) == 0)
                s += '\n';
            else if (wide_)
                s += WIDE_LETTERS[pick(0, sizeof WIDE_LETTERS / sizeof WIDE_LETTERS[0] - 1)];
            else
                s += LETTERS[pick(0, sizeof LETTERS - 2)];
        }
        return s;
    }

    std::mt19937_64 rng_;
    bool extended_ = false;
    bool wide_ = false;
};

std::string host_answer(const test_case &c)
{
    setlocale(LC_CTYPE, c.flags.find('U') != std::string::npos ? "C.UTF-8" : "C");
    regex_t re;
    int rc = regcomp(&re, c.pattern.c_str(), c.cflags);
    if (rc != 0)
        return "C" + std::to_string(rc);
    std::string out;
    for (size_t i = 0; i < c.subjects.size(); ++i) {
        if (i > 0)
            out += "\t";
        regmatch_t m = {-1, -1};
        rc = regexec(&re, c.subjects[i].c_str(), 1, &m, c.eflags);
        out += rc == 0 ? "0:" + std::to_string(m.rm_so) + ":" + std::to_string(m.rm_eo) : "1";
    }
    regfree(&re);
    return out;
}

}  // namespace

int main(int argc, char **argv)
{
    host_compare::options o;
    if (!host_compare::read_options(argc, argv, "PATTERNS", 1500, 20261222, &o))
        return 2;

    generator gen(o.seed);
    host_compare::tally t;
    host_compare::guest_run run = {"", 0};
    for (long done = 0; done < o.count;) {
        long batch = o.count - done < PATTERNS_PER_RUN ? o.count - done : PATTERNS_PER_RUN;
        std::vector<test_case> cases;
        std::string input;
        for (long i = 0; i < batch; ++i) {
            cases.push_back(gen.next());
            const test_case &c = cases.back();
            input += c.flags + "\t" + hex(c.pattern);
            for (const std::string &s : c.subjects)
                input += "\t" + hex(s);
            input += "\n";
        }
        if (!host_compare::run_guest(o.hostkernel, o.guest, input, "regex_compare", &run))
            return 2;
        host_compare::compare_answers(
            run.output, cases.size(), [&](size_t i) { return host_answer(cases[i]); },
            [&](size_t i, const std::string &got, const std::string &) {
                // A class's characters take some 1,300 instructions in
                // the UTF-8 locale, so a few classes in intervals can pass
                // the program's limit.
                return cases[i].flags.find('U') != std::string::npos && got == "C" + std::to_string(REG_ESPACE);
            },
            [&](size_t i, const std::string &got, const std::string &want) {
                printf("MISMATCH flags \"%s\" pattern \"%s\"\n  library: %s\n  host:    %s\n",
                       cases[i].flags.c_str(), printable(cases[i].pattern).c_str(), got.c_str(), want.c_str());
            },
            &t);
        done += batch;
        if (!host_compare::guest_succeeded(run))
            break;
    }
    printf("%ld patterns in the UTF-8 locale over the size limit\n", t.known);
    return host_compare::comparison_result(t.compared, o.count, t.mismatches, run);
}
