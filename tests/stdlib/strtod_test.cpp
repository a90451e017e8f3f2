// Text to floating point: the grammar and where the end pointer stops,
// rounding at the edges of each format, range errors, the special words,
// long digit strings whose rounding is decided at their very end, and atof.
#include <errno.h>
#include <stdint.h>
#include <stdlib.h>

#include "tests/harness/harness.h"

namespace {

uint64_t bits_of(double v) { return __builtin_bit_cast(uint64_t, v); }
uint32_t bits_of(float v) { return __builtin_bit_cast(uint32_t, v); }

struct double_row {
    const char *text;
    uint64_t bits;
    long end;  // offset of *endptr from the start of text
    int error;
};

constexpr double_row double_rows[] = {
    // Grammar: white space, sign, digits, point, exponent.
    {"0", 0, 1, 0},
    {"-0", 0x8000000000000000, 2, 0},
    {" \t\n\v\f\r+1.5", 0x3FF8000000000000, 10, 0},
    {"123abc", 0x405EC00000000000, 3, 0},
    {".5", 0x3FE0000000000000, 2, 0},
    {"5.", 0x4014000000000000, 2, 0},
    {"1e", 0x3FF0000000000000, 1, 0},
    {"1e+", 0x3FF0000000000000, 1, 0},
    {"1E-x", 0x3FF0000000000000, 1, 0},
    {"1e+5x", 0x40F86A0000000000, 4, 0},
    {"1.5.5", 0x3FF8000000000000, 3, 0},
    {"", 0, 0, 0},
    {".", 0, 0, 0},
    {"  -", 0, 0, 0},
    {"  .e1", 0, 0, 0},
    {"+-1", 0, 0, 0},
    {"\x85" "1", 0, 0, 0},
    // Hexadecimal: the binary exponent is optional, "0x" alone is a 0.
    {"0x", 0, 1, 0},
    {"-0x", 0x8000000000000000, 2, 0},
    {"0x.p1", 0, 1, 0},
    {"0xg", 0, 1, 0},
    {"0x1p", 0x3FF0000000000000, 3, 0},
    {"0x1.8p1", 0x4008000000000000, 7, 0},
    {"0X.8P-1", 0x3FD0000000000000, 7, 0},
    {"0xA", 0x4024000000000000, 3, 0},
    {"0x1.fffffffffffffp1023", 0x7FEFFFFFFFFFFFFF, 22, 0},
    {"0x1.fffffffffffff8p1023", 0x7FF0000000000000, 23, ERANGE},
    {"0x1.fffffffffffff7ffffffp1023", 0x7FEFFFFFFFFFFFFF, 29, 0},
    // Special words, in any case; "infinit" is "inf" and a rest.
    {"inf", 0x7FF0000000000000, 3, 0},
    {"-INFINITY", 0xFFF0000000000000, 9, 0},
    {"iNfinit", 0x7FF0000000000000, 3, 0},
    {"in", 0, 0, 0},
    {"nan", 0x7FF8000000000000, 3, 0},
    {"-NaN", 0xFFF8000000000000, 4, 0},
    {"nan(123)", 0x7FF800000000007B, 8, 0},
    {"nan(0x1f)", 0x7FF800000000001F, 9, 0},
    {"nan(010)", 0x7FF8000000000008, 8, 0},
    {"nan(abc_9)", 0x7FF8000000000000, 10, 0},
    {"nan()", 0x7FF8000000000000, 5, 0},
    {"nan(", 0x7FF8000000000000, 3, 0},
    {"nan(-1)", 0x7FF8000000000000, 3, 0},
    {"nan(0x8000000000001)", 0x7FF8000000000001, 20, 0},
    // Rounding to nearest, ties to even.
    {"0.1", 0x3FB999999999999A, 3, 0},
    {"9007199254740993", 0x4340000000000000, 16, 0},
    {"9007199254740995", 0x4340000000000002, 16, 0},
    {"9007199254740993.0000000000000000000001", 0x4340000000000001, 39, 0},
    {"0x1.00000000000008p0", 0x3FF0000000000000, 20, 0},
    {"0x1.00000000000018p0", 0x3FF0000000000002, 20, 0},
    {"0x1.000000000000080000000000001p0", 0x3FF0000000000001, 33, 0},
    // The top: DBL_MAX, just under and just over the overflow boundary.
    {"1.7976931348623157e308", 0x7FEFFFFFFFFFFFFF, 22, 0},
    {"1.7976931348623158079e308", 0x7FEFFFFFFFFFFFFF, 25, 0},
    {"1.797693134862315808e308", 0x7FF0000000000000, 24, ERANGE},
    {"1e309", 0x7FF0000000000000, 5, ERANGE},
    {"-1e309", 0xFFF0000000000000, 6, ERANGE},
    {"1e999999999999999999999", 0x7FF0000000000000, 23, ERANGE},
    {"0e999999999999999999999", 0, 23, 0},
    // The bottom: DBL_MIN, subnormals, the halfway points around the
    // smallest one, and zero from a non-zero text.
    {"2.2250738585072014e-308", 0x0010000000000000, 23, 0},
    {"2.2250738585072011e-308", 0x000FFFFFFFFFFFFF, 23, ERANGE},
    {"4.9406564584124654e-324", 1, 23, ERANGE},
    {"2.4703282292062327e-324", 0, 23, ERANGE},
    {"2.4703282292062328e-324", 1, 23, ERANGE},
    {"0x1p-1074", 1, 9, 0},
    {"0x1p-1075", 0, 9, ERANGE},
    {"0x1.0000000000001p-1075", 1, 23, ERANGE},
    {"0x1.8p-1074", 2, 11, ERANGE},
    {"-0x1p-1076", 0x8000000000000000, 10, ERANGE},
    {"0x1.fffffffffffffp-1023", 0x0010000000000000, 23, ERANGE},
    {"0x1.fffffffffffffcp-1023", 0x0010000000000000, 24, 0},
    {"1e-400", 0, 6, ERANGE},
    {"0e-99999", 0, 8, 0},
    {"-1e-999999999999999999999", 0x8000000000000000, 25, ERANGE},
};

template <size_t N> void check_double_rows(const double_row (&rows)[N])
{
    for (const double_row &r : rows) {
        th::set_case(r.text);
        char *end = nullptr;
        errno = 0;
        double v = strtod(r.text, &end);
        int error = errno;
        CHECK_EQ(bits_of(v), r.bits);
        CHECK_EQ(end - r.text, r.end);
        CHECK_EQ(error, r.error);
    }
}

TEST(strtod_converts_the_table)
{
    check_double_rows(double_rows);
}

// Texts known for breaking conversions: halfway points spelled out to
// their last digit and a digit either side, values just off a tie by
// one unit in the 17th to 50th digit, Paxson's hard cases, and the
// largest subnormal that once made converters loop.
constexpr double_row hard_rows[] = {
    {"2.2250738585072012e-308", 0x0010000000000000, 23, ERANGE},
    {"1.00000000000000011102230246251565404236316680908203125", 0x3FF0000000000000, 55, 0},
    {"1.00000000000000011102230246251565404236316680908203124", 0x3FF0000000000000, 55, 0},
    {"1.00000000000000011102230246251565404236316680908203126", 0x3FF0000000000001, 55, 0},
    {"1.50000000000000011102230246251565404236316680908203125", 0x3FF8000000000000, 55, 0},
    {"9007199254740992.5", 0x4340000000000000, 18, 0},
    {"9007199254740991.4999999999999999999999999999999995", 0x433FFFFFFFFFFFFF, 51, 0},
    {"0.500000000000000166533453693773481063544750213623046875", 0x3FE0000000000002, 56, 0},
    {"0.500000000000000166547006220929549868969843373633921146392822265625", 0x3FE0000000000002, 68, 0},
    {"0.50000000000000016656055874808561867439493653364479541778564453125", 0x3FE0000000000002, 67, 0},
    {"9214843084008499", 0x43405E6CEC57761A, 16, 0},
    {"30078505129381147446200", 0x44997A3C7271B021, 23, 0},
    {"1777820000000000000001", 0x4458180D5BAD2E3E, 22, 0},
    {"0.3932922657273", 0x3FD92BB352C4623A, 15, 0},
    {"3.518437208883201171875e13", 0x42C0000000000002, 26, 0},
    {"62.5364939768271845828", 0x404F44ABD5AA7CA4, 22, 0},
    {"8.10109172351e-10", 0x3E0BD5CBAEF0FD0C, 17, 0},
    {"7.038531e-26", 0x3AB5C87FB0000000, 12, 0},
    // 10^23 lies exactly halfway between two doubles and goes to the even
    // one; 2^1023 printed with 15 digits lies under half a unit above it.
    {"1e23", 0x44B52D02C7E14AF6, 4, 0},
    {"8.98846567431158e307", 0x7FE0000000000000, 20, 0},
    // DBL_MAX plus just under half a unit, in full.
    {"179769313486231580793728971405303415079934132710037826936173778980444968292764750946649017977587207096330286416692887910946555547851940402630657488671505820681908902000708383676273854845817711531764475730270069855571366959622842914819860834936475292719074168444365510704342711559699508093042880177904174497791e0",
     0x7FEFFFFFFFFFFFFF, 311, 0},
};

// Around the short-text path: 19 significant digits and more, digits cut
// off that are all zeros but the last, powers of ten at the ends of its
// table and where 5^q stops being exact in 128 bits, results it hands on
// (subnormal, zero, the largest finite), and ties it cannot decide.
constexpr double_row short_path_rows[] = {
    {"9999999999999999999", 0x43E158E460913D00, 19, 0},
    {"99999999999999999999", 0x4415AF1D78B58C40, 20, 0},
    {"12345678901234567890123", 0x4484EA15B273B38A, 23, 0},
    {"1234567890123456789000000000000000000000001", 0x48AC58234D97F2B6, 43, 0},
    {"1e308", 0x7FE1CCF385EBC8A0, 5, 0},
    {"1234567890123456789e290", 0x7FE5F9DD9EDB185D, 23, 0},
    {"1e-307", 0x0031FA182C40C60D, 6, 0},
    {"1e-320", 0x00000000000007E8, 6, ERANGE},
    {"1234567890123456789e-326", 0x0008E0A3A2BC301F, 24, ERANGE},
    {"5e-343", 0, 6, ERANGE},
    {"1e55", 0x4B5A19E96A19FC41, 4, 0},
    {"1e56", 0x4B905031E2503DA9, 4, 0},
    {"3.0517578125e-5", 0x3F00000000000000, 15, 0},
    {"0.30000000000000004", 0x3FD3333333333334, 19, 0},
    {"72057594037927945", 0x4370000000000001, 17, 0},
    {"7.2057594037927945e16", 0x4370000000000001, 21, 0},
    {"4503599627370497.5", 0x4330000000000002, 18, 0},
};

TEST(strtod_converts_around_the_short_text_path)
{
    check_double_rows(short_path_rows);
}

TEST(strtod_converts_the_classic_hard_cases)
{
    check_double_rows(hard_rows);
}

struct float_row {
    const char *text;
    uint32_t bits;
    long end;
    int error;
};

constexpr float_row float_rows[] = {
    {"0.1", 0x3DCCCCCD, 3, 0},
    {"-1.5e1", 0xC1700000, 6, 0},
    {"16777217", 0x4B800000, 8, 0},
    {"16777219", 0x4B800002, 8, 0},
    {"0x1.000001p0", 0x3F800000, 12, 0},
    {"3.4028235e38", 0x7F7FFFFF, 12, 0},
    {"3.4028236e38", 0x7F800000, 12, ERANGE},
    {"1.17549435e-38", 0x00800000, 14, 0},
    {"1.1754942e-38", 0x007FFFFF, 13, ERANGE},
    {"1.4e-45", 1, 7, ERANGE},
    {"7e-46", 0, 5, ERANGE},
    {"7.1e-46", 1, 7, ERANGE},
    {"0x1p-149", 1, 8, 0},
    {"1e-50", 0, 5, ERANGE},
    {"-inf", 0xFF800000, 4, 0},
    {"nan(0x400001)", 0x7FC00001, 13, 0},
};

TEST(strtof_rounds_to_float_directly)
{
    for (const float_row &r : float_rows) {
        th::set_case(r.text);
        char *end = nullptr;
        errno = 0;
        float v = strtof(r.text, &end);
        int error = errno;
        CHECK_EQ(bits_of(v), r.bits);
        CHECK_EQ(end - r.text, r.end);
        CHECK_EQ(error, r.error);
    }
}

struct long_double_row {
    const char *text;
    uint64_t mantissa;
    uint16_t sign_exponent;
    long end;
    int error;
};

constexpr long_double_row long_double_rows[] = {
    {"0.1", 0xCCCCCCCCCCCCCCCD, 0x3FFB, 3, 0},
    {"-2", 0x8000000000000000, 0xC000, 2, 0},
    {"18446744073709551617", 0x8000000000000000, 0x403F, 20, 0},
    {"18446744073709551619", 0x8000000000000002, 0x403F, 20, 0},
    {"1.18973149535723176502e4932", 0xFFFFFFFFFFFFFFFF, 0x7FFE, 27, 0},
    {"1.18973149535723176509e4932", 0x8000000000000000, 0x7FFF, 27, ERANGE},
    {"1e4933", 0x8000000000000000, 0x7FFF, 6, ERANGE},
    {"0x1p-16445", 1, 0, 10, 0},
    {"3.6e-4951", 1, 0, 9, ERANGE},
    {"0x1p-16446", 0, 0, 10, ERANGE},
    {"-0x1.8p-16445", 2, 0x8000, 13, ERANGE},
    // A lost bit below the rounding bit still makes the subnormal inexact.
    {"0x1.0000000000000001p-16445", 1, 0, 27, ERANGE},
    {"1e-5000", 0, 0, 7, ERANGE},
    {"-nan", 0xC000000000000000, 0xFFFF, 4, 0},
    {"infinity", 0x8000000000000000, 0x7FFF, 8, 0},
};

struct x87_bits {
    uint64_t mantissa;
    uint16_t sign_exponent;
    uint16_t padding[3];
};

TEST(strtold_builds_the_x87_format)
{
    for (const long_double_row &r : long_double_rows) {
        th::set_case(r.text);
        char *end = nullptr;
        errno = 0;
        long double v = strtold(r.text, &end);
        int error = errno;
        x87_bits bits = __builtin_bit_cast(x87_bits, v);
        CHECK_EQ(bits.mantissa, r.mantissa);
        CHECK_EQ(bits.sign_exponent, r.sign_exponent);
        CHECK_EQ(end - r.text, r.end);
        CHECK_EQ(error, r.error);
    }
}

// "9007199254740993" (halfway between two doubles), a point, zeros and a
// last digit, in static storage.
constinit char long_text[1200] = {};

const char *halfway_with_tail(int zeros, char last)
{
    const char head[] = "9007199254740993.";
    int n = 0;
    for (; head[n] != '\0'; ++n)
        long_text[n] = head[n];
    for (int i = 0; i < zeros; ++i)
        long_text[n++] = '0';
    long_text[n++] = last;
    long_text[n] = '\0';
    return long_text;
}

TEST(a_tie_is_decided_by_the_last_of_over_a_thousand_digits)
{
    struct {
        int zeros;
        char last;
        uint64_t bits;
    } cases[] = {
        {1100, '0', 0x4340000000000000},  // an exact tie: to even
        {1100, '1', 0x4340000000000001},  // a hair above: up
        {790, '1', 0x4340000000000001},
        {10, '1', 0x4340000000000001},
    };
    for (const auto &c : cases) {
        th::set_case(c.zeros);
        const char *text = halfway_with_tail(c.zeros, c.last);
        char *end = nullptr;
        CHECK_EQ(bits_of(strtod(text, &end)), c.bits);
        CHECK_EQ(end - text, 17L + c.zeros + 1);
    }
    // Just below the tie: the digits before the last are 9s.
    halfway_with_tail(1100, '9');
    long_text[15] = '2';
    for (int i = 17; i < 17 + 1100; ++i)
        long_text[i] = '9';
    CHECK_EQ(bits_of(strtod(long_text, nullptr)), 0x4340000000000000u);
}

TEST(errno_is_untouched_without_a_range_error)
{
    const char *texts[] = {"1.5", "", "x", "nan", "-inf", "0x1p-149", "0e-500", "1e"};
    for (const char *text : texts) {
        th::set_case(text);
        errno = 12345;
        strtod(text, nullptr);
        CHECK_EQ(errno, 12345);
        strtof(text, nullptr);
        CHECK_EQ(errno, 12345);
        strtold(text, nullptr);
        CHECK_EQ(errno, 12345);
    }
}

TEST(atof_is_strtod_without_an_end)
{
    errno = 0;
    CHECK_EQ(bits_of(atof("  -2.5e1xyz")), bits_of(-25.0));
    CHECK_EQ(bits_of(atof("0x1p-2")), bits_of(0.25));
    CHECK_EQ(bits_of(atof("junk")), 0u);
    CHECK_EQ(errno, 0);
    CHECK_EQ(bits_of(atof("1e400")), 0x7FF0000000000000u);
    CHECK_EQ(errno, ERANGE);
}

}  // namespace
