// The wide numeric conversions give exactly what the byte forms give for
// the same text (value bits, end, errno), on a table of edge cases and on
// generated decimal and hexadecimal texts; a wide character whose low
// byte looks like a digit or a space is neither.
#include <errno.h>
#include <inttypes.h>
#include <locale.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

#include "tests/harness/harness.h"

namespace {

wchar_t wide_text[20000];

const wchar_t *widen(const char *s)
{
    size_t i = 0;
    for (; s[i] != '\0'; ++i)
        wide_text[i] = static_cast<unsigned char>(s[i]);
    wide_text[i] = 0;
    return wide_text;
}

template <typename T> bool same_bits(T a, T b)
{
    return memcmp(&a, &b, sizeof(T) == 16 ? 10 : sizeof(T)) == 0;
}

// Every conversion of text against its byte form.
void check_text(const char *text)
{
    const wchar_t *w = widen(text);
    char *end = nullptr;
    wchar_t *wend = nullptr;
    const int bases[] = {0, 2, 8, 10, 16, 36};
    for (int base : bases) {
        long a = strtol(text, &end, base);
        long b = wcstol(w, &wend, base);
        CHECK_EQ(a, b);
        CHECK_EQ(wend - w, end - text);
        CHECK_EQ(strtoul(text, &end, base), wcstoul(w, &wend, base));
        CHECK_EQ(wend - w, end - text);
        CHECK_EQ(strtoll(text, nullptr, base), wcstoll(w, nullptr, base));
        CHECK_EQ(strtoull(text, nullptr, base), wcstoull(w, nullptr, base));
        CHECK_EQ(strtoimax(text, nullptr, base), wcstoimax(w, nullptr, base));
        CHECK_EQ(strtoumax(text, nullptr, base), wcstoumax(w, nullptr, base));
    }
    errno = 0;
    double d = strtod(text, &end);
    int d_errno = errno;
    errno = 0;
    double wd = wcstod(w, &wend);
    CHECK(same_bits(d, wd));
    CHECK_EQ(errno, d_errno);
    CHECK_EQ(wend - w, end - text);
    errno = 0;
    float f = strtof(text, &end);
    int f_errno = errno;
    errno = 0;
    CHECK(same_bits(f, wcstof(w, &wend)));
    CHECK_EQ(errno, f_errno);
    CHECK_EQ(wend - w, end - text);
    errno = 0;
    long double ld = strtold(text, &end);
    int ld_errno = errno;
    errno = 0;
    CHECK(same_bits(ld, wcstold(w, &wend)));
    CHECK_EQ(errno, ld_errno);
    CHECK_EQ(wend - w, end - text);
}

uint64_t next_random(uint64_t &state)
{
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
}

}  // namespace

TEST(wide_conversions_match_the_byte_forms_on_edge_cases)
{
    const char *texts[] = {
        "0", "  42", "\t-17xyz", "+0x1fG", "0X", "0x", "077", "089", "-", "", " + 1",
        "18446744073709551615", "18446744073709551616", "-9223372036854775808", "zz",
        "1.5", ".5e", "1e+", "1e-400", "1e400", "-0", "0x1.8p3", "0x.p1", "inf", "-Infinity",
        "nan", "nAn(0x12)", "nan(", "nan(abc_9)", "4.9406564584124654e-324", "2.2250738585072011e-308",
        "1.7976931348623157e308", "1.7976931348623159e308", "3.4028235e38", "1e-46",
        "0.1000000000000000055511151231257827021181583404541015625", "\v\f\r 12", "1,5",
        "123456789012345678901234567890e-20",
    };
    for (const char *t : texts) {
        th::set_case(t);
        check_text(t);
    }
}

TEST(wide_conversions_match_the_byte_forms_on_generated_texts)
{
    uint64_t state = 0x9e3779b97f4a7c15u;
    static char text[600];
    for (int i = 0; i < 3000; ++i) {
        th::set_case(i);
        size_t n = 0;
        uint64_t r = next_random(state);
        if (r & 1)
            text[n++] = (r & 2) ? '-' : '+';
        bool hex = (r >> 2) % 5 == 0;
        if (hex) {
            text[n++] = '0';
            text[n++] = 'x';
        }
        size_t digits = 1 + next_random(state) % ((r >> 5) % 7 == 0 ? 500 : 25);
        size_t point = next_random(state) % (digits + 1);
        for (size_t k = 0; k < digits; ++k) {
            if (k == point)
                text[n++] = '.';
            unsigned d = static_cast<unsigned>(next_random(state) % (hex ? 16 : 10));
            text[n++] = "0123456789abcdef"[d];
        }
        if ((r >> 8) & 1) {
            n += static_cast<size_t>(
                snprintf(text + n, 32, "%c%d", hex ? 'p' : 'e',
                         static_cast<int>(next_random(state) % 700) - 350));
        }
        text[n] = '\0';
        check_text(text);
    }
    // A long text: every digit is read, as strtod reads them.
    static char longest[19000];
    memset(longest, '9', sizeof longest - 1);
    longest[1] = '.';
    check_text(longest);
}

TEST(wide_characters_beyond_ascii_are_not_digits_signs_or_spaces)
{
    // Each has a low byte that is a digit, a letter, a sign or a space.
    const wchar_t stops[] = {0x135, 0x161, 0x10031, 0x12B, 0x12D, 0x120, 0x109, 0x661, 0xFF11, -0x100 + '1'};
    for (wchar_t c : stops) {
        th::set_case(static_cast<long>(c));
        wchar_t text[] = {L'1', L'2', c, L'3', 0};
        wchar_t *end = nullptr;
        CHECK_EQ(wcstol(text, &end, 36), 38l);
        CHECK(end == text + 2);
        CHECK(wcstod(text, &end) == 12.0);
        CHECK(end == text + 2);
        wchar_t leading[] = {c, L'5', 0};
        CHECK_EQ(wcstol(leading, &end, 10), 0l);
        CHECK(end == leading);
        CHECK(wcstod(leading, &end) == 0.0);
        CHECK(end == leading);
    }
    wchar_t nan_text[] = {L'n', L'a', L'n', L'(', 0x131, L')', 0};
    wchar_t *end = nullptr;
    wcstod(nan_text, &end);
    CHECK(end == nan_text + 3);
    wchar_t inf_text[] = {L'i', L'n', 0x166, 0};
    CHECK(wcstod(inf_text, &end) == 0.0);
    CHECK(end == inf_text);
}

TEST(wcstod_skips_the_locales_white_space)
{
    const wchar_t text[] = {0x3000, 0x2003, L'\t', L'1', L'.', L'5', 0};
    const wchar_t nothing[] = {0x3000, L'x', 0};
    wchar_t *end = nullptr;
    CHECK_STR(setlocale(LC_ALL, "C.UTF-8"), "C.UTF-8");
    CHECK(wcstod(text, &end) == 1.5);
    CHECK(end == text + 6);
    CHECK(wcstof(text, &end) == 1.5f);
    CHECK(wcstold(text, &end) == 1.5L);
    CHECK(wcstod(nothing, &end) == 0.0);
    CHECK(end == nothing);
    // wcstol follows strtol, which skips only tab, newline and space.
    const wchar_t integer[] = {0x3000, L'7', 0};
    CHECK_EQ(wcstol(integer, &end, 10), 0l);
    CHECK_STR(setlocale(LC_ALL, "C"), "C");
    CHECK(wcstod(text, &end) == 0.0);
    CHECK(end == text);
}
