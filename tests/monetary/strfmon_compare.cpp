// Randomised comparison of the library's strfmon with the host C
// library's in the C locale: formats of random flags (fill, ^, !, + or (,
// -), widths, left and right precisions, i or n, now and then a malformed
// one), amounts of every size with halfway cases for the rounding, and
// buffers from far too small to ample.  The answer is the result and the
// text, or the errno of a failure.  A failure with a small buffer is
// compared without its errno: the host gives none for a buffer too small
// (POSIX says E2BIG), and a malformed directive that also overflows may
// be reported either way.  A negative zero is not generated: the host
// prints it with its sign, a matter POSIX leaves open.
//
//   strfmon_compare HOSTKERNEL GUEST [CASES [SEED]]
#include <errno.h>
#include <locale.h>
#include <math.h>
#include <monetary.h>
#include <stdio.h>
#include <string.h>

#include <random>
#include <string>
#include <vector>

#include "tests/harness/host_compare.h"

namespace {

using host_compare::hex;

struct test_case {
    std::string format;
    long size;
    double value;
};

std::string host_answer(const test_case &c)
{
    char out[512];
    errno = 0;
    ssize_t n = strfmon(out, static_cast<size_t>(c.size), c.format.c_str(), c.value);
    if (n < 0)
        return c.size < 256 ? "-1" : "-1 " + std::to_string(errno);
    return std::to_string(n) + " [" + std::string(out, static_cast<size_t>(n)) + "]";
}

class generator {
  public:
    explicit generator(uint64_t seed) : rng_(seed) {}

    test_case next()
    {
        test_case c;
        static const char *const LITERALS[] = {"", "", "a", "%%", " ", "$"};
        c.format = LITERALS[pick(0, 5)];
        c.format += "%";
        static const char *const FLAGS[] = {"=*", "=0", "==", "^", "!", "+", "(", "-"};
        long flags = pick(0, 3);
        for (long i = 0; i < flags; ++i)
            c.format += FLAGS[pick(0, 7)];
        if (pick(0, 1))
            c.format += std::to_string(pick(0, 25));
        if (pick(0, 1))
            c.format += "#" + std::to_string(pick(0, 12));
        if (pick(0, 1))
            c.format += "." + std::to_string(pick(0, 8));
        static const char *const ENDS[] = {"i", "n", "n", "i|", "n x", "#n", ".n", "e", "%"};
        c.format += ENDS[pick(0, pick(0, 5) == 0 ? 8 : 3)];
        c.size = pick(0, 3) == 0 ? pick(1, 16) : 256;
        c.value = amount();
        return c;
    }

  private:
    long pick(long low, long high) { return std::uniform_int_distribution<long>(low, high)(rng_); }

    double amount()
    {
        double v;
        switch (pick(0, 3)) {
        case 0: v = static_cast<double>(pick(0, 100000)) / 100.0; break;
        case 1: v = (static_cast<double>(pick(0, 100000)) + 0.5) / pow(10.0, static_cast<double>(pick(0, 4))); break;
        case 2: v = ldexp(static_cast<double>(pick(1, 1L << 52)), static_cast<int>(pick(-60, 40))); break;
        default: v = static_cast<double>(pick(0, 1000)); break;
        }
        if (v == 0)
            return 0.0;
        return pick(0, 1) ? -v : v;
    }

    std::mt19937_64 rng_;
};

}  // namespace

int main(int argc, char **argv)
{
    host_compare::options o;
    if (!host_compare::read_options(argc, argv, "CASES", 100000, 0x5f30ULL, &o))
        return 2;
    setlocale(LC_ALL, "C");
    generator g(o.seed);
    std::vector<test_case> cases;
    std::vector<std::string> wanted;
    std::string input;
    for (long i = 0; i < o.count; ++i) {
        test_case c = g.next();
        cases.push_back(c);
        wanted.push_back(host_answer(c));
        char bits[24];
        snprintf(bits, sizeof bits, "%016llx", static_cast<unsigned long long>(__builtin_bit_cast(uint64_t, c.value)));
        input += hex(c.format) + "\t" + std::to_string(c.size) + "\t" + bits + "\n";
    }
    host_compare::guest_run run;
    if (!host_compare::run_guest(o.hostkernel, o.guest, input, "strfmon_compare", &run))
        return 1;
    host_compare::tally t;
    host_compare::compare_answers(
        run.output, cases.size(), [&](size_t i) -> const std::string & { return wanted[i]; },
        [](size_t, const std::string &, const std::string &) { return false; },
        [&](size_t i, const std::string &got, const std::string &want) {
            printf("MISMATCH format \"%s\" size %ld value %.17g: got \"%s\", host \"%s\"\n", cases[i].format.c_str(),
                   cases[i].size, cases[i].value, got.c_str(), want.c_str());
        },
        &t);
    printf("strfmon_compare: %ld cases, %ld compared, %ld mismatches (seed %#llx)\n", o.count, t.compared,
           t.mismatches, static_cast<unsigned long long>(o.seed));
    return host_compare::guest_succeeded(run) && t.compared == o.count && t.mismatches == 0 ? 0 : 1;
}
