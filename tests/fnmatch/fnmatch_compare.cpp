// Randomised comparison of the library's fnmatch with the host C
// library's over generated patterns (stars, question marks, brackets with
// ranges, classes and negation, escapes, slashes and periods) and names,
// under every combination of FNM_NOESCAPE, FNM_PATHNAME, FNM_PERIOD,
// FNM_LEADING_DIR and FNM_CASEFOLD.  Equivalence classes of letters under
// FNM_CASEFOLD, which the host does not fold, are not generated.
//
//   fnmatch_compare HOSTKERNEL GUEST [CASES [SEED]]
#include <fnmatch.h>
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

// Bit i of a case's flags stands for FLAGS[i]; fnmatch_guest has the same list.
constexpr int FLAGS[] = {FNM_NOESCAPE, FNM_PATHNAME, FNM_PERIOD, FNM_LEADING_DIR, FNM_CASEFOLD};

struct test_case {
    long bits;
    std::string pattern;
    std::string name;
};

class generator {
  public:
    explicit generator(uint64_t seed) : rng_(seed) {}

    test_case next()
    {
        test_case c;
        c.bits = pick(0, 31);
        static const char *const PIECES[] = {
            "a", "b", "A", ".", "/", "*", "*", "?", "[ab]", "[!a]", "[^.]", "[a-c]", "[]a]",
            "[[:alpha:]]", "[[:digit:]]", "[/]", "[.]", "\\*", "\\a", "\\", "[", "**", "a/", "/.",
            "[[.a.]]", "[[=b=]]", "[\\]]", "[a-]"};
        long n = pick(0, 6);
        bool casefold = (c.bits & 16) != 0;
        for (long i = 0; i < n; ++i) {
            std::string piece = PIECES[pick(0, sizeof PIECES / sizeof PIECES[0] - 1)];
            if (!(casefold && piece == "[[=b=]]"))
                c.pattern += piece;
        }
        static const char LETTERS[] = "aabB./1]*\\";
        long m = pick(0, 9);
        for (long i = 0; i < m; ++i)
            c.name += LETTERS[pick(0, sizeof LETTERS - 2)];
        return c;
    }

  private:
    long pick(long low, long high) { return std::uniform_int_distribution<long>(low, high)(rng_); }
    std::mt19937_64 rng_;
};

int host_flags(long bits)
{
    int flags = 0;
    for (int i = 0; i < 5; ++i)
        if (bits & (1L << i))
            flags |= FLAGS[i];
    return flags;
}

// The host misses some matches under FNM_PERIOD (glibc refuses "*?[!a]"
// for "x.").  A name without a period at the start of it (or, with
// FNM_PATHNAME, of a component) cannot be refused for FNM_PERIOD, so when
// the host matches it without the flag, that is the answer.
bool known_host_period_fault(const test_case &c, const std::string &got)
{
    int flags = host_flags(c.bits);
    if (!(flags & FNM_PERIOD) || got != "0")
        return false;
    const std::string &n = c.name;
    bool leading = !n.empty() && n[0] == '.';
    if (flags & FNM_PATHNAME)
        leading = leading || n.find("/.") != std::string::npos;
    return !leading && fnmatch(c.pattern.c_str(), n.c_str(), flags & ~FNM_PERIOD) == 0;
}

}  // namespace

int main(int argc, char **argv)
{
    host_compare::options o;
    if (!host_compare::read_options(argc, argv, "CASES", 20000, 20261222, &o))
        return 2;
    generator gen(o.seed);
    std::vector<test_case> cases;
    std::string input;
    for (long i = 0; i < o.count; ++i) {
        cases.push_back(gen.next());
        const test_case &c = cases.back();
        input += std::to_string(c.bits) + "\t" + hex(c.pattern) + "\t" + hex(c.name) + "\n";
    }
    host_compare::guest_run run;
    if (!host_compare::run_guest(o.hostkernel, o.guest, input, "fnmatch_compare", &run))
        return 2;
    host_compare::tally t;
    host_compare::compare_answers(
        run.output, cases.size(),
        [&](size_t i) {
            const test_case &c = cases[i];
            return fnmatch(c.pattern.c_str(), c.name.c_str(), host_flags(c.bits)) == 0 ? "0" : "1";
        },
        [&](size_t i, const std::string &got, const std::string &) {
            return known_host_period_fault(cases[i], got);
        },
        [&](size_t i, const std::string &got, const std::string &want) {
            const test_case &c = cases[i];
            printf("MISMATCH flags %ld pattern \"%s\" name \"%s\"\n  library: %s\n  host:    %s\n", c.bits,
                   printable(c.pattern).c_str(), printable(c.name).c_str(), got.c_str(), want.c_str());
        },
        &t);
    printf("%ld cases where the host is known to miss a match under FNM_PERIOD\n", t.known);
    return host_compare::comparison_result(t.compared, o.count, t.mismatches, run);
}
