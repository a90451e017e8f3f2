// Under the iso layer the wide integer conversions follow C as its strtol
// and strtoul do: the same value, end and errno for the same text; and
// they skip the white space iswspace knows.
#include <errno.h>
#include <inttypes.h>
#include <locale.h>
#include <stdlib.h>
#include <wchar.h>

#include "tests/harness/harness.h"

namespace {

wchar_t wide_text[64];

const wchar_t *widen(const char *s)
{
    size_t i = 0;
    for (; s[i] != '\0'; ++i)
        wide_text[i] = static_cast<unsigned char>(s[i]);
    wide_text[i] = 0;
    return wide_text;
}

}  // namespace

TEST(wide_integers_follow_the_iso_byte_forms)
{
    const char *texts[] = {"0", "  42", "\t-17xyz", "+0x1fG", "0x", "0xg", "077", "089", "-", "",
                           "18446744073709551615", "18446744073709551616", "-9223372036854775808",
                           "-9223372036854775809", "9223372036854775808", "\v\f\r 12", "zz", "-1"};
    const int bases[] = {0, 1, 2, 8, 10, 16, 36, 37, -1};
    for (const char *t : texts) {
        th::set_case(t);
        const wchar_t *w = widen(t);
        for (int base : bases) {
            char *end = nullptr;
            wchar_t *wend = nullptr;
            errno = 0;
            long a = strtol(t, &end, base);
            int a_errno = errno;
            errno = 0;
            CHECK_EQ(wcstol(w, &wend, base), a);
            CHECK_EQ(errno, a_errno);
            CHECK_EQ(wend - w, end - t);
            errno = 0;
            unsigned long b = strtoul(t, &end, base);
            int b_errno = errno;
            errno = 0;
            CHECK_EQ(wcstoul(w, &wend, base), b);
            CHECK_EQ(errno, b_errno);
            CHECK_EQ(wend - w, end - t);
            CHECK_EQ(wcstoll(w, nullptr, base), strtoll(t, nullptr, base));
            CHECK_EQ(wcstoumax(w, nullptr, base), strtoumax(t, nullptr, base));
        }
    }
    // Saturation, as C says.
    errno = 0;
    CHECK_EQ(wcstol(L"99999999999999999999", nullptr, 10), 9223372036854775807l);
    CHECK_EQ(errno, ERANGE);
}

TEST(wide_integers_skip_the_locales_white_space)
{
    const wchar_t text[] = {0x3000, 0x2003, L'\t', L'-', L'7', 0};
    const wchar_t nothing[] = {0x3000, L'+', L'x', 0};
    wchar_t *end = nullptr;
    CHECK_STR(setlocale(LC_ALL, "C.UTF-8"), "C.UTF-8");
    CHECK_EQ(wcstol(text, &end, 10), -7l);
    CHECK(end == text + 5);
    CHECK_EQ(wcstol(nothing, &end, 10), 0l);
    CHECK(end == nothing);
    CHECK_STR(setlocale(LC_ALL, "C"), "C");
    CHECK_EQ(wcstol(text, &end, 10), 0l);
    CHECK(end == text);
}
