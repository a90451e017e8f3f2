// In UTF-8 a %l[ set, and any %[ set of the wide scanf forms, is a set of
// characters: ranges of multibyte characters, and a character that ends
// the field stays unread whole where the input can keep it.  Runs with and
// without the iso layer: the rules are the same in both.
#include <errno.h>
#include <locale.h>
#include <stdio.h>
#include <string.h>
#include <wchar.h>

#include "tests/harness/harness.h"

namespace {

FILE *stream_holding(const char *text, bool buffered)
{
    FILE *f = tmpfile();
    CHECK(f != nullptr);
    if (f == nullptr)
        return nullptr;
    if (!buffered)
        CHECK_EQ(setvbuf(f, nullptr, _IONBF, 0), 0);
    fputs(text, f);
    rewind(f);
    return f;
}

}  // namespace

// Where the host C library in C.UTF-8 differs it is noted: its byte forms
// test each byte of a character against the set's bytes.
TEST(l_bracket_sets_are_sets_of_characters)
{
    CHECK(setlocale(LC_ALL, "C.UTF-8") != nullptr);
    struct {
        const char *input;
        const char *format;
        int result;
        const wchar_t *item;
        int consumed;  // %n after the item, -1 when not reached
    } cases[] = {
        {"\xc3\xa0\xc3\xa9\xc3\xbc!", "%l[\xc3\xa0-\xc3\xa9]%n", 1, L"\u00e0\u00e9", 4},  // host: takes the ü
        {"a\xc3\xbc\xc3\xa9", "%l[^\xc3\xa9]%n", 1, L"a\u00fc", 3},                          // host: stops at the ü
        {"]-\xc3\xa9x", "%l[]\xc3\xa9-]%n", 1, L"]-\u00e9", 4},
        {"\xc3\xa0\xc3\xa9\xc3\xbf", "%2l[\xc3\xa0-\xc3\xbf]%n", 1, L"\u00e0\u00e9", 4},
        {"ab\xff", "%l[a-z]%n", 1, L"ab", 2},
        {"\xce\xb1\xcf\x89\xe2\x82\xac", "%l[\xce\xb1-\xcf\x89]%n", 1, L"\u03b1\u03c9", 4},
        {"\xf0\x9f\x98\x80x", "%l[\xf0\x9f\x98\x80-\xf0\x9f\x98\x8f]%n", 1, L"\U0001F600", 4},
        {"b-ca", "%l[c-a]%n", 0, L"", -1},  // not rising: '-' and both ends
        {"-ca", "%l[c-a]%n", 1, L"-ca", 3},
        {"\xc3\xbc", "%l[\xc3\xa0-\xc3\xa9]%n", 0, L"", -1},
    };
    for (long i = 0; i < static_cast<long>(sizeof cases / sizeof cases[0]); ++i) {
        th::set_case(i);
        wchar_t item[8] = {};
        int n = -1;
        CHECK_EQ(sscanf(cases[i].input, cases[i].format, item, &n), cases[i].result);
        CHECK(wcscmp(item, cases[i].item) == 0);
        CHECK_EQ(n, cases[i].consumed);
    }
    errno = 0;
    wchar_t item[8];
    CHECK_EQ(sscanf("\xc3\xa0\xc3x", "%l[\xc3\xa0-\xc3\xa9]", item), 0);  // a character cut short
    CHECK_EQ(errno, EILSEQ);
    setlocale(LC_ALL, "C");
}

// The host agrees on these.
TEST(wide_forms_brackets_are_sets_of_characters)
{
    CHECK(setlocale(LC_ALL, "C.UTF-8") != nullptr);
    wchar_t item[8] = {};
    wchar_t rest[8] = {};
    CHECK_EQ(swscanf(L"\u00e0\u00e9\u00fc!", L"%l[\u00e0-\u00e9]%ls", item, rest), 2);
    CHECK(wcscmp(item, L"\u00e0\u00e9") == 0);
    CHECK(wcscmp(rest, L"\u00fc!") == 0);
    char bytes[8] = {};
    int n = -1;
    CHECK_EQ(swscanf(L"\u00e0\u00e9\u00fc!", L"%[\u00e0-\u00e9]%n", bytes, &n), 1);
    CHECK_STR(bytes, "\xc3\xa0\xc3\xa9");
    CHECK_EQ(n, 2);
    CHECK_EQ(swscanf(L"\u00e0\u00e9\u00fc!", L"%1[^\u00fc]%n", bytes, &n), 1);
    CHECK_STR(bytes, "\xc3\xa0");
    CHECK_EQ(n, 1);
    setlocale(LC_ALL, "C");
}

// A buffered stream steps back over the character that ended the field,
// so it is the next one read, by either kind of function.
TEST(a_buffered_stream_keeps_the_whole_character_unread)
{
    CHECK(setlocale(LC_ALL, "C.UTF-8") != nullptr);
    FILE *f = stream_holding("\xc3\xa0\xc3\xa9\xc3\xbc!", true);
    if (f == nullptr)
        return;
    wchar_t item[8] = {};
    CHECK_EQ(fscanf(f, "%l[\xc3\xa0-\xc3\xa9]", item), 1);
    CHECK(wcscmp(item, L"\u00e0\u00e9") == 0);
    CHECK_EQ(fgetc(f), 0xC3);
    CHECK_EQ(fgetc(f), 0xBC);
    CHECK_EQ(ungetc('x', f), 'x');  // the one pushed-back byte stays free
    fclose(f);

    f = stream_holding("\xc3\xa0\xc3\xa9\xc3\xbc!", true);
    if (f == nullptr)
        return;
    CHECK_EQ(fwscanf(f, L"%l[\u00e0-\u00e9]", item), 1);
    CHECK(wcscmp(item, L"\u00e0\u00e9") == 0);
    CHECK_EQ(fgetwc(f), static_cast<wint_t>(0xFC));
    CHECK_EQ(fgetwc(f), static_cast<wint_t>(L'!'));
    fclose(f);
    setlocale(LC_ALL, "C");
}

// Without a buffer only one byte can go back: the wide forms keep the
// character as the stream's pushed-back wide character; by the library's
// own rules the byte forms lose it, while C's rules make a buffer for its
// bytes (a character ended at its first byte goes back as before).
TEST(an_unbuffered_stream_keeps_what_it_can)
{
    CHECK(setlocale(LC_ALL, "C.UTF-8") != nullptr);
    FILE *f = stream_holding("\xc3\xa0\xc3\xbc!", false);
    if (f == nullptr)
        return;
    wchar_t item[8] = {};
    CHECK_EQ(fwscanf(f, L"%l[\u00e0-\u00e9]", item), 1);
    CHECK(wcscmp(item, L"\u00e0") == 0);
    CHECK_EQ(fgetwc(f), static_cast<wint_t>(0xFC));
    CHECK_EQ(fgetwc(f), static_cast<wint_t>(L'!'));
    fclose(f);

    f = stream_holding("\xc3\xa0\xc3\xbc!\xe2\x82\xac", false);
    if (f == nullptr)
        return;
    CHECK_EQ(fscanf(f, "%l[\xc3\xa0-\xc3\xa9]", item), 1);
    CHECK(wcscmp(item, L"\u00e0") == 0);
#if UNBUFFERED_STREAMS_KEEP_A_CHARACTER
    CHECK_EQ(fgetc(f), 0xC3);
    CHECK_EQ(fgetc(f), 0xBC);
#endif
    CHECK_EQ(fgetc(f), '!');
    CHECK_EQ(fscanf(f, "%l[!]", item), 0);  // stops at the euro's first byte
    CHECK_EQ(fgetc(f), 0xE2);
    fclose(f);
    setlocale(LC_ALL, "C");
}

// fwscanf reads a character ungetwc pushed back, however many bytes it
// has, and leaves it pushed back when it does not take it.
TEST(fwscanf_reads_a_pushed_back_wide_character)
{
    CHECK(setlocale(LC_ALL, "C.UTF-8") != nullptr);
    FILE *f = stream_holding("x!", true);
    if (f == nullptr)
        return;
    CHECK_EQ(fgetwc(f), static_cast<wint_t>(L'x'));
    CHECK_EQ(ungetwc(0x20AC, f), static_cast<wint_t>(0x20AC));
    wchar_t c[2] = {};
    CHECK_EQ(fwscanf(f, L"%lc", c), 1);
    CHECK_EQ(static_cast<long>(c[0]), 0x20ACL);
    CHECK_EQ(fgetwc(f), static_cast<wint_t>(L'!'));

    rewind(f);
    CHECK_EQ(ungetwc(0xFC, f), static_cast<wint_t>(0xFC));
    wchar_t item[8] = {};
    CHECK_EQ(fwscanf(f, L"%l[a-z]", item), 0);
    CHECK_EQ(fgetwc(f), static_cast<wint_t>(0xFC));
    CHECK_EQ(fgetwc(f), static_cast<wint_t>(L'x'));

    rewind(f);
    CHECK_EQ(ungetwc(0xFC, f), static_cast<wint_t>(0xFC));
    CHECK_EQ(fwscanf(f, L"%l[\u00fcx]%lc", item, c), 2);
    CHECK(wcscmp(item, L"\u00fcx") == 0);
    CHECK_EQ(static_cast<long>(c[0]), static_cast<long>(L'!'));
    fclose(f);
    setlocale(LC_ALL, "C");
}
