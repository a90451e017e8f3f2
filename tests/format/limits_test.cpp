// Widths, precisions and counts at the edge of int.  Each case formats
// about 2^31 characters.
#include <errno.h>
#include <stdint.h>
#include <stdio.h>

#include "tests/harness/harness.h"

namespace {

// The output passes INT_MAX characters, so there is no count: -1 with
// errno EOVERFLOW.  The buffer still gets its first characters and a
// terminator.
template <class T> struct long_case {
    const char *format;
    T value;
    const char *start;
};

template <class T> void check_long_outputs(const long_case<T> *cases, long n)
{
    for (long i = 0; i < n; ++i) {
        th::set_case(cases[i].format);
        char out[7];
        errno = 0;
        CHECK_EQ(snprintf(out, sizeof out, cases[i].format, cases[i].value), -1);
        CHECK_EQ(errno, EOVERFLOW);
        CHECK_STR(out, cases[i].start);
    }
}

#define CHECK_LONG_OUTPUTS(cases) check_long_outputs(cases, sizeof cases / sizeof cases[0])

}  // namespace

// A width digit run stops growing at INT_MAX (a wrapped width would give a
// short field and a positive count); the output is then one character
// longer than INT_MAX.
TEST(a_width_past_int_max_gives_a_field_of_int_max_and_no_count)
{
    char out[8];
    errno = 0;
    CHECK_EQ(snprintf(out, sizeof out, "a%99999999999d", 5), -1);
    CHECK_EQ(errno, EOVERFLOW);
    CHECK_STR(out, "a      ");
}

// Every conversion that pads does so to the saturated width, on the side
// its flags say.
TEST(every_padded_conversion_takes_the_saturated_width)
{
    const long_case<int> integers[] = {
        {"%099999999999dx", -5, "-00000"},
        {"%-99999999999xx", 255, "ff    "},
        {"%-99999999999cx", 'c', "c     "},
        {"%99999999999cx", 'c', "      "},
    };
    CHECK_LONG_OUTPUTS(integers);

    static const uint32_t wide_text[] = {'w', 0x20AC, 0};
    const long_case<const char *> strings[] = {
        {"%99999999999sx", "ab", "      "},
        {"%-99999999999sx", "ab", "ab    "},
        {"%-99999999999sx", nullptr, "(null)"},
    };
    CHECK_LONG_OUTPUTS(strings);
    const long_case<const uint32_t *> wide_strings[] = {
        {"%-99999999999lsx", wide_text, "w\xe2\x82\xac  "},
    };
    CHECK_LONG_OUTPUTS(wide_strings);
    const long_case<uint32_t> wide_chars[] = {
        {"%-99999999999lcx", 0x20AC, "\xe2\x82\xac   "},
    };
    CHECK_LONG_OUTPUTS(wide_chars);

    const long_case<double> doubles[] = {
        {"%-99999999999fx", 1.0, "1.0000"},
        {"%99999999999fx", 1.0, "      "},
        {"%099999999999ex", -1.0, "-00000"},
        {"%-99999999999gx", 1.0, "1     "},
        {"%099999999999gx", -1.5, "-00000"},
        {"%-99999999999fx", -__builtin_bit_cast(double, 0x7ff0000000000000ULL), "-inf  "},
    };
    CHECK_LONG_OUTPUTS(doubles);
}

// A precision past INT_MAX stops at INT_MAX: 'f' and 'e' give that many
// fraction digits, '0' beyond the computed ones.
TEST(a_precision_past_int_max_gives_int_max_fraction_digits)
{
    const long_case<double> cases[] = {
        {"%.99999999999f", 1.5, "1.5000"},
        {"%.99999999999e", -2.5, "-2.500"},
        {"%.2147483647f", 0.25, "0.2500"},
    };
    CHECK_LONG_OUTPUTS(cases);
    // One digit fewer fits: "1", the point and INT_MAX - 2 digits.
    char out[8];
    errno = 0;
    CHECK_EQ(snprintf(out, sizeof out, "%.2147483645f", 1.0), 2147483647);
    CHECK_EQ(errno, 0);
    CHECK_STR(out, "1.00000");
}

// asprintf measures first: a text longer than INT_MAX is refused with
// EOVERFLOW before anything is allocated.
TEST(asprintf_refuses_a_text_longer_than_int_max)
{
    char *p = reinterpret_cast<char *>(0x1234);
    errno = 0;
    CHECK_EQ(asprintf(&p, "%2147483647d%d", 1, 2), -1);
    CHECK_EQ(errno, EOVERFLOW);
    CHECK_EQ(p, reinterpret_cast<char *>(0x1234));
}
