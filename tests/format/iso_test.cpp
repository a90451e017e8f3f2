// The ISO layer's printf: C's rules where the library's own differ.
#include <errno.h>
#include <limits.h>
#include <locale.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <unistd.h>

#include "tests/format/capture.h"
#include "tests/format/format_cases.h"
#include "tests/format/iso_cases.h"
#include "tests/harness/harness.h"

namespace {

using double_case = fmt_test::format_case<double>;

constexpr double from_bits(uint64_t bits) { return __builtin_bit_cast(double, bits); }

struct rounding_case {
    int mode;  // 1 downward, 2 upward, 3 toward zero
    const char *format;
    double value;
    const char *expected;
};

}  // namespace

TEST(decimal_output_is_exact_and_correctly_rounded)
{
    const double_case cases[] = {
        {"%.17g", 0.1 + 0.2, "0.30000000000000004"},
        {"%.2f", 0.125, "0.12"},
        {"%.2f", 0.375, "0.38"},
        {"%.1f", 0.35, "0.3"},
        {"%.0f", 0.5, "0"},
        {"%.0f", 1.5, "2"},
        {"%.0f", 2.5, "2"},
        {"%.2f", 2.675, "2.67"},
        {"%.20f", 0.1, "0.10000000000000000555"},
        {"%.3e", 9.9995, "9.999e+00"},
        {"%g", 999999.5, "1e+06"},
        {"%g", 0.0001, "0.0001"},
        {"%#.2g", 99.8, "1.0e+02"},
        {"%#g", 1.0, "1.00000"},
        {"%#.0f", 3.0, "3."},
        {"%#.0e", 3.0, "3.e+00"},
        {"%+.3e", 0.0, "+0.000e+00"},
        {"% f", 1.5, " 1.500000"},
        {"%010.3f", -3.14159, "-00003.142"},
        {"%-+10.1f|", 2.25, "+2.2      |"},
        {"%e", 5e-324, "4.940656e-324"},
        {"%.16e", 1.7976931348623157e308, "1.7976931348623157e+308"},
        {"%f", 18446744073709551616.0, "18446744073709551616.000000"},
        {"%08f", from_bits(0xfff0000000000000ULL), "    -inf"},
        {"%+F", from_bits(0x7ff8000000000000ULL), "+NAN"},
    };
    CHECK_TABLE(cases);
}

TEST(every_digit_of_long_expansions)
{
    char out[1400];
    int n = snprintf(out, sizeof out, "%.1022f", 2.2250738585072014e-308);
    CHECK_EQ(n, 1024);
    CHECK_STR(out, "0.00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000002225073858507201383090232717332404064219215980462331830553327416887204434813918195854283159012511020564067339731035811005152434161553460108856012385377718821130777993532002330479610147442583636071921565046942503734208375250806650616658158948720491179968591639648500635908770118304874799780887753749949451580451605050915399856582470818645113537935804992115981085766051992433352114352390148795699609591288891602992641511063466313393663477586513029371762047325631781485664350872122828637642044846811407613911477062801689853244110024161447421618567166150540154285084716752901903161322778896729707373123334086988983175067838846926092773977972858659654941091369095406136467568702398678315290680984617210924625396728515625");
    n = snprintf(out, sizeof out, "%f", 1e300);
    CHECK_EQ(n, 308);
    CHECK_STR(out, "1000000000000000052504760255204420248704468581108159154915854115511802457988908195786371375080447864043704443832883878176942523235360430575644792184786706982848387200926575803737830233794788090059368953234970799945081119038967640880074652742780142494579258788820056842838115669472196386865459400540160.000000");
    n = snprintf(out, sizeof out, "%.1100f", 0.5);
    CHECK_EQ(n, 1102);
    CHECK_EQ(out[1101], '0');
    CHECK_EQ(out[1102], '\0');
}

TEST(hexadecimal_forms_are_exact)
{
    const double_case cases[] = {
        {"%a", 1.0, "0x1p+0"},
        {"%a", 0.1, "0x1.999999999999ap-4"},
        {"%A", -255.5, "-0X1.FFP+7"},
        {"%a", 0.0, "0x0p+0"},
        {"%a", 5e-324, "0x0.0000000000001p-1022"},
        {"%.1a", 1.97, "0x2.0p+0"},
        {"%.3a", 1.0, "0x1.000p+0"},
        {"%#a", 1.0, "0x1.p+0"},
        {"%12a|", 1.5, "    0x1.8p+0|"},
        {"%012a", -1.5, "-0x0001.8p+0"},
    };
    CHECK_TABLE(cases);
}

TEST(long_doubles_use_the_x87_format)
{
    char out[128];
    CHECK_EQ(snprintf(out, sizeof out, "%La", 1.0L), 6);
    CHECK_STR(out, "0x8p-3");
    snprintf(out, sizeof out, "%.0La", 1.99L);
    CHECK_STR(out, "0x1p+1");
    snprintf(out, sizeof out, "%.30Le", 0.1L);
    CHECK_STR(out, "1.000000000000000000013552527156e-01");
    snprintf(out, sizeof out, "%Lg", 1e4000L);
    CHECK_STR(out, "1e+4000");
    // The smallest subnormal, 2^-16445.
    long double tiny;
    unsigned char bytes[16] = {1};
    __builtin_memcpy(&tiny, bytes, sizeof tiny);
    snprintf(out, sizeof out, "%Le", tiny);
    CHECK_STR(out, "3.645200e-4951");
    snprintf(out, sizeof out, "%La", tiny);
    CHECK_STR(out, "0x0.000000000000001p-16385");
}

TEST(the_rounding_mode_decides_every_rounding)
{
    const rounding_case cases[] = {
        {2, "%.0f", 0.1, "1"},
        {1, "%.0f", 0.9, "0"},
        {1, "%.1f", -0.01, "-0.1"},
        {3, "%.0f", -1.9, "-1"},
        {2, "%.17g", 0.1, "0.10000000000000001"},
        {1, "%.16e", 0.1, "1.0000000000000000e-01"},
        {2, "%.1a", 1.01, "0x1.1p+0"},
        {1, "%.1a", 1.99, "0x1.fp+0"},
        {2, "%.2e", 1e-300, "1.01e-300"},
    };
    for (const rounding_case &c : cases) {
        th::set_case(c.format);
        char out[64];
        iso_cases::set_rounding(c.mode);
        snprintf(out, sizeof out, c.format, c.value);
        iso_cases::set_rounding(0);
        CHECK_STR(out, c.expected);
    }
}

TEST(integer_conversions_take_every_flag_precision_and_length)
{
    char out[128];
    const struct {
        const char *format;
        long value;
        const char *expected;
    } cases[] = {
        {"%.4x", 1, "0001"},
        {"%#x", 255, "0xff"},
        {"%#.3o", 8, "010"},
        {"%#o", 0, "0"},
        {"%.0d", 0, ""},
        {"%+d", 5, "+5"},
        {"% d", 6, " 6"},
        {"%08.3d", -42, "    -042"},
        {"%-6d|", -42, "-42   |"},
        {"%hhd", 300, "44"},
        {"%hu", 70000, "4464"},
        {"%ld", LONG_MIN, "-9223372036854775808"},
        {"%jx", -1, "ffffffffffffffff"},
        {"%zu", 123, "123"},
        {"%td", -7, "-7"},
    };
    for (const auto &c : cases) {
        th::set_case(c.format);
        snprintf(out, sizeof out, c.format, c.value);
        CHECK_STR(out, c.expected);
    }
    snprintf(out, sizeof out, "%*d|%-*d|%.*d", 5, 1, -4, 2, -1, 3);
    CHECK_STR(out, "    1|2   |3");
}

TEST(pointers_characters_strings_and_counts)
{
    char out[128];
    int n = snprintf(out, sizeof out, "%90p", reinterpret_cast<void *>(0x1234));
    CHECK_EQ(n, 90);
    CHECK_STR(out + 84, "0x1234");
    CHECK_EQ(out[83], ' ');
    snprintf(out, sizeof out, "%p|%-7p|", static_cast<void *>(nullptr), static_cast<void *>(nullptr));
    CHECK_STR(out, "(nil)|(nil)  |");
    snprintf(out, sizeof out, "%s|%.3s|%3c|%lc|%ls", static_cast<char *>(nullptr), "abcdef", 'x',
             static_cast<unsigned>('y'), L"wide");
    CHECK_STR(out, "(null)|abc|  x|y|wide");
    signed char hh = 0;
    long long ll = 0;
    snprintf(out, sizeof out, "abc%hhn%5d%lln", &hh, 1, &ll);
    CHECK_EQ(hh, 3);
    CHECK_EQ(ll, 8);
    snprintf(out, sizeof out, "%5%|%y|");
    CHECK_STR(out, "%|%y|");
}

TEST(numbered_arguments_and_the_host_libraries_extensions)
{
    char out[128];
    int n = snprintf(out, sizeof out, "%2$s %1$d|%3$*4$d|%5$.*6$f|%1$x", 7, "x", 3, 5, 2.5, 2);
    CHECK_EQ(n, 16);
    CHECK_STR(out, "x 7|    3|2.50|7");
    snprintf(out, sizeof out, "%1$*2$s|", "ab", -4);
    CHECK_STR(out, "ab  |");
    snprintf(out, sizeof out, "%C%S|%llf|%qd|%Zu", static_cast<unsigned>('A'), L"bc", 1.5L,
             5LL, static_cast<size_t>(6));
    CHECK_STR(out, "Abc|1.500000|5|6");
    snprintf(out, sizeof out, "%b|%#B|%'d|%-+ #05y|%*y|%.y", 5u, 2u, 1234567, -3, 7);
    CHECK_STR(out, "101|0B10|1234567|%#+-5y|%-3y|%.0y");
    errno = ENOENT;
    snprintf(out, sizeof out, "[%m]");
    CHECK_STR(out, "[No such file or directory]");
    errno = 0;
    CHECK_EQ(snprintf(out, sizeof out, "%65$d", 1), -1);
    CHECK_EQ(errno, EINVAL);
}

TEST(wide_characters_convert_through_the_current_locale)
{
    char out[64];
    // C: a byte for each of U+0000 to U+00FF, as wcrtomb.
    CHECK_EQ(snprintf(out, sizeof out, "%lc|%ls", 0xe9u, L"\u00e0b"), 4);
    CHECK_STR(out, "\xe9|\xe0" "b");
    CHECK(setlocale(LC_CTYPE, "C.UTF-8") != nullptr);
    CHECK_EQ(snprintf(out, sizeof out, "%lc|%5ls|%.4ls|%-4lc|", 0x20acu, L"\u20acx", L"a\u20acb",
                      0xe9u), 20);
    CHECK_STR(out, "\xe2\x82\xac| \xe2\x82\xacx|a\xe2\x82\xac|\xc3\xa9  |");
    errno = 0;
    CHECK_EQ(snprintf(out, sizeof out, "%lc", 0xd800u), -1);
    CHECK_EQ(errno, EILSEQ);
    errno = 0;
    CHECK_EQ(snprintf(out, sizeof out, "%lc", 0x110000u), -1);  // beyond Unicode
    CHECK_EQ(errno, EILSEQ);
    // Only a character there is room for is looked at.
    const wchar_t bad_second[] = {0x7bd, 0xd800, 0};
    CHECK_EQ(snprintf(out, sizeof out, "%.2ls", bad_second), 2);
    CHECK_EQ(snprintf(out, sizeof out, "%.3ls", bad_second), -1);
    setlocale(LC_CTYPE, "C");
}

TEST(errors_return_minus_one_with_errno)
{
    char out[16];
    errno = 0;
    CHECK_EQ(snprintf(out, sizeof out, "%lc", 0x20acu), -1);  // no such character in C
    CHECK_EQ(errno, EILSEQ);
    errno = 0;
    CHECK_EQ(snprintf(out, sizeof out, "%2147483648d", 1), -1);
    CHECK_EQ(errno, EOVERFLOW);
    errno = 0;
    CHECK_EQ(snprintf(nullptr, 0, "%*d%*d", INT_MAX, 1, 2, 3), -1);
    CHECK_EQ(errno, EOVERFLOW);
    errno = 0;
    CHECK_EQ(snprintf(out, sizeof out, "%*d", INT_MIN, 1), -1);
    CHECK_EQ(errno, EOVERFLOW);
    // A directive cut off by the end of the format.
    errno = 0;
    CHECK_EQ(snprintf(out, sizeof out, "ab%5"), -1);
    CHECK_EQ(errno, EINVAL);
    CHECK_EQ(snprintf(out, sizeof out, "ab%-.3l"), -1);
}

TEST(printf_goes_through_stdout_and_dprintf_writes_whole_chunks)
{
    // stdout without a buffer: the text reaches descriptor 1 in one write.
    CHECK_EQ(setvbuf(stdout, nullptr, _IONBF, 0), 0);
    fmt_test::capture c = fmt_test::capture_begin(1, "/tmp/iso_stdout");
    CHECK_EQ(printf("ab%dc", 42), 5);
    CHECK_EQ(th::count_calls(fmt_test::CALL_WRITE), 1);
    // With a buffer, the stream decides: nothing until the flush.
    static char buffer[256];
    CHECK_EQ(setvbuf(stdout, buffer, _IOFBF, sizeof buffer), 0);
    th::calls_reset();
    CHECK_EQ(printf("%s %d\n", "held", 1), 7);
    CHECK_EQ(th::count_calls(fmt_test::CALL_WRITE), 0);
    fflush(stdout);
    CHECK_EQ(th::count_calls(fmt_test::CALL_WRITE), 1);
    setvbuf(stdout, nullptr, _IONBF, 0);
    th::calls_reset();
    CHECK_EQ(dprintf(1, "%0600d\n", 7), 601);
    CHECK_EQ(th::count_calls(fmt_test::CALL_WRITE), 2);  // 512-byte chunks
    char out[1024];
    size_t n = fmt_test::capture_end(c, out, sizeof out);
    CHECK_EQ(n, 5u + 7u + 601u);
    CHECK_MEM(out, "ab42cheld 1\n0000", 16);
    // A write that fails makes the result -1.
    CHECK_EQ(dprintf(-1, "x"), -1);
}

TEST(streams_and_allocated_text)
{
    char *text = nullptr;
    CHECK_EQ(asprintf(&text, "%.3f|%5s", 2.0005, "ab"), 11);
    CHECK_STR(text, "2.001|   ab");  // 2.0005 is 2.000500000000000078...
    char memory[64] = {};
    FILE *m = fmemopen(memory, sizeof memory, "w");
    CHECK(m != nullptr);
    CHECK_EQ(fprintf(m, "%#.3x-%+.1e", 10, 12345.0), 14);
    fclose(m);
    CHECK_STR(memory, "0x00a-+1.2e+04");
    // A stream that cannot be written: -1, as the failing fwrite reports.
    FILE *r = fopen("/tmp/iso_read_only", "w+");
    CHECK(r != nullptr);
    fclose(r);
    r = fopen("/tmp/iso_read_only", "r");
    CHECK(r != nullptr);
    CHECK_EQ(fprintf(r, "x%d", 1), -1);
    CHECK(ferror(r) != 0);
    fclose(r);
    errno = 0;
    CHECK_EQ(fprintf(nullptr, "x"), -1);
    CHECK_EQ(errno, EINVAL);
}
