// The floating-point conversions, through snprintf.
#include <stdint.h>
#include <stdio.h>

#include "tests/format/format_cases.h"
#include "tests/harness/harness.h"

namespace {

constexpr double from_bits(uint64_t bits)
{
    return __builtin_bit_cast(double, bits);
}

// NaNs with a chosen sign bit: one computed at run time has it set.
constexpr double NAN_POSITIVE = from_bits(0x7ff8000000000000ULL);
constexpr double NAN_NEGATIVE = from_bits(0xfff8000000000000ULL);
constexpr double INF = from_bits(0x7ff0000000000000ULL);

using float_case = fmt_test::format_case<double>;

}  // namespace

TEST(conversions_give_the_digits_the_double_scaling_produces)
{
    const float_case cases[] = {
        {"%f", 3.14159, "3.141590"},
        {"%.2f", 0.125, "0.13"},
        {"%.0f", 0.5, "1"},
        {"%.0f", 1.5, "2"},
        {"%.0f", 2.5, "3"},
        {"%.0f", -0.5, "-1"},
        {"%.0f", 0.49999999999999994, "1"},
        {"%.2f", 2.675, "2.67"},
        {"%.2f", 1.005, "1.00"},
        {"%.1f", 0.95, "1.0"},
        {"%.1f", 0.05, "0.1"},
        {"%.1f", 9.95, "9.9"},
        {"%.3f", 99.9995, "99.999"},
        {"%f", 0.0, "0.000000"},
        {"%f", -0.0, "-0.000000"},
        {"%f", 1e-7, "0.000000"},
        {"%010.2f", -3.14159, "-000003.14"},
        {"%010.2f", 3.14159, "0000003.14"},
        {"%10.2f", 3.14159, "      3.14"},
        {"%-10.2f", 3.14159, "3.14      "},
        {"%f", INF, "inf"},
        {"%8f", -INF, "    -inf"},
        {"%-8f", NAN_POSITIVE, "nan     "},
        {"%08f", INF, "     inf"},
        {"%F", NAN_POSITIVE, "NAN"},
        {"%f", NAN_NEGATIVE, "-nan"},
        {"%f", 18446744073709551616.0, "inf"},
        {"%20f", 1e300, "inf"},
        {"%f", -1e20, "-inf"},
        {"%.0f", 18446744073709549568.0, "18446744073709549568"},
        {"%.0f", 4503599627370495.5, "4503599627370496"},
        {"%.19f", 0.5, "0.5000000000000000000"},
        {"%e", 0.0, "0.000000e+00"},
        {"%e", 123.456, "1.234560e+02"},
        {"%e", -0.000123456, "-1.234560e-04"},
        {"%.0e", 9.5, "1e+01"},
        {"%.1e", 9.96, "1.0e+01"},
        {"%.3e", 9.9995, "1.000e+01"},
        {"%E", 6.02214076e23, "6.022141E+23"},
        {"%e", 5e-324, "4.940656e-324"},
        {"%e", 1.7976931348623157e308, "1.797693e+308"},
        {"%e", 1e-100, "1.000000e-100"},
        {"%12e", 1.0, "1.000000e+00"},
        {"%-12.2e", 1.0, "1.00e+00    "},
        {"%012.2e", -1.0, "-0001.00e+00"},
        {"%012.2e", 1.0, "00001.00e+00"},
        {"%12e", INF, "inf"},
        {"%-12e", NAN_POSITIVE, "nan"},
        {"%012e", -INF, "-inf"},
        {"%g", 0.0001, "0.0001"},
        {"%g", 0.00001, "1e-05"},
        {"%g", 123456.0, "123456"},
        {"%g", 1234567.0, "1.23457e+06"},
        {"%g", 100.0, "100"},
        {"%g", 999999.5, "1000000"},
        {"%g", 9.9999996, "10"},
        {"%g", 0.000099999996, "1e-04"},
        {"%g", 0.0, "0"},
        {"%g", -0.0, "-0"},
        {"%G", 1e-10, "1E-10"},
        {"%g", 1e15, "1e+15"},
        {"%g", 1e16, "1e+16"},
        {"%g", 1e100, "1e+100"},
        {"%g", 1.5e-7, "1.5e-07"},
        {"%.0g", 123.0, "1e+02"},
        {"%.1g", 0.5, "0.5"},
        {"%.2g", 0.125, "0.13"},
        {"%.3g", 2.675, "2.67"},
        {"%.3g", 100.0, "100"},
        {"%.3g", 1000.0, "1e+03"},
        {"%.10g", 1.0 / 3.0, "0.3333333333"},
        {"%.16g", 0.1, "0.1"},
        {"%8g", 1.5, "     1.5"},
        {"%-8g", 1.5, "1.5     "},
        {"%08g", -1.5, "-00001.5"},
        {"%08g", 1.5, "000001.5"},
        {"%08g", -INF, "-0000inf"},
        {"%-8g", NAN_POSITIVE, "nan     "},
        {"%08G", NAN_POSITIVE, "00000NAN"},
        {"%#g", 1.5, "1.5"},
        {"%+f", 1.5, "1.500000"},
        {"% e", 1.5, "1.500000e+00"},
        {"%lf", 1.5, "1.500000"},
        {"%le", 3.5, "3.500000e+00"},
    };
    CHECK_TABLE(cases);
}

TEST(a_nan_computed_at_run_time_prints_with_its_sign)
{
    volatile double zero = 0.0;
    double computed = zero / zero;
    char out[16];
    snprintf(out, sizeof out, "%f|%e|%g", computed, computed, computed);
    CHECK_STR(out, "-nan|-nan|-nan");
}

TEST(more_edges_of_the_three_styles)
{
    const float_case cases[] = {
        // Rounding carries into the integer part and into the next decade.
        {"%.2f", 9.999, "10.00"},
        {"%.0f", 9.5, "10"},
        {"%.3e", 9.99999, "1.000e+01"},
        {"%e", 1e22, "1.000000e+22"},
        {"%E", 1e-300, "1.000000E-300"},
        {"%.18e", 1.0, "1.000000000000000000e+00"},
        {"%.0e", 0.0, "0e+00"},
        {"%e", -0.0, "-0.000000e+00"},
        // Upper-case texts and the sign of a negative NaN in every style.
        {"%E", -INF, "-INF"},
        {"%G", INF, "INF"},
        {"%g", NAN_NEGATIVE, "-nan"},
        {"%08g", NAN_NEGATIVE, "-0000nan"},
        {"%-9e", NAN_NEGATIVE, "-nan"},
        {"%9F", -INF, "     -INF"},
        {"%-6f", -INF, "-inf  "},
        // 'g' picks the style from the unrounded exponent.
        {"%g", 0.0001234, "0.0001234"},
        {"%g", 123456789.0, "1.23457e+08"},
        {"%G", 1.5e-7, "1.5E-07"},
        {"%.1g", 9.5, "10"},
        {"%g", 5e-324, "4.94066e-324"},
        {"%g", 1.7976931348623157e308, "1.79769e+308"},
        {"%.16g", 1.0 / 3.0, "0.3333333333333333"},
        {"%g", 100000.0, "100000"},
        {"%g", 1000000.0, "1e+06"},
        {"%-10g", -2.5, "-2.5      "},
        {"%010g", 2.5e-10, "0002.5e-10"},
        // Width with a body longer than it.
        {"%3f", 3.5, "3.500000"},
        {"%3e", 3.5, "3.500000e+00"},
        {"%2g", 3.5, "3.5"},
    };
    CHECK_TABLE(cases);
}

// Past the digits the 64-bit scaling can hold, 'f' and 'e' still give
// exactly the requested number of fraction digits, the ones beyond the
// computed digits being '0'; 'g' works with at most 16 significant digits.
TEST(precisions_past_the_computed_digits)
{
    const float_case cases[] = {
        {"%.25f", 0.5, "0.5000000000000000000000000"},
        {"%.20f", 1.25, "1.25000000000000000000"},
        {"%-30.21f", -2.0, "-2.000000000000000000000      "},
        {"%030.21f", -2.0, "-0000002.000000000000000000000"},
        {"%.19e", 1.5, "1.5000000000000000000e+00"},
        {"%.25e", -2.5e5, "-2.5000000000000000000000000e+05"},
        {"%032.20e", 1.0, "0000001.00000000000000000000e+00"},
        {"%.17g", 0.1, "0.1"},
        {"%.40g", 1.0 / 3.0, "0.3333333333333333"},
        {"%.20g", 1e18, "1e+18"},
        {"%.30G", 1e-5, "1E-05"},
        {"%.20g", 5e19, "5e+19"},
    };
    CHECK_TABLE(cases);
}

TEST(huge_precision_is_measured_without_overrunning_anything)
{
    char out[16];
    // 1, the point, 100000 digits.
    CHECK_EQ(snprintf(out, sizeof out, "%.100000f", 1.0), 100002);
    CHECK_STR(out, "1.0000000000000");
    CHECK_EQ(snprintf(nullptr, 0, "%.100000e", -1.0), 100007);
    CHECK_EQ(snprintf(out, sizeof out, "%.99999999999g", 0.25), 4);
    CHECK_STR(out, "0.25");
}
