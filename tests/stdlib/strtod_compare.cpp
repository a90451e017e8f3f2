// Randomised comparison of the library's strtof, strtod and strtold with
// the host C library's: the result's bits, the end pointer's offset and
// errno, on random decimal and hexadecimal texts around the edges of each
// format's range, values exactly halfway between two neighbours (and a
// hair either side of them), long digit strings and texts with junk.
//
//   strtod_compare HOSTKERNEL GUEST [CASES [SEED]]
#include <errno.h>
#include <fenv.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/harness/host_compare.h"

namespace {

using host_compare::hex;
using host_compare::printable;

// The guest reads lines of at most 4096 bytes, texts in hexadecimal.
constexpr size_t TEXT_MAX = 2000;

struct format_info {
    char kind;
    int mantissa_bits;
    int min_exponent;  // of the lowest bit of the smallest subnormal
    int max_exponent;  // of the leading bit of the largest finite value
    // Halfway cases stay within these binary exponents so their exact
    // decimal text fits a line.
    int low_halfway;
    int high_halfway;
};

constexpr format_info FORMATS[] = {
    {'f', 24, -149, 127, -149, 127},
    {'d', 53, -1074, 1023, -1074, 1023},
    {'l', 64, -16445, 16383, -2600, 5900},
};

// The exact decimal digits and power of ten of m * 2^e.
struct decimal_value {
    std::string digits;
    long exponent;
};

decimal_value exact_decimal(unsigned __int128 m, int e)
{
    std::vector<uint32_t> limbs;  // base 10^9, lowest first
    for (; m != 0; m /= 1000000000)
        limbs.push_back(static_cast<uint32_t>(m % 1000000000));
    auto multiply = [&limbs](uint32_t factor) {
        uint64_t carry = 0;
        for (uint32_t &limb : limbs) {
            uint64_t v = uint64_t(limb) * factor + carry;
            limb = static_cast<uint32_t>(v % 1000000000);
            carry = v / 1000000000;
        }
        for (; carry != 0; carry /= 1000000000)
            limbs.push_back(static_cast<uint32_t>(carry % 1000000000));
    };
    decimal_value out = {"", 0};
    if (e >= 0) {
        for (; e >= 29; e -= 29)
            multiply(uint32_t(1) << 29);
        multiply(uint32_t(1) << e);
    } else {
        out.exponent = e;
        for (int k = -e; k > 0; k -= 13) {
            uint32_t factor = 1;
            for (int i = 0; i < (k < 13 ? k : 13); ++i)
                factor *= 5;
            multiply(factor);
        }
    }
    char chunk[16];
    for (size_t i = limbs.size(); i-- > 0;) {
        snprintf(chunk, sizeof chunk, i + 1 == limbs.size() ? "%u" : "%09u", limbs[i]);
        out.digits += chunk;
    }
    return out;
}

// digits - 1, for digits above zero.
std::string decrement(std::string digits)
{
    size_t i = digits.size();
    while (i-- > 0) {
        if (digits[i] != '0') {
            --digits[i];
            break;
        }
        digits[i] = '9';
    }
    return digits;
}

struct test_case {
    char kind;
    std::string text;
    bool exact_in_long_double;  // a hex text strtold converts without loss
};

class generator {
  public:
    explicit generator(uint64_t seed) : rng_(seed) {}

    test_case next()
    {
        for (;;) {
            const format_info &f = FORMATS[pick(0, 2)];
            test_case c = {f.kind, "", false};
            int kind = pick(0, 9);
            if (kind < 3)
                c.text = random_decimal(f);
            else if (kind < 6)
                c.text = halfway(f);
            else if (kind < 8)
                c.text = random_hex(f, &c.exact_in_long_double);
            else
                c.text = junk();
            if (c.text.size() <= TEXT_MAX)
                return c;
        }
    }

  private:
    long pick(long low, long high) { return std::uniform_int_distribution<long>(low, high)(rng_); }

    std::string digit_string(long n)
    {
        std::string s;
        for (long i = 0; i < n; ++i)
            s += static_cast<char>('0' + pick(0, 9));
        return s;
    }

    std::string sign()
    {
        long k = pick(0, 5);
        return k == 0 ? "-" : k == 1 ? "+" : "";
    }

    std::string exponent_text(char letter, long value)
    {
        std::string s(1, pick(0, 1) == 0 ? letter : static_cast<char>(letter - 'a' + 'A'));
        if (value < 0)
            s += "-";
        else if (pick(0, 2) == 0)
            s += "+";
        if (pick(0, 5) == 0)
            s += "00";
        return s + std::to_string(value < 0 ? -value : value);
    }

    // Digits, a point somewhere (or none) and an exponent, so that the
    // value lands near the top, the bottom or the middle of the range.
    std::string random_decimal(const format_info &f)
    {
        long count = pick(0, 9) == 0 ? pick(700, 1900) : pick(0, 3) == 0 ? pick(18, 60) : pick(1, 20);
        std::string digits = digit_string(count);
        long point = pick(0, 3) == 0 ? count : pick(0, count);
        long max10 = f.max_exponent * 30103L / 100000;
        long min10 = f.min_exponent * 30103L / 100000;
        long target;  // power of ten of the leading digit
        switch (pick(0, 3)) {
        case 0: target = max10 + pick(-3, 2); break;
        case 1: target = min10 + pick(-3, 3); break;
        case 2: target = min10 + 20 + pick(-5, 5); break;  // near the smallest normal
        default: target = pick(min10, max10); break;
        }
        long exponent = target - point + 1;
        std::string text = sign() + digits.substr(0, point);
        if (point < count || pick(0, 4) == 0)
            text += "." + digits.substr(point);
        if (pick(0, 7) == 0)
            text = "0000" + text;
        return text + exponent_text('e', exponent);
    }

    // A value exactly halfway between two neighbours of the format, or a
    // hair above or below it.
    std::string halfway(const format_info &f)
    {
        int low = f.low_halfway > f.min_exponent ? f.low_halfway : f.min_exponent;
        int e = static_cast<int>(pick(low, f.high_halfway - f.mantissa_bits + 1));
        unsigned __int128 m;
        if (e == f.min_exponent && pick(0, 1) == 0)
            m = static_cast<unsigned __int128>(pick(0, 1000));  // subnormal, or zero
        else
            m = (static_cast<unsigned __int128>(1) << (f.mantissa_bits - 1)) |
                (std::uniform_int_distribution<uint64_t>()(rng_) &
                 ((uint64_t(1) << (f.mantissa_bits - 1)) - 1));
        if (pick(0, 6) == 0)
            m = (static_cast<unsigned __int128>(1) << f.mantissa_bits) - 1;  // rounds up to the next power
        decimal_value v = exact_decimal(2 * m + 1, e - 1);
        switch (pick(0, 3)) {
        case 0: v.digits += "000000000001"; v.exponent -= 12; break;
        case 1: v.digits = decrement(v.digits) + "99999999"; v.exponent -= 8; break;
        default: break;
        }
        long length = static_cast<long>(v.digits.size());
        long point = pick(0, 1) == 0 ? 1 : length;
        std::string text = sign() + v.digits.substr(0, point);
        if (point < length)
            text += "." + v.digits.substr(point);
        return text + exponent_text('e', v.exponent + length - point);
    }

    // At most 16 hex digits fit a long double's mantissa exactly.
    std::string random_hex(const format_info &f, bool *exact_in_long_double)
    {
        long count = pick(0, 5) == 0 ? pick(17, 40) : pick(1, 17);
        *exact_in_long_double = count <= 16;
        std::string digits;
        for (long i = 0; i < count; ++i)
            digits += "0123456789abcdefABCDEF"[pick(0, 21)];
        long point = pick(0, 2) == 0 ? count : pick(0, count);
        long target;
        switch (pick(0, 2)) {
        case 0: target = f.max_exponent + pick(-4, 2); break;
        case 1: target = f.min_exponent + pick(-4, f.mantissa_bits + 4); break;
        default: target = pick(f.min_exponent, f.max_exponent); break;
        }
        std::string text = sign() + (pick(0, 1) == 0 ? "0x" : "0X") + digits.substr(0, point);
        if (point < count || pick(0, 4) == 0)
            text += "." + digits.substr(point);
        if (pick(0, 9) == 0)
            return text;  // no binary exponent
        return text + exponent_text('p', target - 4 * point);
    }

    // Pieces of the grammar in random order, with white space, junk and
    // the special words.
    std::string junk()
    {
        static const char *const pieces[] = {
            " ", "\t", "\n", "\v", "\f", "\r", "+", "-", "0", "1", "9", "00", "12345", ".",
            "e", "E", "e+", "e-", "p", "P", "p-", "x", "0x", "0X", "a", "f", "g", "z", "_",
            "inf", "INF", "infinity", "InFiNiTy", "infin", "nan", "NaN", "nan(", ")", "(",
            "nan()", "nan(12)", "nan(0x1f)", "nan(abc_9)", "nan(08)", "nan(0x)", "nan(-1)",
            "1e5", "1e-5", "0x1p3", "0x.8", "\x80", "\xff", "999999999999999999999"};
        constexpr long COUNT = sizeof pieces / sizeof pieces[0];
        std::string s;
        long n = pick(1, 6);
        for (long i = 0; i < n; ++i)
            s += pieces[pick(0, COUNT - 1)];
        return s;
    }

    std::mt19937_64 rng_;
};

// Two places where the host's errno is known to be wrong, and the
// library's right, while bits and end agree: glibc's strtold misses the
// range error of an inexact subnormal result from a hexadecimal text
// whose lost bits all lie below the rounding bit, and its NaN payload
// conversion leaks the ERANGE of a payload too large for 64 bits.
bool known_host_errno_fault(char kind, const std::string &text, const std::string &got,
                            const std::string &want)
{
    size_t tab = got.rfind('\t');
    if (tab == std::string::npos || got.compare(0, tab, want, 0, tab) != 0 || tab != want.rfind('\t'))
        return false;
    std::string got_errno = got.substr(tab + 1);
    std::string want_errno = want.substr(tab + 1);
    bool hex_text = text.find("0x") != std::string::npos || text.find("0X") != std::string::npos;
    // Exponent field zero: the top byte without its sign bit and the next.
    bool subnormal = kind == 'l' && got.size() >= 20 && (got.substr(16, 2) == "00") &&
                     (got.substr(18, 2) == "00" || got.substr(18, 2) == "80");
    if (hex_text && subnormal && got_errno == "34" && want_errno == "0")
        return true;
    bool nan_text = text.find("nan(") != std::string::npos || text.find("NaN(") != std::string::npos;
    return nan_text && got_errno == "0" && want_errno == "34";
}

// The host's answer, in the guest's format.  For a hex text that a long
// double holds exactly, the processor's own conversion of that long
// double gives the float or double (x86 detects tininess after rounding,
// as the library does), since glibc's strtod and strtof round some
// subnormal hex texts wrongly and miss some of their range errors.
std::string expected_answer(const test_case &c)
{
    const char kind = c.kind;
    const std::string &text = c.text;
    char *end = nullptr;
    std::string bytes;
    errno = 0;
    if (kind != 'l' && c.exact_in_long_double) {
        volatile long double exact = strtold(text.c_str(), &end);
        feclearexcept(FE_ALL_EXCEPT);
        if (kind == 'f') {
            volatile float v = static_cast<float>(exact);
            float copy = v;
            bytes.assign(reinterpret_cast<const char *>(&copy), sizeof copy);
        } else {
            volatile double v = static_cast<double>(exact);
            double copy = v;
            bytes.assign(reinterpret_cast<const char *>(&copy), sizeof copy);
        }
        errno = fetestexcept(FE_UNDERFLOW | FE_OVERFLOW) != 0 ? ERANGE : 0;
    } else if (kind == 'f') {
        float v = strtof(text.c_str(), &end);
        bytes.assign(reinterpret_cast<const char *>(&v), sizeof v);
    } else if (kind == 'd') {
        double v = strtod(text.c_str(), &end);
        bytes.assign(reinterpret_cast<const char *>(&v), sizeof v);
    } else {
        long double v = strtold(text.c_str(), &end);
        bytes.assign(reinterpret_cast<const char *>(&v), 10);
    }
    int error = errno;
    return hex(bytes) + "\t" + std::to_string(end - text.c_str()) + "\t" + std::to_string(error);
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: %s HOSTKERNEL GUEST [CASES [SEED]]\n", argv[0]);
        return 2;
    }
    long count = argc > 3 ? atol(argv[3]) : 20000;
    uint64_t seed = argc > 4 ? strtoull(argv[4], nullptr, 0) : 20240917;

    generator gen(seed);
    std::vector<test_case> cases;
    std::string input;
    for (long i = 0; i < count; ++i) {
        cases.push_back(gen.next());
        input += std::string(1, cases.back().kind) + "\t" + hex(cases.back().text) + "\n";
    }

    host_compare::guest_run run;
    if (!host_compare::run_guest(argv[1], argv[2], input, "strtod_compare", &run))
        return 2;

    long compared = 0;
    long mismatches = 0;
    long host_faults = 0;
    size_t pos = 0;
    std::string got;
    for (const auto &c : cases) {
        if (!host_compare::next_line(run.output, &pos, &got))
            break;
        std::string want = expected_answer(c);
        ++compared;
        if (got != want && known_host_errno_fault(c.kind, c.text, got, want)) {
            ++host_faults;
            continue;
        }
        if (got != want && ++mismatches <= 20) {
            std::string shown = printable(c.text);
            if (shown.size() > 300)
                shown = shown.substr(0, 150) + "..." + shown.substr(shown.size() - 150);
            printf("MISMATCH strto%c \"%s\"\n  library: %s\n  host:    %s\n", c.kind, shown.c_str(),
                   got.c_str(), want.c_str());
        }
    }
    printf("%ld cases where only the host's errno is known to be wrong\n", host_faults);
    return host_compare::comparison_result(compared, count, mismatches, run);
}
