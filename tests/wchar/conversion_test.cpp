// Multibyte text and wide characters in both locales: every byte of the C
// locale, UTF-8's valid and invalid sequences whole and byte by byte, the
// string conversions' limits, end pointers and states, and <stdlib.h>'s
// forms.
#include <errno.h>
#include <limits.h>
#include <locale.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

#include "tests/harness/harness.h"

namespace {

void use_utf8() { CHECK_STR(setlocale(LC_ALL, "C.UTF-8"), "C.UTF-8"); }
void use_c() { CHECK_STR(setlocale(LC_ALL, "C"), "C"); }

constexpr size_t INVALID = static_cast<size_t>(-1);
constexpr size_t INCOMPLETE = static_cast<size_t>(-2);

struct sequence {
    const char *bytes;
    long value;       // -1: invalid
    size_t invalid_at;  // for an invalid one: the byte, fed one at a time, that is refused
};

// The edges of every sequence length, and each way a sequence is refused:
// a stray or impossible lead, an overlong form, a surrogate, a value above
// U+10FFFF, a missing continuation.
const sequence SEQUENCES[] = {
    {"\x01", 0x01, 0},
    {"\x7f", 0x7F, 0},
    {"\xc2\x80", 0x80, 0},
    {"\xc3\xa9", 0xE9, 0},
    {"\xdf\xbf", 0x7FF, 0},
    {"\xe0\xa0\x80", 0x800, 0},
    {"\xed\x9f\xbf", 0xD7FF, 0},
    {"\xee\x80\x80", 0xE000, 0},
    {"\xef\xbf\xbd", 0xFFFD, 0},
    {"\xef\xbf\xbf", 0xFFFF, 0},
    {"\xf0\x90\x80\x80", 0x10000, 0},
    {"\xf0\x9f\x98\x80", 0x1F600, 0},
    {"\xf3\xbf\xbf\xbf", 0xFFFFF, 0},
    {"\xf4\x8f\xbf\xbf", 0x10FFFF, 0},
    {"\x80", -1, 0},
    {"\xbf", -1, 0},
    {"\xc0\x80", -1, 0},
    {"\xc1\xbf", -1, 0},
    {"\xe0\x80\x80", -1, 1},
    {"\xe0\x9f\xbf", -1, 1},
    {"\xf0\x80\x80\x80", -1, 1},
    {"\xf0\x8f\xbf\xbf", -1, 1},
    {"\xed\xa0\x80", -1, 1},
    {"\xed\xbf\xbf", -1, 1},
    {"\xf4\x90\x80\x80", -1, 1},
    {"\xf5\x80\x80\x80", -1, 0},
    {"\xf8\x88\x80\x80\x80", -1, 0},
    {"\xfe", -1, 0},
    {"\xff", -1, 0},
    {"\xc3" "A", -1, 1},
    {"\xe2\x82" "A", -1, 2},
    {"\xf0\x9f\x98" "A", -1, 3},
    {"\xe2\x82\xc3\xa9", -1, 2},
    {"\xc3", -1, 1},  // then the null
};

}  // namespace

TEST(mbrtowc_decodes_utf8_whole_and_byte_by_byte)
{
    use_utf8();
    long index = 0;
    for (const sequence &s : SEQUENCES) {
        th::set_case(index++);
        size_t length = strlen(s.bytes) + 1;  // the null too, for "\xc3"
        // Whole.
        mbstate_t state = {0, 0};
        wchar_t wc = L'?';
        errno = 0;
        size_t r = mbrtowc(&wc, s.bytes, length, &state);
        if (s.value >= 0) {
            CHECK_EQ(r, strlen(s.bytes));
            CHECK_EQ(static_cast<long>(wc), s.value);
            CHECK_EQ(errno, 0);
        } else {
            CHECK_EQ(r, INVALID);
            CHECK_EQ(errno, EILSEQ);
            CHECK_EQ(static_cast<long>(wc), static_cast<long>(L'?'));
        }
        CHECK(mbsinit(&state));
        // A byte at a time: incomplete until the last byte or the refused one.
        state = {0, 0};
        wc = L'?';
        for (size_t i = 0; i < length; ++i) {
            errno = 0;
            r = mbrtowc(&wc, s.bytes + i, 1, &state);
            bool last = s.value >= 0 ? i + 1 == strlen(s.bytes) : i == s.invalid_at;
            if (!last) {
                CHECK_EQ(r, INCOMPLETE);
                CHECK(!mbsinit(&state));
                continue;
            }
            if (s.value >= 0) {
                CHECK_EQ(r, 1ul);
                CHECK_EQ(static_cast<long>(wc), s.value);
            } else {
                CHECK_EQ(r, INVALID);
                CHECK_EQ(errno, EILSEQ);
            }
            CHECK(mbsinit(&state));
            break;
        }
        // Split in two at every point: the second call completes it.
        if (s.value >= 0) {
            for (size_t cut = 1; cut < strlen(s.bytes); ++cut) {
                state = {0, 0};
                CHECK_EQ(mbrtowc(&wc, s.bytes, cut, &state), INCOMPLETE);
                CHECK_EQ(mbrtowc(&wc, s.bytes + cut, 8, &state), strlen(s.bytes) - cut);
                CHECK_EQ(static_cast<long>(wc), s.value);
                // mbrlen agrees and stores nothing.
                CHECK_EQ(mbrlen(s.bytes, strlen(s.bytes), nullptr), strlen(s.bytes));
            }
        }
    }
    use_c();
}

TEST(mbrtowc_edge_calls)
{
    use_utf8();
    mbstate_t state = {0, 0};
    wchar_t wc = L'?';
    CHECK_EQ(mbrtowc(&wc, "", 1, &state), 0ul);
    CHECK_EQ(static_cast<long>(wc), 0l);
    CHECK_EQ(mbrtowc(&wc, "abc", 0, &state), INCOMPLETE);
    CHECK(mbsinit(&state));
    CHECK_EQ(mbrtowc(nullptr, "\xc3\xa9", 2, &state), 2ul);
    // A null text ends the state: fine when it is initial, EILSEQ inside a character.
    CHECK_EQ(mbrtowc(&wc, nullptr, 5, &state), 0ul);
    CHECK_EQ(mbrtowc(&wc, "\xe2", 1, &state), INCOMPLETE);
    errno = 0;
    CHECK_EQ(mbrtowc(&wc, nullptr, 0, &state), INVALID);
    CHECK_EQ(errno, EILSEQ);
    CHECK(mbsinit(&state));
    CHECK(mbsinit(nullptr));
    // The hidden state of a call with a null state.
    CHECK_EQ(mbrtowc(&wc, "\xe2\x82", 2, nullptr), INCOMPLETE);
    CHECK_EQ(mbrtowc(&wc, "\xac", 1, nullptr), 1ul);
    CHECK_EQ(static_cast<long>(wc), 0x20ACl);
    CHECK_EQ(mbrlen("\xf0\x9f", 2, nullptr), INCOMPLETE);
    CHECK_EQ(mbrlen("\x98\x80", 2, nullptr), 2ul);
    use_c();
}

TEST(the_c_locale_maps_every_byte_to_its_own_value)
{
    use_c();
    CHECK_EQ(MB_CUR_MAX, 1ul);
    for (int b = 1; b < 256; ++b) {
        th::set_case(b);
        char byte = static_cast<char>(b);
        mbstate_t state = {0, 0};
        wchar_t wc = 0;
        CHECK_EQ(mbrtowc(&wc, &byte, 1, &state), 1ul);
        CHECK_EQ(static_cast<int>(wc), b);
        CHECK_EQ(static_cast<int>(btowc(b)), b);
        CHECK_EQ(wctob(static_cast<wint_t>(b)), b);
        char out[4] = {0, 0, 0, 0};
        CHECK_EQ(wcrtomb(out, wc, &state), 1ul);
        CHECK_EQ(static_cast<unsigned char>(out[0]), static_cast<unsigned>(b));
        CHECK_EQ(mbtowc(&wc, &byte, 1), 1);
        CHECK_EQ(wctomb(out, wc), 1);
    }
    CHECK_EQ(btowc(EOF), WEOF);
    CHECK_EQ(wctob(0x100), EOF);
    CHECK_EQ(wctob(WEOF), EOF);
    char out[4];
    errno = 0;
    CHECK_EQ(wcrtomb(out, 0x100, nullptr), INVALID);
    CHECK_EQ(errno, EILSEQ);
    CHECK_EQ(wctomb(out, 0x20AC), -1);
    const wchar_t euro[] = {L'a', 0x20AC, 0};
    CHECK_EQ(wcstombs(nullptr, euro, 0), INVALID);
}

TEST(wcrtomb_encodes_utf8_and_refuses_what_is_not_a_character)
{
    use_utf8();
    CHECK_EQ(MB_CUR_MAX, 4ul);
    long index = 0;
    for (const sequence &s : SEQUENCES) {
        if (s.value < 0)
            continue;
        th::set_case(index++);
        char out[8] = {};
        CHECK_EQ(wcrtomb(out, static_cast<wchar_t>(s.value), nullptr), strlen(s.bytes));
        CHECK_STR(out, s.bytes);
        char out2[8] = {};
        CHECK_EQ(wctomb(out2, static_cast<wchar_t>(s.value)), static_cast<int>(strlen(s.bytes)));
        CHECK_STR(out2, s.bytes);
    }
    const long refused[] = {0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0x110000, 0x7FFFFFFF, -1, INT_MIN};
    for (long c : refused) {
        th::set_case(c);
        char out[8];
        errno = 0;
        CHECK_EQ(wcrtomb(out, static_cast<wchar_t>(c), nullptr), INVALID);
        CHECK_EQ(errno, EILSEQ);
        CHECK_EQ(wctomb(out, static_cast<wchar_t>(c)), -1);
    }
    char out[4] = {'x', 'x', 'x', 'x'};
    CHECK_EQ(wcrtomb(out, L'\0', nullptr), 1ul);
    CHECK_EQ(out[0], '\0');
    CHECK_EQ(wcrtomb(nullptr, 0x20AC, nullptr), 1ul);
    CHECK_EQ(wctomb(nullptr, L'a'), 0);
    CHECK_EQ(btowc('a'), static_cast<wint_t>(L'a'));
    CHECK_EQ(btowc(0x80), WEOF);
    CHECK_EQ(btowc(0xE9), WEOF);
    CHECK_EQ(wctob(L'a'), 'a');
    CHECK_EQ(wctob(0xE9), EOF);
    use_c();
}

TEST(mbsrtowcs_converts_up_to_the_null_or_the_limit)
{
    use_utf8();
    const char text[] = "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80z";
    const wchar_t want[] = {L'a', 0xE9, 0x20AC, 0x1F600, L'z', 0};
    wchar_t out[8];
    const char *src = text;
    mbstate_t state = {0, 0};
    CHECK_EQ(mbsrtowcs(out, &src, 8, &state), 5ul);
    CHECK(src == nullptr);
    CHECK_MEM(out, want, sizeof want);
    // Counting only: no limit, and neither the source nor the state moves.
    src = text;
    CHECK_EQ(mbsrtowcs(nullptr, &src, 0, &state), 5ul);
    CHECK(src == text);
    // Stopping at the limit leaves the source at the next character.
    wmemset(out, L'#', 8);
    CHECK_EQ(mbsrtowcs(out, &src, 3, &state), 3ul);
    CHECK(src == text + 6);
    CHECK_EQ(out[3], static_cast<wchar_t>(L'#'));
    CHECK_EQ(mbsrtowcs(out, &src, 8, &state), 2ul);
    CHECK(src == nullptr);
    // An invalid sequence: EILSEQ, the source at it.
    const char bad[] = "ab\xed\xa0\x80";
    src = bad;
    errno = 0;
    CHECK_EQ(mbsrtowcs(out, &src, 8, &state), INVALID);
    CHECK_EQ(errno, EILSEQ);
    CHECK(src == bad + 2);
    CHECK_EQ(static_cast<long>(out[1]), static_cast<long>(L'b'));
    CHECK_EQ(mbstowcs(nullptr, bad, 0), INVALID);
    CHECK_EQ(mbstowcs(out, text, 8), 5ul);
    CHECK_MEM(out, want, sizeof want);
    CHECK_EQ(mbstowcs(nullptr, text, 0), 5ul);
    use_c();
}

TEST(mbsnrtowcs_keeps_a_character_the_byte_limit_cuts)
{
    use_utf8();
    const char text[] = "x\xe2\x82\xacy";
    wchar_t out[8];
    const char *src = text;
    mbstate_t state = {0, 0};
    CHECK_EQ(mbsnrtowcs(out, &src, 3, 8, &state), 1ul);
    CHECK(src == text + 3);
    CHECK(!mbsinit(&state));
    // Counting from that state leaves it alone.
    const char *again = src;
    CHECK_EQ(mbsnrtowcs(nullptr, &again, 10, 0, &state), 2ul);
    CHECK(!mbsinit(&state));
    CHECK_EQ(mbsnrtowcs(out, &src, 10, 8, &state), 2ul);
    CHECK(src == nullptr);
    CHECK_EQ(static_cast<long>(out[0]), 0x20ACl);
    CHECK_EQ(static_cast<long>(out[1]), static_cast<long>(L'y'));
    CHECK(mbsinit(&state));
    // Every split point of a longer text, each byte one call: the same characters.
    const char mixed[] = "\xf0\x9f\x98\x80-\xc3\xa9\xe2\x82\xac";
    const wchar_t want[] = {0x1F600, L'-', 0xE9, 0x20AC};
    for (size_t step = 1; step <= 4; ++step) {
        th::set_case(static_cast<long>(step));
        state = {0, 0};
        src = mixed;
        size_t got = 0;
        wchar_t all[8];
        while (src != nullptr && got < 8) {
            size_t left = strlen(src) + 1;
            size_t r = mbsnrtowcs(all + got, &src, left < step ? left : step, 8 - got, &state);
            CHECK(r != INVALID);
            if (r == INVALID)
                break;
            got += r;
        }
        CHECK_EQ(got, 4ul);
        CHECK_MEM(all, want, sizeof want);
    }
    use_c();
}

TEST(wcsrtombs_stops_before_a_character_that_does_not_fit)
{
    use_utf8();
    const wchar_t text[] = {L'a', 0xE9, 0x20AC, 0x1F600, 0};
    char out[16];
    const wchar_t *src = text;
    CHECK_EQ(wcsrtombs(out, &src, sizeof out, nullptr), 10ul);
    CHECK(src == nullptr);
    CHECK_STR(out, "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80");
    src = text;
    CHECK_EQ(wcsrtombs(nullptr, &src, 0, nullptr), 10ul);
    CHECK(src == text);
    // Five bytes hold 'a', 'é' and no part of the euro sign.
    memset(out, '#', sizeof out);
    CHECK_EQ(wcsrtombs(out, &src, 5, nullptr), 3ul);
    CHECK(src == text + 2);
    CHECK_EQ(out[3], '#');
    // Room for the text but not its null: the source stays at the null.
    src = text + 3;
    CHECK_EQ(wcsrtombs(out, &src, 4, nullptr), 4ul);
    CHECK(src == text + 4);
    CHECK_EQ(wcsrtombs(out, &src, 1, nullptr), 0ul);
    CHECK(src == nullptr);
    CHECK_EQ(out[0], '\0');
    // nwc limits the characters read.
    src = text;
    CHECK_EQ(wcsnrtombs(out, &src, 2, sizeof out, nullptr), 3ul);
    CHECK(src == text + 2);
    // A surrogate is refused; the source stays at it.
    const wchar_t bad[] = {L'o', L'k', 0xDC00, 0};
    src = bad;
    errno = 0;
    CHECK_EQ(wcsrtombs(out, &src, sizeof out, nullptr), INVALID);
    CHECK_EQ(errno, EILSEQ);
    CHECK(src == bad + 2);
    CHECK_EQ(wcstombs(out, text, sizeof out), 10ul);
    CHECK_EQ(wcstombs(nullptr, bad, 0), INVALID);
    use_c();
}

TEST(stdlib_forms_have_no_shift_state)
{
    use_utf8();
    CHECK_EQ(mblen(nullptr, 0), 0);
    CHECK_EQ(mbtowc(nullptr, nullptr, 0), 0);
    CHECK_EQ(mblen("\xe2\x82\xac", 3), 3);
    CHECK_EQ(mblen("\xe2\x82\xac", 8), 3);
    CHECK_EQ(mblen("", 1), 0);
    errno = 0;
    CHECK_EQ(mblen("\xe2\x82", 2), -1);
    CHECK_EQ(errno, EILSEQ);
    errno = 0;
    CHECK_EQ(mblen("\xc0\xaf", 2), -1);
    CHECK_EQ(errno, EILSEQ);
    CHECK_EQ(mblen("a", 0), -1);
    wchar_t wc = 0;
    CHECK_EQ(mbtowc(&wc, "\xf4\x8f\xbf\xbf", 4), 4);
    CHECK_EQ(static_cast<long>(wc), 0x10FFFFl);
    // An incomplete character leaves nothing behind for the next call.
    CHECK_EQ(mbtowc(&wc, "\xe2", 1), -1);
    CHECK_EQ(mbtowc(&wc, "a", 1), 1);
    CHECK_EQ(static_cast<long>(wc), static_cast<long>(L'a'));
    char out[8] = {};
    CHECK_EQ(wctomb(out, 0x1F600), 4);
    CHECK_STR(out, "\xf0\x9f\x98\x80");
    use_c();
}
