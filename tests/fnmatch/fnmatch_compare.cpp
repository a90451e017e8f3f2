// Randomised comparison of the library's fnmatch with the host C
// library's over generated patterns (stars, question marks, brackets with
// ranges, classes and negation, escapes, slashes and periods) and names,
// under every combination of FNM_NOESCAPE, FNM_PATHNAME, FNM_PERIOD,
// FNM_LEADING_DIR and FNM_CASEFOLD.  Equivalence classes of letters under
// FNM_CASEFOLD, which the host does not fold, are not generated; nor are
// collating symbols beyond ASCII under FNM_CASEFOLD (the host does not fold
// them either), nor [:upper:] and [:lower:] under FNM_CASEFOLD (the host
// tests the class on the name's character folded to lower case, so that
// "[[:upper:]]" matches no letter at all; here a character matches when
// it or its other case is in the class, as for any other element).  Half
// the cases run in the C.UTF-8 locale (bit 5 of a case's flags), with
// characters of two, three and four bytes in the pieces and names.  Bytes
// that make no character are left to fnmatch_test: the host then matches
// the whole name byte by byte, where here such a byte is a character that
// only itself (or a star) matches.  Ranges beyond ASCII are left to
// fnmatch_test too: the host does not order them by code point.
//
//   fnmatch_compare HOSTKERNEL GUEST [CASES [SEED]]
#include <fnmatch.h>
#include <locale.h>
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
        // é É ж Ж € 𝄞, and brackets over them.
        static const char *const WIDE_PIECES[] = {
            "\xC3\xA9", "\xC3\x89", "\xD0\xB6", "\xE2\x82\xAC", "\xF0\x9D\x84\x9E", "?", "*",
            "[\xC3\xA9\xD0\xB6]", "[!\xC3\xA9]", "[[:alpha:]]",
            "[[:upper:]]", "[[:punct:]]", "[^[:lower:]]", "a",
            "[[.\xC3\xA9.]]", "\\\xC3\xA9", "[\\\xD0\xB6]"};
        static const char *const WIDE_LETTERS[] = {"a", "B", "/", ".", "\xC3\xA9", "\xC3\x89", "\xD0\xB6",
                                                   "\xD0\x96", "\xE2\x82\xAC", "\xF0\x9D\x84\x9E"};
        if (pick(0, 1) == 1)
            c.bits |= 32;
        bool wide = (c.bits & 32) != 0;
        long n = pick(0, 6);
        bool casefold = (c.bits & 16) != 0;
        for (long i = 0; i < n; ++i) {
            std::string piece = wide ? WIDE_PIECES[pick(0, sizeof WIDE_PIECES / sizeof WIDE_PIECES[0] - 1)]
                                     : PIECES[pick(0, sizeof PIECES / sizeof PIECES[0] - 1)];
            if (!(casefold && (piece == "[[=b=]]" || piece.find("[[.\xC3") == 0 ||
                               piece.find("per:]") != std::string::npos ||
                               piece.find("wer:]") != std::string::npos)))
                c.pattern += piece;
        }
        static const char LETTERS[] = "aabB./1]*\\";
        long m = pick(0, 9);
        for (long i = 0; i < m; ++i)
            c.name += wide ? WIDE_LETTERS[pick(0, sizeof WIDE_LETTERS / sizeof WIDE_LETTERS[0] - 1)]
                           : std::string(1, LETTERS[pick(0, sizeof LETTERS - 2)]);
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

// In its C.UTF-8 locale the host also takes a name that matches the
// pattern byte by byte ("??" matches the one character "\xD0\x96"), as
// it does in the C locale: a match the host finds only that way is known.
bool known_host_byte_match(const test_case &c, const std::string &got, const std::string &want)
{
    if (!(c.bits & 32) || got != "1" || want != "0")
        return false;
    setlocale(LC_CTYPE, "C");
    bool bytes = fnmatch(c.pattern.c_str(), c.name.c_str(), host_flags(c.bits)) == 0;
    setlocale(LC_CTYPE, "C.UTF-8");
    return bytes;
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
    long byte_matches = 0;
    host_compare::compare_answers(
        run.output, cases.size(),
        [&](size_t i) {
            const test_case &c = cases[i];
            setlocale(LC_CTYPE, (c.bits & 32) ? "C.UTF-8" : "C");
            return fnmatch(c.pattern.c_str(), c.name.c_str(), host_flags(c.bits)) == 0 ? "0" : "1";
        },
        [&](size_t i, const std::string &got, const std::string &want) {
            if (known_host_byte_match(cases[i], got, want)) {
                ++byte_matches;
                return true;
            }
            return known_host_period_fault(cases[i], got);
        },
        [&](size_t i, const std::string &got, const std::string &want) {
            const test_case &c = cases[i];
            printf("MISMATCH flags %ld pattern \"%s\" name \"%s\"\n  library: %s\n  host:    %s\n", c.bits,
                   printable(c.pattern).c_str(), printable(c.name).c_str(), got.c_str(), want.c_str());
        },
        &t);
    printf("%ld cases where the host is known to miss a match under FNM_PERIOD, %ld where it matches "
           "bytes in C.UTF-8\n",
           t.known - byte_matches, byte_matches);
    return host_compare::comparison_result(t.compared, o.count, t.mismatches, run);
}
