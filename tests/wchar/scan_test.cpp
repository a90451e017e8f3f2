// scanf's %lc, %ls and %l[ store wide characters decoded from the input's
// multibyte text in the current locale, in either set of rules (this
// program runs with and without the iso layer); widths count characters.
#include <errno.h>
#include <locale.h>
#include <stdio.h>
#include <string.h>
#include <wchar.h>

#include "tests/harness/harness.h"

TEST(wide_items_decode_utf8)
{
    CHECK_STR(setlocale(LC_ALL, "C.UTF-8"), "C.UTF-8");
    wchar_t c[4] = {0, 0, 0, 0};
    wchar_t s[8];
    wchar_t t[8];
    int n = -1;
    CHECK_EQ(sscanf("\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80x \xce\xb1\xce\xb2\xce\xb3 rest", "%lc%2lc%ls%2ls%n", c, c + 1, s,
                    t, &n),
             4);
    CHECK_EQ(static_cast<long>(c[0]), 0xE9l);
    CHECK_EQ(static_cast<long>(c[1]), 0x20ACl);
    CHECK_EQ(static_cast<long>(c[2]), 0x1F600l);
    const wchar_t want_s[] = {L'x', 0};
    CHECK_MEM(s, want_s, sizeof want_s);
    const wchar_t want_t[] = {0x3B1, 0x3B2, 0};
    CHECK_MEM(t, want_t, sizeof want_t);
    CHECK_EQ(n, 15);  // bytes, as the byte functions count
    // %l[: a set of characters.
    wchar_t u[8];
    CHECK_EQ(sscanf("\xc3\xa9\xc3\xa9z", "%l[\xc3\xa9]", u), 1);
    const wchar_t want_u[] = {0xE9, 0xE9, 0};
    CHECK_MEM(u, want_u, sizeof want_u);
    // Bytes that make no character: a matching failure with EILSEQ.
    errno = 0;
    CHECK_EQ(sscanf("\xe2\x82z", "%ls", s), 0);
    CHECK_EQ(errno, EILSEQ);
    errno = 0;
    CHECK_EQ(sscanf("\xc3", "%lc", c), 0);
    CHECK_EQ(sscanf("\xed\xa0\x80", "%lc", c), 0);
    CHECK_EQ(errno, EILSEQ);
    // The narrow forms keep the bytes.
    char bytes[8];
    CHECK_EQ(sscanf("\xc3\xa9 x", "%s", bytes), 1);
    CHECK_STR(bytes, "\xc3\xa9");
    CHECK_EQ(sscanf("\xc3\xa9", "%c", bytes), 1);
    CHECK_EQ(static_cast<unsigned char>(bytes[0]), 0xC3u);
    CHECK_STR(setlocale(LC_ALL, "C"), "C");
}

TEST(wide_items_in_c_are_a_byte_each)
{
    CHECK_STR(setlocale(LC_ALL, "C"), "C");
    wchar_t s[8];
    CHECK_EQ(sscanf("\xc3\xa9\xff", "%ls", s), 1);
    const wchar_t want[] = {0xC3, 0xA9, 0xFF, 0};
    CHECK_MEM(s, want, sizeof want);
    wchar_t c[2];
    CHECK_EQ(sscanf("\x80\x81", "%2lc", c), 1);
    CHECK_EQ(static_cast<long>(c[1]), 0x81l);
}

TEST(wide_scanf_reads_wide_text)
{
    CHECK_STR(setlocale(LC_ALL, "C.UTF-8"), "C.UTF-8");
    const wchar_t input[] = {L' ', L'4', L'2', L' ', 0xE9, 0x20AC, L'z', L' ', L'-', L'1', L'.', L'5',
                             L' ', 0x3B1, L'!', 0};
    int i = 0;
    wchar_t w[8];
    double d = 0;
    char bytes[8];
    int n = -1;
    CHECK_EQ(swscanf(input, L"%d %ls %lf %s%n", &i, w, &d, bytes, &n), 4);
    CHECK_EQ(i, 42);
    const wchar_t want_w[] = {0xE9, 0x20AC, L'z', 0};
    CHECK_MEM(w, want_w, sizeof want_w);
    CHECK(d == -1.5);
    CHECK_STR(bytes, "\xce\xb1!");
    CHECK_EQ(n, 15);  // characters
    // A format with a character beyond ASCII matches it in the input.
    const wchar_t format[] = {L'%', L'd', 0x20AC, L'%', L'd', 0};
    const wchar_t pair[] = {L'3', 0x20AC, L'4', 0};
    int a = 0, b = 0;
    CHECK_EQ(swscanf(pair, format, &a, &b), 2);
    CHECK_EQ(a * 10 + b, 34);
    CHECK_EQ(swscanf(L"", L"%d", &a), EOF);

    FILE *f = tmpfile();
    CHECK(f != nullptr);
    fputs("7 \xc3\xa9t\xc3\xa9 9", f);
    rewind(f);
    CHECK_EQ(fwscanf(f, L"%d %ls%n %d", &a, w, &n, &b), 3);
    CHECK_EQ(a, 7);
    const wchar_t ete[] = {0xE9, L't', 0xE9, 0};
    CHECK_MEM(w, ete, sizeof ete);
    CHECK_EQ(n, 5);
    CHECK_EQ(b, 9);
    CHECK(fwide(f, 0) > 0);
    rewind(f);
    CHECK_EQ(ungetwc(L'8', f), static_cast<wint_t>(L'8'));
    CHECK_EQ(fwscanf(f, L"%d", &a), 1);
    CHECK_EQ(a, 87);

    // Widths count wide characters, for the narrow items too.
    const wchar_t accents[] = {0xE9, 0xE8, 0xEA, L' ', L'x', 0};
    CHECK_EQ(swscanf(accents, L"%2s%n", bytes, &n), 1);
    CHECK_STR(bytes, "\xc3\xa9\xc3\xa8");
    CHECK_EQ(n, 2);
    char three[8] = {};
    CHECK_EQ(swscanf(accents, L"%3c", three), 1);
    CHECK_STR(three, "\xc3\xa9\xc3\xa8\xc3\xaa");
    CHECK_EQ(swscanf(accents, L"%1ls%n", w, &n), 1);
    CHECK_EQ(static_cast<long>(w[0]), 0xE9l);
    CHECK_EQ(n, 1);
    CHECK_STR(setlocale(LC_ALL, "C"), "C");

    // In C a character beyond one byte ends the input there.
    const wchar_t beyond[] = {L'5', 0x20AC, L'6', 0};
    CHECK_EQ(swscanf(beyond, L"%d%d", &a, &b), 1);
    CHECK_EQ(a, 5);
}
