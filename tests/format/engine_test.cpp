// The format engine's grammar and conversions, through snprintf.
#include <limits.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include "libc/format/format.h"
#include "libc/format/sink.h"
#include "tests/format/format_cases.h"
#include "tests/harness/harness.h"

using fmt_test::format_case;

TEST(int_conversions)
{
    const format_case<int> cases[] = {
        {"%d", 0, "0"},
        {"%i", -7, "-7"},
        {"%.5d", 42, "42"},
        {"%+d", 5, "5"},
        {"% d", 6, "6"},
        {"%#x", 255, "ff"},
        {"%#o", 8, "10"},
        {"%05d", -42, "-0042"},
        {"%-05d", -42, "-42  "},
        {"%5d", -42, "  -42"},
        {"%3d", 12345, "12345"},
        {"%-6d|", 12, "12    |"},
        {"%06u", 12, "000012"},
        {"%d", INT_MIN, "-2147483648"},
        {"%d", INT_MAX, "2147483647"},
        {"%x", -1, "ffffffff"},
        {"%X", 0xBEEF, "BEEF"},
        {"%o", -1, "37777777777"},
        {"%u", -1, "4294967295"},
        {"%08x", 0xabc, "00000abc"},
        {"%c", 0x141, "A"},
        {"%05c", 'C', "    C"},
        {"%-5c", 'B', "B    "},
        {"%.3c", 'q', "q"},
        {"%5%%d", 3, "%3"},
        {"%-5%%d", 3, "%3"},
        {"%05%%d", 3, "%3"},
    };
    CHECK_TABLE(cases);
}

TEST(sixty_four_bit_conversions)
{
    const format_case<long> cases[] = {
        {"%ld", LONG_MIN, "-9223372036854775808"},
        {"%lld", LONG_MAX, "9223372036854775807"},
        {"%u", (1L << 32) + 5, "5"},
        {"%lu", LONG_MIN, "9223372036854775808"},
        {"%zd", -(1L << 40), "-1099511627776"},
        {"%zu", -1, "18446744073709551615"},
        {"%llX", 0x123456789ABCDEF0L, "123456789ABCDEF0"},
        {"%lx", -1, "ffffffffffffffff"},
        {"%lo", -1, "1777777777777777777777"},
        {"%030lo", -1, "000000001777777777777777777777"},
        {"%-25ld|", LONG_MIN, "-9223372036854775808     |"},
        {"%d", (7L << 32) | 0xFFFFFFFFL, "-1"},
    };
    CHECK_TABLE(cases);
}

TEST(pointer_conversions)
{
    const format_case<const void *> cases[] = {
        {"%p", nullptr, "0x0000000000000000"},
        {"%20p", reinterpret_cast<const void *>(0x1234), "0x0000000000001234"},
        {"%-20p", reinterpret_cast<const void *>(0x1234), "0x0000000000001234"},
        {"%.3p", reinterpret_cast<const void *>(0xFFFFFFFFFFFFFFFFUL), "0xffffffffffffffff"},
    };
    CHECK_TABLE(cases);
}

TEST(string_conversions)
{
    const format_case<const char *> cases[] = {
        {"%s", "hello", "hello"},
        {"%s", nullptr, "(null)"},
        {"%.3s", nullptr, "(nu"},
        {"%10s", nullptr, "    (null)"},
        {"%.0s", nullptr, ""},
        {"%-7s|", "ab", "ab     |"},
        {"%7s|", "ab", "     ab|"},
        {"%07s", "ab", "     ab"},
        {"%.2s", "hello", "he"},
        {"%5.2s|", "hello", "   he|"},
        {"%2s", "hello", "hello"},
        {"%.99999999999s", "abc", "abc"},
        {"a\x80\xff%s", "\xe2\x82\xac", "a\x80\xff\xe2\x82\xac"},
    };
    CHECK_TABLE(cases);
}

TEST(precision_from_the_argument_list)
{
    char out[32];
    CHECK_EQ(snprintf(out, sizeof out, "%.*s|", 2, "hello"), 3);
    CHECK_STR(out, "he|");
    CHECK_EQ(snprintf(out, sizeof out, "%.*s|", -1, "hello"), 1);
    CHECK_STR(out, "|");
    CHECK_EQ(snprintf(out, sizeof out, "%.*f", 2, 1.5), 4);
    CHECK_STR(out, "1.50");
}

TEST(wide_character_conversions)
{
    const format_case<uint32_t> cases[] = {
        {"%lc", 0x20AC, "\xe2\x82\xac"},
        {"%5lc", 0x20AC, "  \xe2\x82\xac"},
        {"%-5lc|", 0x20AC, "\xe2\x82\xac  |"},
        {"%lc", 0xD800, ""},
        {"%5lc", 0xD800, ""},
        {"%lc", 0x110000, ""},
        {"%-5lc", 0x110000, ""},
        {"%lc", 'A', "A"},
        {"%llc", 0xE9, "\xc3\xa9"},
        {"%zc", 0x1F600, "\xf0\x9f\x98\x80"},
        {"%lc", 0xFFFFFFFF, ""},
    };
    CHECK_TABLE(cases);
}

TEST(wide_string_conversions)
{
    static const uint32_t a_surrogate_c[] = {'A', 0xD800, 'C', 0};
    static const uint32_t a_euro_c[] = {'A', 0x20AC, 'C', 0};
    static const uint32_t mixed[] = {'x', 0xE9, 0x110000, 0x1F600, 0};
    const format_case<const uint32_t *> cases[] = {
        {"%ls", nullptr, "(null)"},
        {"%8ls", nullptr, "(null)"},
        {"%.2ls", nullptr, "(null)"},
        {"%-9ls|", nullptr, "(null)|"},
        {"%.2ls", a_surrogate_c, "A"},
        {"%ls", a_surrogate_c, "AC"},
        {"%5.2ls", a_euro_c, " A\xe2\x82\xac"},
        {"%-6.2ls|", a_euro_c, "A\xe2\x82\xac  |"},
        {"%3.0ls", a_euro_c, "   "},
        {"%-3.0ls|", a_euro_c, "   |"},
        {"%zs", a_euro_c, "A\xe2\x82\xac" "C"},
        {"%9ls|", mixed, "  x\xc3\xa9\xf0\x9f\x98\x80|"},
    };
    CHECK_TABLE(cases);
}

// A zero byte is emitted like any other and counted.
TEST(a_zero_byte_character_is_output)
{
    char out[8] = "zzzzzzz";
    CHECK_EQ(snprintf(out, sizeof out, "a%cb", 0), 3);
    const char expected[] = {'a', 0, 'b', 0, 'z'};
    CHECK_MEM(out, expected, sizeof expected);
    CHECK_EQ(snprintf(out, sizeof out, "%3c", 0), 3);
    const char padded[] = {' ', ' ', 0, 0};
    CHECK_MEM(out, padded, sizeof padded);
}

TEST(a_format_that_ends_inside_a_specification_prints_what_came_before)
{
    const char *formats[] = {"abc%", "abc%-", "abc%5", "abc%l", "abc%ll", "abc%z",
                             "abc%-08", "abc%5.", "abc%.3", "abc%.3l", "abc%+ #"};
    for (const char *format : formats) {
        th::set_case(format);
        char out[16];
        CHECK_EQ(snprintf(out, sizeof out, format, 99), 3);
        CHECK_STR(out, "abc");
    }
    // '.*' has taken its argument before the format ends.
    char out[16];
    CHECK_EQ(snprintf(out, sizeof out, "abc%.*", 5), 3);
    CHECK_STR(out, "abc");
}

// A letter C does not know is echoed as '%' and that letter, takes no
// argument, and the next conversion takes the argument instead; so does a
// directive whose parts stand out of C's order.
TEST(unknown_conversions_are_echoed_and_take_no_argument)
{
    const format_case<int> cases[] = {
        {"%y%d", 7, "%y7"},
        {"%-08.3ly%d", 7, "%y7"},
        {"%\x80%d", 7, "%\x80" "7"},
        {"%{%d}", 7, "%{7}"},
        {"%hy%d", 7, "%hy7"},
        {"%*y%d", 7, "%*y7"},
        {"%5*d%d", 7, "%*d7"},
        {"%.3*d%d", 7, "%*d7"},
        {"%lhd%d", 7, "%hd7"},
        {"%Ly%d", 7, "%Ly7"},
    };
    CHECK_TABLE(cases);
}

// A C directive the engine does not convert is echoed from its first byte
// outside the subset, and still takes the arguments C gives it, so every
// later conversion gets its own.
struct mixed_case {
    const char *format;
    const char *expected;
    int (*run)(char *out, size_t size, const char *format);
};

#define MIXED(format, expected, ...)                                                    \
    {format, expected, [](char *out, size_t size, const char *f) {                       \
         return snprintf(out, size, f, __VA_ARGS__);                                     \
     }}

TEST(unconverted_c_directives_are_echoed_and_take_their_arguments)
{
    static int stored = 1234;
    static short short_stored = 99;
    const mixed_case cases[] = {
        MIXED("%hd %s", "%hd ok", static_cast<short>(5), "ok"),
        MIXED("%5hd %s", "%hd ok", static_cast<short>(5), "ok"),
        MIXED("%hhd %hhu %s", "%hhd %hhu ok", 'a', 200, "ok"),
        MIXED("%jd %s %jx %s", "%jd a %jx b", INTMAX_MAX, "a", UINTMAX_MAX, "b"),
        MIXED("%td %qd %s", "%td %qd ok", static_cast<ptrdiff_t>(-3), -4LL, "ok"),
        MIXED("%Ld %s", "%Ld ok", 5LL, "ok"),
        MIXED("%*d %s", "%*d ok", 5, 42, "ok"),
        MIXED("%-*d|%d|%s", "%*d|8|ok", 5, 42, 8, "ok"),
        MIXED("%*.*d %s", "%*.*d ok", 5, 3, 42, "ok"),
        MIXED("%.*hd %s", "%hd ok", 3, static_cast<short>(4), "ok"),
        MIXED("%0*x %s", "%*x ok", 8, 0xABCu, "ok"),
        MIXED("%*s %s", "%*s ok", 4, "no", "ok"),
        MIXED("%*c%c%s", "%*cZok", 3, 'Y', 'Z', "ok"),
        MIXED("%*%%d %s", "%*%7 ok", 5, 7, "ok"),
        MIXED("%h%%s", "%h%ok", "ok"),
        MIXED("%Lf %f %s", "%Lf 2.500000 ok", 1.0L, 2.5, "ok"),
        MIXED("%.3Lf %s", "%Lf ok", 1.25L, "ok"),
        MIXED("%.*Lf %.1f %s", "%Lf 0.5 ok", 2, 1.5L, 0.5, "ok"),
        MIXED("%*.*Le %s", "%*.*Le ok", 9, 2, 3.0L, "ok"),
        MIXED("%d %d %d %Lg %d %s", "1 2 3 %Lg 4 ok", 1, 2, 3, 9.0L, 4, "ok"),
        MIXED("%a %f %s", "%a 2.500000 ok", 1.0, 2.5, "ok"),
        MIXED("%A %La %s %g", "%A %La ok 0.25", 1.0, 2.0L, "ok", 0.25),
        MIXED("%hf %lf %s", "%hf 3.000000 ok", 2.0, 3.0, "ok"),
        MIXED("%hs %hc %hp %s", "%hs %hc %hp ok", "no", 'c', &stored, "ok"),
        MIXED("%n%s", "%nok", &stored, "ok"),
        MIXED("%-5ln %s", "%n ok", &stored, "ok"),
        MIXED("%hhn%hn%jn%zn%tn%s", "%hhn%hn%jn%n%tnok", &stored, &short_stored, &stored,
              &stored, &stored, "ok"),
        MIXED("%d%Lf%s%*d%a%s%hd%d", "1%Lfa%*d%ab%hd6", 1, 2.0L, "a", 3, 4, 5.0, "b",
              static_cast<short>(5), 6),
    };
    for (const mixed_case &c : cases) {
        th::set_case(c.format);
        char out[128];
        int count = c.run(out, sizeof out, c.format);
        CHECK_STR(out, c.expected);
        CHECK_EQ(count, static_cast<int>(th::length(c.expected)));
    }
    // '%n' stores nothing.
    CHECK_EQ(stored, 1234);
    CHECK_EQ(short_stored, 99);
}

// Every directive of C's grammar built from a few flags, widths and
// precisions, each length and each letter, called with the arguments C
// gives it and "ok" after them: the "%s" behind it always gets "ok".
// Directives outside the subset echo '%' and their text from the first
// part the subset does not accept.
namespace {

enum arg_kind { ARG_NONE, ARG_INT, ARG_LONG, ARG_DOUBLE, ARG_LONG_DOUBLE, ARG_POINTER };

arg_kind argument_of(const char *length, char letter)
{
    bool longer = length[0] != '\0' && length[0] != 'h';
    switch (letter) {
    case '%':
        return ARG_NONE;
    case 'c':
        return ARG_INT;
    case 's':
    case 'p':
    case 'n':
        return ARG_POINTER;
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G':
    case 'a':
    case 'A':
        return length[0] == 'L' ? ARG_LONG_DOUBLE : ARG_DOUBLE;
    default:
        return longer ? ARG_LONG : ARG_INT;
    }
}

template <class... T> int with_stars(char *out, size_t size, const char *format, int stars,
                                     T... value)
{
    if (stars == 0)
        return snprintf(out, size, format, value..., "ok");
    if (stars == 1)
        return snprintf(out, size, format, 3, value..., "ok");
    return snprintf(out, size, format, 3, 2, value..., "ok");
}

// Wide enough to be read as a wide string too ('%ls', '%zs').
const char text_argument[8] = "no";
long n_target = 77;

int format_directive(char *out, size_t size, const char *format, int stars,
                     const char *length, char letter)
{
    switch (argument_of(length, letter)) {
    case ARG_NONE:
        return with_stars(out, size, format, stars);
    case ARG_INT:
        return with_stars(out, size, format, stars, 65);
    case ARG_LONG:
        return with_stars(out, size, format, stars, -5L);
    case ARG_DOUBLE:
        return with_stars(out, size, format, stars, 1.5);
    case ARG_LONG_DOUBLE:
        return with_stars(out, size, format, stars, 2.5L);
    default:
        return with_stars(out, size, format, stars,
                          letter == 'n' ? static_cast<const void *>(&n_target)
                                        : static_cast<const void *>(text_argument));
    }
}

void append(char *&end, const char *text)
{
    while (*text != '\0')
        *end++ = *text++;
    *end = '\0';
}

void check_directive(const char *flag, const char *width, const char *precision,
                     const char *length, char letter)
{
    char format[32];
    char *end = format;
    append(end, "%");
    append(end, flag);
    append(end, width);
    const char *precision_at = end;
    append(end, precision);
    const char *length_at = end;
    append(end, length);
    const char *letter_at = end;
    const char letter_text[2] = {letter, '\0'};
    append(end, letter_text);
    const char *directive_end = end;
    append(end, "|%s");
    th::set_case(format);

    int stars = (width[0] == '*') + (precision[0] == '.' && precision[1] == '*');
    char out[128];
    int count = format_directive(out, sizeof out, format, stars, length, letter);
    CHECK_EQ(count, static_cast<int>(th::length(out)));

    const char *stop = nullptr;
    bool subset_length = th::same_text(length, "") || th::same_text(length, "l") ||
                         th::same_text(length, "ll") || th::same_text(length, "z");
    bool subset_letter = letter != 'a' && letter != 'A' && letter != 'n';
    if (width[0] == '*')
        stop = precision_at - 1;
    else if (!subset_length)
        stop = length_at;
    else if (!subset_letter)
        stop = letter_at;
    if (stop == nullptr) {
        size_t n = th::length(out);
        CHECK(n >= 3 && th::same_text(out + n - 3, "|ok"));
        return;
    }
    char expected[32];
    char *e = expected;
    *e++ = '%';
    for (const char *q = stop; q < directive_end; ++q)
        *e++ = *q;
    *e = '\0';
    append(e, "|ok");
    CHECK_STR(out, expected);
}

}  // namespace

TEST(every_c_directive_takes_its_arguments)
{
    const char *flags[] = {"", "-", "0", "#+ "};
    const char *widths[] = {"", "7", "*"};
    const char *precisions[] = {"", ".3", ".*"};
    const char *lengths[] = {"", "hh", "h", "l", "ll", "q", "j", "z", "t", "L"};
    const char letters[] = "diouxXfFeEgGaAcspn%";
    for (const char *flag : flags)
        for (const char *width : widths)
            for (const char *precision : precisions)
                for (const char *length : lengths)
                    for (const char *letter = letters; *letter != '\0'; ++letter)
                        check_directive(flag, width, precision, length, *letter);
    th::set_case("'%n' stores nothing");
    CHECK_EQ(n_target, 77L);
}

TEST(format_unsigned_lays_out_digits)
{
    struct {
        uint64_t magnitude;
        int base, negative, width, zero_pad, upper, left_justify;
        const char *expected;
    } cases[] = {
        {0, 10, 0, 0, 0, 0, 0, "0"},
        {0, 16, 1, 3, 1, 0, 0, "-00"},
        {255, 16, 0, 4, 0, 1, 0, "  FF"},
        {255, 16, 0, 4, 0, 0, 1, "ff  "},
        {8, 8, 1, 5, 0, 0, 1, "-10  "},
        {UINT64_MAX, 8, 0, 0, 0, 0, 0, "1777777777777777777777"},
        {UINT64_MAX, 10, 1, 0, 0, 0, 0, "-18446744073709551615"},
    };
    for (long i = 0; i < long(sizeof cases / sizeof cases[0]); ++i) {
        th::set_case(i);
        char out[64] = {};
        libc::format_sink sink = {};
        sink.kind = libc::SINK_BUFFER;
        sink.buf = out;
        sink.size = sizeof out;
        auto &c = cases[i];
        libc::format_unsigned(&sink, c.magnitude, c.base, c.negative, c.width, c.zero_pad,
                              c.upper, c.left_justify);
        CHECK_STR(out, c.expected);
        CHECK_EQ(sink.count, static_cast<int>(th::length(c.expected)));
    }
}

TEST(utf8_encoding_at_every_boundary)
{
    struct {
        uint32_t code_point;
        int length;
        unsigned char bytes[4];
    } cases[] = {
        {0, 1, {0}},
        {0x7F, 1, {0x7F}},
        {0x80, 2, {0xC2, 0x80}},
        {0x7FF, 2, {0xDF, 0xBF}},
        {0x800, 3, {0xE0, 0xA0, 0x80}},
        {0xD7FF, 3, {0xED, 0x9F, 0xBF}},
        {0xD800, -1, {}},
        {0xDFFF, -1, {}},
        {0xE000, 3, {0xEE, 0x80, 0x80}},
        {0xFFFF, 3, {0xEF, 0xBF, 0xBF}},
        {0x10000, 4, {0xF0, 0x90, 0x80, 0x80}},
        {0x10FFFF, 4, {0xF4, 0x8F, 0xBF, 0xBF}},
        {0x110000, -1, {}},
        {0x80000000, -1, {}},
    };
    for (long i = 0; i < long(sizeof cases / sizeof cases[0]); ++i) {
        th::set_case(i);
        char out[4] = {'#', '#', '#', '#'};
        int n = libc::wchar_to_utf8(cases[i].code_point, out);
        CHECK_EQ(n, cases[i].length);
        if (n > 0) {
            CHECK_MEM(out, cases[i].bytes, static_cast<size_t>(n));
        } else {
            const char untouched[4] = {'#', '#', '#', '#'};
            CHECK_MEM(out, untouched, 4);
        }
    }
}
