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
    // %l[: a character is in the set when its bytes are.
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
