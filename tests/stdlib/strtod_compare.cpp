// Randomised comparison of the library's strtof, strtod and strtold with
// the host C library's: the result's bits, the end pointer's offset and
// errno, on random decimal and hexadecimal texts around the edges of each
// format's range, values exactly halfway between two neighbours (and a
// hair either side of them), long digit strings and texts with junk.
// Most cases are short texts (random values printed in decimal and hex at
// random precisions, printed near-halfway points), which keeps a million of
// them quick; a few in a hundred are the long and exact-halfway ones.
//
//   strtod_compare HOSTKERNEL GUEST [CASES [SEED]]
#include <errno.h>
#include <fenv.h>
#include <math.h>
#include <quadmath.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <cstdint>
#include <random>
#include <string>
#include <thread>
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
            if (pick(0, 99) < 3) {
                int kind = pick(0, 2);
                if (kind == 0)
                    c.text = random_decimal(f, true);
                else
                    c.text = halfway(f);
            } else {
                int kind = pick(0, 9);
                if (kind < 3)
                    c.text = printed_value(f, &c.exact_in_long_double);
                else if (kind < 5)
                    c.text = random_decimal(f, false);
                else if (kind < 7)
                    c.text = near_halfway(f);
                else if (kind < 9)
                    c.text = random_hex(f, &c.exact_in_long_double);
                else
                    c.text = junk();
            }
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
    std::string random_decimal(const format_info &f, bool long_digits)
    {
        long count = long_digits ? pick(60, 1900) : pick(0, 3) == 0 ? pick(18, 60) : pick(1, 20);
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

    // Long doubles far outside double's range take the library's exact
    // method, which costs far more: one in eight of the short cases for
    // long double goes there, the others stay within double's exponents.
    long long_double_exponent(const format_info &f)
    {
        if (pick(0, 7) == 0)
            return pick(f.min_exponent + 63, f.max_exponent);
        return pick(-1000, 1000);
    }

    uint64_t random_bits() { return std::uniform_int_distribution<uint64_t>()(rng_); }

    // A value of the format, from random bits or with a random exponent
    // anywhere in its range, as printf writes it: %e, %g or %a at a random
    // precision.  Such hex texts are exact in a long double.
    std::string printed_value(const format_info &f, bool *exact_in_long_double)
    {
        long double v;
        if (f.kind == 'f')
            v = __builtin_bit_cast(float, static_cast<uint32_t>(random_bits()));
        else if (f.kind == 'd')
            v = __builtin_bit_cast(double, random_bits());
        else
            v = ldexpl(static_cast<long double>(random_bits() | (uint64_t(1) << 63)),
                       static_cast<int>(long_double_exponent(f) - 63));
        if (pick(0, 1) == 0)
            v = -v;
        char text[128];
        int style = static_cast<int>(pick(0, 2));
        int precision = static_cast<int>(style == 2 ? pick(0, 16) : pick(0, 25));
        const char *format = style == 0 ? "%.*Le" : style == 1 ? "%.*Lg" : pick(0, 3) == 0 ? "%La" : "%.*La";
        if (format[1] == 'L')
            snprintf(text, sizeof text, format, v);
        else
            snprintf(text, sizeof text, format, precision, v);
        *exact_in_long_double = style == 2;
        return text;
    }

    // A point halfway between two neighbours of the format, printed with
    // 6 to 40 significant digits (a hair either side of it), now and then
    // in full.
    std::string near_halfway(const format_info &f)
    {
        int e = static_cast<int>(f.kind == 'l' ? long_double_exponent(f) - f.mantissa_bits + 1
                                               : pick(f.min_exponent, f.max_exponent - f.mantissa_bits + 1));
        uint64_t m = random_bits() & ((uint64_t(1) << (f.mantissa_bits - 1)) - 1);
        if (e > f.min_exponent || pick(0, 1) == 0)
            m |= uint64_t(1) << (f.mantissa_bits - 1);
        __float128 h = ldexpq(static_cast<__float128>(m) * 2 + 1, e - 1);
        if (pick(0, 1) == 0)
            h = -h;
        int digits = pick(0, 60) == 0 ? 800 : static_cast<int>(pick(6, 40));
        std::string text(digits + 64, '\0');
        int n = quadmath_snprintf(text.data(), text.size(), "%.*Qe", digits - 1, h);
        text.resize(n > 0 ? static_cast<size_t>(n) : 0);
        return text;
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

// glibc's strtold also rounds some subnormal results of hex texts with
// more than 16 digits wrongly (0x3bD1daB9b.CDB70CEAp-16417 comes out one
// below).  For those the answer is worked out here exactly: the guest's
// line for a hex text whose value lies below the smallest normal long
// double, or "" for any other text.
std::string exact_subnormal_hex_long_double(const std::string &text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    if (text.compare(i, 2, "0x") != 0 && text.compare(i, 2, "0X") != 0)
        return "";
    i += 2;
    std::vector<int> bits;  // the mantissa's bits, highest first
    long exponent = 0;      // of the lowest of them
    bool point = false;
    for (; i < text.size(); ++i) {
        char c = text[i];
        int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (d < 0)
            break;
        for (int b = 3; b >= 0; --b)
            bits.push_back((d >> b) & 1);
        if (point)
            exponent -= 4;
    }
    if (bits.empty())
        return "";
    size_t end = i;
    if (i < text.size() && (text[i] == 'p' || text[i] == 'P')) {
        size_t j = i + 1;
        bool minus = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            minus = text[j++] == '-';
        if (j < text.size() && text[j] >= '0' && text[j] <= '9') {
            long e = 0;
            for (; j < text.size() && text[j] >= '0' && text[j] <= '9'; ++j)
                e = e < 100000000 ? e * 10 + (text[j] - '0') : e;
            exponent += minus ? -e : e;
            end = j;
        }
    }
    size_t first = 0;
    while (first < bits.size() && bits[first] == 0)
        ++first;
    if (first == bits.size())
        return "";
    long leading = exponent + static_cast<long>(bits.size() - 1 - first);
    if (leading >= -16382)
        return "";
    // Bits at or above 2^-16445 stay; the next one and the rest round.
    uint64_t mantissa = 0;
    bool half = false;
    bool sticky = false;
    for (size_t k = first; k < bits.size(); ++k) {
        long e = exponent + static_cast<long>(bits.size() - 1 - k);
        if (e >= -16445)
            mantissa = mantissa << 1 | static_cast<uint64_t>(bits[k]);
        else if (e == -16446)
            half = bits[k] != 0;
        else
            sticky |= bits[k] != 0;
    }
    if (leading < -16446)
        mantissa = 0;
    if (half && (sticky || (mantissa & 1) != 0))
        ++mantissa;
    uint16_t sign_exponent = mantissa >> 63 != 0 ? 1 : 0;
    if (negative)
        sign_exponent |= 0x8000;
    std::string bytes(reinterpret_cast<const char *>(&mantissa), 8);
    bytes.append(reinterpret_cast<const char *>(&sign_exponent), 2);
    return hex(bytes) + "\t" + std::to_string(end) + "\t" + (half || sticky ? "34" : "0");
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
    host_compare::options o;
    if (!host_compare::read_options(argc, argv, "CASES", 1000000, 20240917, &o))
        return 2;
    long count = o.count;

    // The cases go to several guests at once, each its share in order,
    // while this thread works out the host's answers.
    constexpr int GUESTS = 4;
    generator gen(o.seed);
    std::vector<test_case> cases;
    std::string inputs[GUESTS];
    for (long i = 0; i < count; ++i) {
        cases.push_back(gen.next());
        const std::string &text = cases.back().text;
        std::string &input = inputs[i * GUESTS / count];
        if (text.find_first_of(std::string("\t\n\0", 3)) == std::string::npos)
            input += std::string(1, static_cast<char>(cases.back().kind - 'a' + 'A')) + "\t" + text + "\n";
        else
            input += std::string(1, cases.back().kind) + "\t" + hex(text) + "\n";
    }

    host_compare::guest_run runs[GUESTS];
    bool started[GUESTS] = {};
    std::vector<std::thread> threads;
    for (int g = 0; g < GUESTS; ++g)
        threads.emplace_back([&, g] {
            started[g] = host_compare::run_guest(o.hostkernel, o.guest, inputs[g], "strtod_compare", &runs[g]);
        });
    std::vector<std::string> wanted;
    wanted.reserve(cases.size());
    for (const auto &c : cases)
        wanted.push_back(expected_answer(c));
    for (auto &t : threads)
        t.join();
    host_compare::guest_run run = {"", 0};
    for (int g = 0; g < GUESTS; ++g) {
        if (!started[g])
            return 2;
        run.output += runs[g].output;
        if (!host_compare::guest_succeeded(runs[g]))
            run.status = runs[g].status;
    }

    host_compare::tally t;
    host_compare::compare_answers(
        run.output, cases.size(), [&](size_t i) -> const std::string & { return wanted[i]; },
        [&](size_t i, const std::string &got, const std::string &want) {
            const test_case &c = cases[i];
            return known_host_errno_fault(c.kind, c.text, got, want) ||
                   (c.kind == 'l' && got == exact_subnormal_hex_long_double(c.text));
        },
        [&](size_t i, const std::string &got, const std::string &want) {
            const test_case &c = cases[i];
            std::string shown = printable(c.text);
            if (shown.size() > 300)
                shown = shown.substr(0, 150) + "..." + shown.substr(shown.size() - 150);
            printf("MISMATCH strto%c \"%s\"\n  library: %s\n  host:    %s\n", c.kind, shown.c_str(),
                   got.c_str(), want.c_str());
        },
        &t);
    printf("%ld cases where the host is known to be wrong\n", t.known);
    return host_compare::comparison_result(t.compared, count, t.mismatches, run);
}
