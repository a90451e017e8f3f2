// Wide strings: each function on a few telling inputs, characters beyond
// one byte and negative wchar_t values included, and wcsftime against
// strftime.
#include <locale.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <wchar.h>

#include "tests/harness/harness.h"

namespace {

// The bytes of a wide text as UTF-8, for CHECK_STR.
const char *utf8(const wchar_t *w)
{
    static char out[512];
    locale_t previous = uselocale(newlocale(LC_ALL_MASK, "C.UTF-8", nullptr));
    size_t n = wcstombs(out, w, sizeof out - 1);
    uselocale(previous);
    if (n == static_cast<size_t>(-1))
        return "(unencodable)";
    out[n < sizeof out ? n : sizeof out - 1] = '\0';
    return out;
}

constexpr wchar_t EURO = 0x20AC;
constexpr wchar_t SMILE = 0x1F600;

}  // namespace

TEST(lengths_copies_and_concatenation)
{
    const wchar_t s[] = {L'a', EURO, SMILE, L'z', 0};
    CHECK_EQ(wcslen(s), 4ul);
    CHECK_EQ(wcslen(L""), 0ul);
    CHECK_EQ(wcsnlen(s, 2), 2ul);
    CHECK_EQ(wcsnlen(s, 9), 4ul);
    wchar_t buf[16];
    wmemset(buf, L'#', 16);
    CHECK(wcscpy(buf, s) == buf);
    CHECK_MEM(buf, s, sizeof s);
    CHECK(wcpcpy(buf, L"xy") == buf + 2);
    CHECK(wcscat(buf, s) == buf);
    CHECK_STR(utf8(buf), "xya\xe2\x82\xac\xf0\x9f\x98\x80z");
    CHECK(wcsncat(buf, L"123", 2) == buf);
    CHECK_STR(utf8(buf), "xya\xe2\x82\xac\xf0\x9f\x98\x80z12");
    wmemset(buf, L'#', 16);
    CHECK(wcsncpy(buf, L"ab", 5) == buf);
    CHECK_EQ(buf[2], 0);
    CHECK_EQ(buf[4], 0);
    CHECK_EQ(buf[5], static_cast<wchar_t>(L'#'));
    CHECK(wcpncpy(buf, L"abcdef", 3) == buf + 3);
    CHECK_EQ(buf[3], 0);  // from before: not written
    CHECK(wcpncpy(buf, L"ab", 4) == buf + 2);
    wchar_t *copy = wcsdup(s);
    CHECK(copy != nullptr && copy != s);
    CHECK_MEM(copy, s, sizeof s);
    wchar_t overlap[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    wmemmove(overlap + 2, overlap, 5);
    const wchar_t moved_up[8] = {1, 2, 1, 2, 3, 4, 5, 8};
    CHECK_MEM(overlap, moved_up, sizeof overlap);
    wmemmove(overlap, overlap + 3, 5);
    const wchar_t moved_down[8] = {2, 3, 4, 5, 8, 4, 5, 8};
    CHECK_MEM(overlap, moved_down, sizeof overlap);
    wmemcpy(buf, s, 2);
    CHECK_EQ(buf[1], EURO);
}

TEST(comparisons_order_by_wchar_t_value)
{
    const wchar_t negative[] = {-5, 0};
    struct row {
        const wchar_t *a, *b;
        int sign;
    };
    const wchar_t high[] = {L'a', SMILE, 0};
    const wchar_t low[] = {L'a', EURO, 0};
    const row ROWS[] = {
        {L"abc", L"abc", 0}, {L"abc", L"abd", -1}, {L"ab", L"abc", -1},
        {high, low, 1},      {negative, L"a", -1}, {L"", L"", 0},
    };
    long index = 0;
    for (const row &r : ROWS) {
        th::set_case(index++);
        auto sign = [](int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; };
        CHECK_EQ(sign(wcscmp(r.a, r.b)), r.sign);
        CHECK_EQ(sign(wcscmp(r.b, r.a)), -r.sign);
        CHECK_EQ(sign(wcsncmp(r.a, r.b, 8)), r.sign);
        CHECK_EQ(sign(wcscoll(r.a, r.b)), r.sign);
        CHECK_EQ(sign(wmemcmp(r.a, r.b, wcslen(r.a) < wcslen(r.b) ? wcslen(r.a) + 1 : wcslen(r.b) + 1)), r.sign);
    }
    CHECK_EQ(wcsncmp(L"abc", L"abd", 2), 0);
    CHECK_EQ(wmemcmp(L"abc", L"abd", 0), 0);
    wchar_t x[8];
    CHECK_EQ(wcsxfrm(x, L"hello", 8), 5ul);
    CHECK_STR(utf8(x), "hello");
    CHECK_EQ(wcsxfrm(x, L"too long text", 4), 13ul);
}

TEST(searches)
{
    const wchar_t s[] = {L'a', EURO, L'b', EURO, 0};
    CHECK(wcschr(s, EURO) == s + 1);
    CHECK(wcsrchr(s, EURO) == s + 3);
    CHECK(wcschr(s, 0) == s + 4);
    CHECK(wcsrchr(s, 0) == s + 4);
    CHECK(wcschr(s, EURO + 0x10000) == nullptr);
    CHECK(wmemchr(s, L'b', 4) == s + 2);
    CHECK(wmemchr(s, L'b', 2) == nullptr);
    const wchar_t set[] = {EURO, L'a', 0};
    CHECK_EQ(wcsspn(s, set), 2ul);
    CHECK_EQ(wcscspn(s, L"b"), 2ul);
    CHECK_EQ(wcscspn(s, L""), 4ul);
    CHECK(wcspbrk(s, L"xb") == s + 2);
    CHECK(wcspbrk(s, L"xy") == nullptr);
    CHECK(wcsstr(L"abcabd", L"abd") != nullptr);
    const wchar_t *hay = L"aaab";
    CHECK(wcsstr(hay, L"aab") == hay + 1);
    CHECK(wcsstr(hay, L"") == hay);
    CHECK(wcsstr(hay, L"aaaba") == nullptr);
    const wchar_t needle[] = {EURO, L'b', 0};
    CHECK(wcsstr(s, needle) == s + 1);
}

TEST(wcstok_splits_in_place_and_resumes_from_its_pointer)
{
    wchar_t text[] = L"  one, two,,three ";
    wchar_t *save = nullptr;
    const char *want[] = {"one", "two", "three"};
    wchar_t *token = wcstok(text, L" ,", &save);
    for (const char *w : want) {
        CHECK(token != nullptr);
        if (token == nullptr)
            return;
        CHECK_STR(utf8(token), w);
        token = wcstok(nullptr, L" ,", &save);
    }
    CHECK(token == nullptr);
    CHECK(wcstok(nullptr, L" ,", &save) == nullptr);
    wchar_t empty[] = L",,,";
    CHECK(wcstok(empty, L",", &save) == nullptr);
}

TEST(wcsftime_gives_strftime_text)
{
    struct tm tm = {};
    tm.tm_year = 2027 - 1900;
    tm.tm_mon = 0;
    tm.tm_mday = 4;
    tm.tm_hour = 14;
    tm.tm_min = 5;
    tm.tm_sec = 9;
    tm.tm_wday = 1;
    tm.tm_yday = 3;
    const char *formats[] = {"%c", "%A %d %B %Y", "%F %T %%", "%+6Y|%010F", "%Ey %Od %q", "%", "plain", ""};
    for (const char *format : formats) {
        th::set_case(format);
        wchar_t wide_format[64];
        CHECK(mbstowcs(wide_format, format, 64) != static_cast<size_t>(-1));
        char want[128];
        size_t want_length = strftime(want, sizeof want, format, &tm);
        wchar_t got[128];
        CHECK_EQ(wcsftime(got, 128, wide_format, &tm), want_length);
        CHECK_STR(utf8(got), want);
    }
    // Characters of the format beyond ASCII pass through, in either locale.
    const wchar_t with_euro[] = {EURO, L'%', L'H', SMILE, 0};
    wchar_t got[16];
    CHECK_EQ(wcsftime(got, 16, with_euro, &tm), 4ul);
    CHECK_STR(utf8(got), "\xe2\x82\xac" "14\xf0\x9f\x98\x80");
    const wchar_t unknown[] = {L'%', EURO, L'!', 0};
    CHECK_EQ(wcsftime(got, 16, unknown, &tm), 3ul);
    CHECK_MEM(got, unknown, sizeof unknown);
    // Too small: 0, and the text stops where it did.
    CHECK_EQ(wcsftime(got, 5, L"%Y-%m", &tm), 0ul);
    CHECK_EQ(wcsftime(got, 8, L"%Y-%m", &tm), 7ul);
    CHECK_EQ(wcsftime(got, 7, L"%Y-%m", &tm), 0ul);
    CHECK_EQ(wcsftime(got, 0, L"x", &tm), 0ul);
    CHECK_EQ(wcsftime(got, 1, L"", &tm), 0ul);
    wchar_t wide[64];
    CHECK_EQ(wcsftime(wide, 64, L"%40Y", &tm), 40ul);
}
