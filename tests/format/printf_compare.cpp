// Randomised comparison of the library's snprintf with the host C
// library's, over the part of the grammar where both must agree: integer
// conversions (d i u o x X, lengths l ll z) and character and string
// conversions, with widths and the '-' and '0' flags, string precisions,
// no precision on integers, literal text and "%%" around them, and buffer
// sizes that cut the output.
//
//   printf_compare HOSTKERNEL GUEST [CASES [SEED]]
//
// The cases come from a fixed seed, go to GUEST (run under HOSTKERNEL) on
// its standard input, and each answer is compared with the host's.
#include <stdio.h>
#include <stdlib.h>

#include <climits>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/format/compare_cases.h"
#include "tests/harness/host_compare.h"

namespace {

using host_compare::hex;
using host_compare::printable;

struct test_case {
    size_t size;
    std::string format;
    std::vector<char> types;
    std::vector<long> values;
    std::vector<std::string> texts;
};

class generator {
  public:
    explicit generator(uint64_t seed) : rng_(seed) {}

    test_case next()
    {
        test_case c;
        int conversions = pick(1, compare_cases::MAX_ARGS);
        c.format = literal();
        for (int i = 0; i < conversions; ++i) {
            add_conversion(c);
            c.format += literal();
        }
        // Sizes that cut the text as often as they hold it.
        c.size = static_cast<size_t>(pick(0, 3) == 0 ? pick(0, 3) : pick(0, 100));
        return c;
    }

  private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }

    std::string literal()
    {
        std::string s;
        int n = pick(0, 4);
        for (int i = 0; i < n; ++i) {
            int kind = pick(0, 9);
            if (kind == 0)
                s += "%%";
            else if (kind == 1)
                s += static_cast<char>(pick(0x80, 0xFF));
            else
                s += plain_character();
        }
        return s;
    }

    char plain_character()
    {
        char c = static_cast<char>(pick(' ', '~'));
        return c == '%' ? '.' : c;
    }

    std::string flags(bool zero_allowed)
    {
        std::string s;
        int n = pick(0, 3);
        for (int i = 0; i < n; ++i)
            s += zero_allowed && pick(0, 1) == 0 ? '0' : '-';
        return s;
    }

    std::string width()
    {
        int kind = pick(0, 3);
        if (kind == 0)
            return "";
        return std::to_string(kind == 3 ? pick(0, 40) : pick(0, 12));
    }

    long integer_value(bool wide)
    {
        static const long edges[] = {0,        1,        -1,       INT_MIN,  INT_MAX,
                                     LONG_MIN, LONG_MAX, UINT_MAX, 0x80000000L, 1000000};
        if (pick(0, 3) == 0)
            return edges[pick(0, 9)];
        // Random bits of a random length, so every digit count turns up.
        int bits = pick(1, wide ? 64 : 32);
        uint64_t v = std::uniform_int_distribution<uint64_t>()(rng_);
        if (bits < 64)
            v &= (uint64_t(1) << bits) - 1;
        return static_cast<long>(pick(0, 1) == 0 ? v : 0 - v);
    }

    std::string text()
    {
        std::string s;
        int n = pick(0, 12);
        for (int i = 0; i < n; ++i)
            s += static_cast<char>(pick(1, 255));
        return s;
    }

    void add_conversion(test_case &c)
    {
        int kind = pick(0, 9);
        if (kind < 6) {
            static const char letters[] = "diuoxX";
            char letter = letters[pick(0, 5)];
            static const char *lengths[] = {"", "", "l", "ll", "z"};
            std::string length = lengths[pick(0, 4)];
            bool wide = !length.empty();
            bool is_signed = letter == 'd' || letter == 'i';
            c.format += "%" + flags(true) + width() + length + letter;
            c.types.push_back(is_signed ? (wide ? 'l' : 'i') : (wide ? 'U' : 'u'));
            c.values.push_back(integer_value(wide));
            c.texts.emplace_back();
        } else if (kind < 8) {
            c.format += "%" + flags(false) + width() + "c";
            c.types.push_back('i');
            c.values.push_back(pick(0, 3) == 0 ? integer_value(false) : pick(0, 255));
            c.texts.emplace_back();
        } else {
            std::string precision;
            if (pick(0, 2) == 0)
                precision = "." + std::to_string(pick(0, 14));
            else if (pick(0, 5) == 0)
                precision = ".";
            c.format += "%" + flags(false) + width() + precision + "s";
            c.types.push_back('s');
            c.values.push_back(0);
            c.texts.push_back(text());
        }
    }

    std::mt19937_64 rng_;
};

std::string encode(const test_case &c)
{
    std::string line = std::to_string(c.size) + "\t" + hex(c.format);
    for (size_t i = 0; i < c.types.size(); ++i) {
        line += "\t";
        line += c.types[i];
        line += ":";
        line += c.types[i] == 's' ? hex(c.texts[i]) : std::to_string(c.values[i]);
    }
    return line + "\n";
}

// What the host's snprintf gives, in the guest's answer format.
std::string expected_answer(const test_case &c)
{
    compare_cases::argument args[compare_cases::MAX_ARGS] = {};
    for (size_t i = 0; i < c.types.size(); ++i)
        args[i] = {c.types[i], c.values[i], c.texts[i].c_str()};
    std::vector<char> out(c.size + 1, '#');
    int count = compare_cases::format_with(out.data(), c.size, c.format.c_str(), args,
                                           static_cast<int>(c.types.size()));
    std::string stored;
    if (c.size > 0) {
        size_t n = count >= 0 && static_cast<size_t>(count) < c.size ? count + 1 : c.size;
        stored.assign(out.data(), n);
    }
    return std::to_string(count) + "\t" + hex(stored);
}

}  // namespace

int main(int argc, char **argv)
{
    host_compare::options o;
    if (!host_compare::read_options(argc, argv, "CASES", 5000, 20240611, &o))
        return 2;

    generator gen(o.seed);
    std::vector<test_case> cases;
    std::string input;
    for (long i = 0; i < o.count; ++i) {
        cases.push_back(gen.next());
        input += encode(cases.back());
    }

    host_compare::guest_run run;
    if (!host_compare::run_guest(o.hostkernel, o.guest, input, "printf_compare", &run))
        return 2;

    host_compare::tally t;
    host_compare::compare_answers(
        run.output, cases.size(), [&](size_t i) { return expected_answer(cases[i]); },
        [&](size_t i, const std::string &got, const std::string &want) {
            const test_case &c = cases[i];
            printf("MISMATCH format \"%s\" size %zu args", printable(c.format).c_str(), c.size);
            for (size_t k = 0; k < c.types.size(); ++k) {
                if (c.types[k] == 's')
                    printf(" s:\"%s\"", printable(c.texts[k]).c_str());
                else
                    printf(" %c:%ld", c.types[k], c.values[k]);
            }
            printf("\n  library: %s\n  host:    %s\n", got.c_str(), want.c_str());
        },
        &t);
    return host_compare::comparison_result(t.compared, o.count, t.mismatches, run);
}
