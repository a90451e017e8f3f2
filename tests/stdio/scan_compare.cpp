// Randomised comparison of the library's sscanf with the host C library's
// on generated formats and inputs: up to six directives (integers in every
// base and length, floating items of every form, %s, %c, scansets, %p, %n,
// %%, literals, suppression and widths), each with an input item that
// matches it, fails to, or is missing because the input ended.
//
// The cases keep to what C fixes and glibc follows: no item is cut where
// it would only begin a valid one ("0x", "1e+"; glibc takes those as
// numbers where C makes them a matching failure), hex floating items stay
// in the normal range, where glibc rounds them right, and NaNs come
// without the "(chars)" that glibc's scanf, unlike its strtod, leaves
// unread.
// One difference is allowed: after a suppressed conversion, an input
// failure with nothing assigned returns 0 here, as C says, and EOF from
// glibc.
//
//   scan_compare HOSTKERNEL GUEST [CASES [SEED]]
#include <stdio.h>
#include <stdlib.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/harness/host_compare.h"
#include "tests/stdio/scan_cases.h"

namespace {

using host_compare::hex;
using host_compare::printable;

struct test_case {
    std::string format;
    std::string input;
};

// An input item and the lengths at which a width may cut it, leaving a
// complete item.
struct item {
    std::string text;
    std::vector<size_t> cuts;
};

class generator {
  public:
    explicit generator(uint64_t seed) : rng_(seed) {}

    test_case next()
    {
        test_case c;
        int directives = static_cast<int>(pick(1, 6));
        bool ended = false;
        for (int i = 0; i < directives; ++i) {
            if (i > 0)
                separator(c, ended);
            if (!ended && chance(5))
                ended = true;
            cut_ = false;
            greedy_ = false;
            directive(c, ended);
            // What a width left of an item goes to a %*s, so the next
            // directive starts at an item of its own.
            if (cut_)
                c.format += "%*s";
        }
        if (!ended && chance(30))
            c.input += " trailing";
        return c;
    }

  private:
    long pick(long low, long high) { return std::uniform_int_distribution<long>(low, high)(rng_); }
    bool chance(int percent) { return pick(0, 99) < percent; }
    char pick_from(const char *set) { return set[pick(0, static_cast<long>(std::string(set).size()) - 1)]; }

    void separator(test_case &c, bool ended)
    {
        // %s and scansets would run on over a literal into the next item.
        if (greedy_ || chance(70)) {
            c.format += chance(80) ? " " : "\t\n";
            if (!ended)
                for (long n = pick(1, 3); n > 0; --n)
                    c.input += pick_from(" \t\n");
        } else {
            char literal = pick_from(",;:/|#@");
            c.format += literal;
            if (!ended)
                c.input += chance(90) ? literal : pick_from(",;:/|#@");
        }
    }

    // A width that cuts the item where it stays complete, or none.
    std::string width_for(const item &it, std::string *input_text)
    {
        *input_text = it.text;
        if (!chance(30) || it.cuts.empty())
            return "";
        size_t w = chance(70) ? it.cuts[static_cast<size_t>(pick(0, static_cast<long>(it.cuts.size()) - 1))]
                              : it.text.size() + static_cast<size_t>(pick(0, 3));
        cut_ = w < it.text.size();
        return std::to_string(w);
    }

    void directive(test_case &c, bool ended)
    {
        int kind = static_cast<int>(pick(0, 99));
        std::string text;
        std::string format;
        if (kind < 30) {
            char conversion = pick_from("diouxX");
            static const char *const lengths[] = {"", "hh", "h", "l", "ll", "j", "z", "t"};
            item it = chance(8) ? junk({"x", "-", "+", "-x", "q7", "+-1"}) : integer_item(conversion);
            std::string width = width_for(it, &text);
            format = "%" + std::string(chance(10) ? "*" : "") + width + lengths[pick(0, 7)] + conversion;
        } else if (kind < 55) {
            char conversion = pick_from("feEgGaAF");
            static const char *const lengths[] = {"", "l", "L"};
            item it = chance(8) ? junk({"-", ".", "x", "+.", "e5", "0x", "-i", "na"}) : float_item();
            std::string width = width_for(it, &text);
            format = "%" + std::string(chance(10) ? "*" : "") + width + lengths[pick(0, 2)] + conversion;
        } else if (kind < 65) {
            text = random_text(pick(1, 20), false);
            long width = chance(40) ? pick(1, 20) : 0;
            cut_ = width != 0 && static_cast<size_t>(width) < text.size();
            greedy_ = true;
            format = "%" + std::string(chance(10) ? "*" : "") + (width != 0 ? std::to_string(width) : "") + "s";
        } else if (kind < 72) {
            long width = chance(50) ? 1 : pick(1, 8);
            // The first byte is no white space, which a directive before
            // would skip.
            text = random_text(1, false) + random_text(width - 1, true);
            format = "%" + std::string(chance(10) ? "*" : "") + (width == 1 && chance(50) ? "" : std::to_string(width)) + "c";
        } else if (kind < 82) {
            scanset(format, text);
        } else if (kind < 87) {
            static const char *const lengths[] = {"", "hh", "h", "l", "ll", "j", "z", "t"};
            format = std::string("%") + lengths[pick(0, 7)] + "n";
        } else if (kind < 91) {
            format = "%%";
            text = std::string(static_cast<size_t>(pick(0, 2)), ' ') + (chance(90) ? "%" : "x");
        } else if (kind < 95) {
            text = (chance(70) ? "0x" : "") + hex_digits(pick(1, 16));
            format = std::string("%") + (chance(10) ? "*" : "") + "p";
        } else {
            char literal = pick_from("=!~");
            format = std::string(1, literal);
            text = chance(90) ? std::string(1, literal) : "?";
        }
        c.format += format;
        if (!ended)
            c.input += text;
    }

    item junk(const std::vector<const char *> &texts)
    {
        return {texts[static_cast<size_t>(pick(0, static_cast<long>(texts.size()) - 1))], {}};
    }

    std::string digits(long n, int base)
    {
        std::string s;
        for (long i = 0; i < n; ++i)
            s += "0123456789abcdef"[pick(0, base - 1)];
        return s;
    }

    std::string hex_digits(long n)
    {
        std::string s;
        for (long i = 0; i < n; ++i)
            s += pick_from("0123456789abcdefABCDEF");
        return s;
    }

    // Appends text whose every prefix is complete.
    static void append_digits(item &it, const std::string &text)
    {
        for (char ch : text) {
            it.text += ch;
            it.cuts.push_back(it.text.size());
        }
    }

    // An item that starts with '-' or '+' one time in ten each, else empty.
    item sign_or_none()
    {
        item it;
        long k = pick(0, 9);
        if (k == 0)
            it.text = "-";
        else if (k == 1)
            it.text = "+";
        return it;
    }

    item integer_item(char conversion)
    {
        item it = sign_or_none();
        long count = chance(15) ? pick(15, 25) : pick(1, 10);
        int base = conversion == 'o' ? 8 : conversion == 'x' || conversion == 'X' ? 16 : 10;
        if (conversion == 'i')
            base = static_cast<int>(std::vector<int>{8, 10, 16}[static_cast<size_t>(pick(0, 2))]);
        if (base == 16 && (conversion == 'i' || chance(50))) {
            append_digits(it, "0");
            it.text += pick_from("xX");
            append_digits(it, hex_digits(count));
        } else if (base == 8 && conversion == 'i') {
            append_digits(it, "0" + digits(count, 8));
        } else if (base == 16) {
            append_digits(it, hex_digits(count));
        } else if (conversion == 'i') {
            // A leading 0 would make it octal.
            append_digits(it, std::string(1, "123456789"[pick(0, 8)]) + digits(count - 1, 10));
        } else {
            append_digits(it, digits(count, base));
        }
        return it;
    }

    item float_item()
    {
        item it = sign_or_none();
        long form = pick(0, 19);
        if (form < 12) {
            // Decimal: digits with a point somewhere, an exponent or not.
            long count = chance(10) ? pick(20, 60) : pick(1, 12);
            std::string d = digits(count, 10);
            long point = chance(30) ? -1 : pick(0, count);
            if (point == 0) {
                it.text += ".";
                append_digits(it, d);
            } else if (point > 0) {
                append_digits(it, d.substr(0, static_cast<size_t>(point)));
                append_digits(it, ".");
                append_digits(it, d.substr(static_cast<size_t>(point)));
            } else {
                append_digits(it, d);
            }
            if (chance(50)) {
                it.text += pick_from("eE");
                if (chance(50))
                    it.text += pick_from("+-");
                append_digits(it, std::to_string(pick(0, chance(10) ? 5000 : 40)));
            }
        } else if (form < 15) {
            // Hex within the normal range of every format.
            append_digits(it, "0");
            it.text += pick_from("xX");
            long count = pick(1, 16);
            std::string d = hex_digits(count);
            long point = pick(0, count);
            if (point == 0) {
                it.text += "." + d.substr(0, 1);
                it.cuts.push_back(it.text.size());
                append_digits(it, d.substr(1));
            } else {
                append_digits(it, d.substr(0, static_cast<size_t>(point)));
                append_digits(it, ".");
                append_digits(it, d.substr(static_cast<size_t>(point)));
            }
            it.text += pick_from("pP");
            it.text += "+-"[pick(0, 1)];
            append_digits(it, std::to_string(pick(0, 40)));
        } else if (form < 18) {
            const char *word = chance(50) ? "inf" : "infinity";
            std::string w;
            for (const char *p = word; *p != '\0'; ++p)
                w += chance(50) ? *p : static_cast<char>(*p - 32);
            it.text += w;
            it.cuts.push_back(it.text.size());
        } else {
            it.text += chance(50) ? "nan" : "NaN";
            it.cuts.push_back(it.text.size());
        }
        return it;
    }

    std::string random_text(long n, bool with_space)
    {
        static const char letters[] = "abcXYZ0189.,-+_%[]()*";
        std::string s;
        for (long i = 0; i < n; ++i)
            s += with_space && chance(20) ? pick_from(" \t") : pick_from(letters);
        return s;
    }

    // A scanset directive, with an item of its members (or not).
    void scanset(std::string &format, std::string &text)
    {
        static const char pool[] = "abcdefxyz0123456789.,";
        bool members[256] = {};
        std::string spec;
        bool invert = chance(25);
        if (invert) {  // white space and separators end the item
            for (const char *p = " \t\n,;:/|#@=!~%"; *p != '\0'; ++p) {
                spec += *p;
                members[static_cast<unsigned char>(*p)] = true;
            }
        } else if (chance(20)) {
            spec += "]";
            members[static_cast<unsigned char>(']')] = true;
        }
        for (long n = pick(1, 6); n > 0; --n) {
            if (chance(20)) {
                char low = pick_from("a0");
                char high = static_cast<char>(low + pick(1, 5));
                spec += std::string(1, low) + "-" + high;
                for (char ch = low; ch <= high; ++ch)
                    members[static_cast<unsigned char>(ch)] = true;
            } else {
                char ch = pick_from(pool);
                spec += ch;
                members[static_cast<unsigned char>(ch)] = true;
            }
        }
        std::string candidates;
        for (const char *p = "abcdefghxyz0123456789.,]"; *p != '\0'; ++p)
            if (members[static_cast<unsigned char>(*p)] != invert)
                candidates += *p;
        long n = pick(1, 15);
        if (candidates.empty() || chance(8)) {
            text = invert ? "a" : "!";
        } else {
            for (long i = 0; i < n; ++i)
                text += candidates[static_cast<size_t>(pick(0, static_cast<long>(candidates.size()) - 1))];
        }
        long width = chance(30) ? pick(1, 20) : 0;
        cut_ = width != 0 && static_cast<size_t>(width) < text.size();
        greedy_ = true;
        format = "%" + std::string(chance(10) ? "*" : "") + (width != 0 ? std::to_string(width) : "") +
                 "[" + (invert ? "^" : "") + spec + "]";
    }

    std::mt19937_64 rng_;
    bool cut_ = false;     // the last directive's width cut its item
    bool greedy_ = false;  // the last directive was %s or a scanset
};

std::string describe_on_host(const test_case &c)
{
    char out[scan_cases::DESCRIPTION_MAX];
    scan_cases::describe(c.input.c_str(), c.format.c_str(), out);
    return out;
}

// C's count after a suppressed conversion where glibc gives EOF: the same
// targets, and 0 against -1.
bool known_host_difference(const std::string &got, const std::string &want)
{
    return got.compare(0, 2, "0\t") == 0 && want.compare(0, 3, "-1\t") == 0 &&
           got.substr(2) == want.substr(3);
}

}  // namespace

int main(int argc, char **argv)
{
    host_compare::options o;
    if (!host_compare::read_options(argc, argv, "CASES", 100000, 20261222, &o))
        return 2;

    generator gen(o.seed);
    std::vector<test_case> cases;
    std::string input;
    for (long i = 0; i < o.count; ++i) {
        cases.push_back(gen.next());
        input += hex(cases.back().format) + "\t" + hex(cases.back().input) + "\n";
    }

    host_compare::guest_run run;
    if (!host_compare::run_guest(o.hostkernel, o.guest, input, "scan_compare", &run))
        return 2;

    host_compare::tally t;
    long assignments = 0;
    host_compare::compare_answers(
        run.output, cases.size(),
        [&](size_t i) {
            std::string want = describe_on_host(cases[i]);
            assignments += atol(want.c_str()) > 0 ? atol(want.c_str()) : 0;
            return want;
        },
        [](size_t, const std::string &got, const std::string &want) { return known_host_difference(got, want); },
        [&](size_t i, const std::string &got, const std::string &want) {
            const test_case &c = cases[i];
            printf("MISMATCH sscanf(\"%s\", \"%s\")\n  library: %s\n  host:    %s\n",
                   printable(c.input).c_str(), printable(c.format).c_str(), got.c_str(), want.c_str());
        },
        &t);
    printf("%ld assignments compared\n", assignments);
    printf("%ld cases where C's count after a suppressed conversion is 0 and glibc's EOF\n", t.known);
    return host_compare::comparison_result(t.compared, o.count, t.mismatches, run);
}
