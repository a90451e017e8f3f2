// Wide characters on streams in both locales: orientation, the bytes a
// stream receives, reading back with push-back and encoding errors; the
// wide printf forms on the library's own engine.
#include <errno.h>
#include <locale.h>
#include <stdio.h>
#include <string.h>
#include <wchar.h>

#include "tests/harness/harness.h"

namespace {

// The bytes of a stream from its start.
const char *contents(FILE *f)
{
    static char bytes[256];
    fflush(f);
    rewind(f);
    size_t n = fread(bytes, 1, sizeof bytes - 1, f);
    bytes[n] = '\0';
    rewind(f);
    return bytes;
}

FILE *fresh_stream()
{
    FILE *f = tmpfile();
    CHECK(f != nullptr);
    return f;
}

}  // namespace

TEST(fwide_fixes_the_orientation_once)
{
    FILE *f = fresh_stream();
    CHECK_EQ(fwide(f, 0), 0);
    CHECK(fwide(f, 5) > 0);
    CHECK(fwide(f, -1) > 0);
    CHECK(fwide(f, 0) > 0);
    FILE *g = fresh_stream();
    CHECK(fwide(g, -3) < 0);
    CHECK(fwide(g, 1) < 0);
    errno = 0;
    CHECK_EQ(fputwc(L'a', g), WEOF);
    CHECK_EQ(errno, EINVAL);
    CHECK_EQ(fgetwc(g), WEOF);
    CHECK_EQ(fwprintf(g, L"x"), -1);
    // A wide function orients an unoriented stream.
    FILE *h = fresh_stream();
    CHECK_EQ(fputwc(L'a', h), static_cast<wint_t>(L'a'));
    CHECK(fwide(h, -1) > 0);
    // freopen forgets it.
    CHECK(freopen("/tmp/wide-reopened", "w+", h) == h);
    CHECK_EQ(fwide(h, 0), 0);
}

TEST(wide_output_is_the_locales_multibyte_text)
{
    CHECK_STR(setlocale(LC_ALL, "C.UTF-8"), "C.UTF-8");
    FILE *f = fresh_stream();
    const wchar_t text[] = {L'a', 0xE9, 0x20AC, 0x1F600, L'\n', 0};
    CHECK_EQ(fputws(text, f), 0);
    CHECK_EQ(putwc(0x3B1, f), 0x3B1u);
    errno = 0;
    CHECK_EQ(fputwc(0xD800, f), WEOF);
    CHECK_EQ(errno, EILSEQ);
    CHECK_STR(contents(f), "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\n\xce\xb1");

    CHECK_STR(setlocale(LC_ALL, "C"), "C");
    FILE *g = fresh_stream();
    CHECK_EQ(fputwc(0xE9, g), 0xE9u);
    errno = 0;
    CHECK_EQ(fputwc(0x20AC, g), WEOF);
    CHECK_EQ(errno, EILSEQ);
    CHECK_EQ(fputws(text, g), -1);
    CHECK_STR(contents(g), "\xe9" "a\xe9");
}

TEST(wide_input_decodes_pushes_back_and_reports_bad_bytes)
{
    CHECK_STR(setlocale(LC_ALL, "C.UTF-8"), "C.UTF-8");
    FILE *f = fresh_stream();
    fputs("\xc3\xa9x\xe2\x82\xac\n\xf0\x9f\x98\x80rest\n\xe2" "A\xff" "B\xe2", f);
    rewind(f);
    CHECK_EQ(fgetwc(f), 0xE9u);
    CHECK_EQ(ungetwc(0x1F600, f), 0x1F600u);
    CHECK_EQ(ungetwc(L'z', f), WEOF);  // one is all there is room for
    CHECK_EQ(getwc(f), 0x1F600u);
    CHECK_EQ(fgetwc(f), static_cast<wint_t>(L'x'));
    wchar_t line[16];
    CHECK(fgetws(line, 16, f) == line);
    const wchar_t euro_line[] = {0x20AC, L'\n', 0};
    CHECK_MEM(line, euro_line, sizeof euro_line);
    CHECK(fgetws(line, 3, f) == line);  // two characters and the null
    const wchar_t cut[] = {0x1F600, L'r', 0};
    CHECK_MEM(line, cut, sizeof cut);
    CHECK(fgetws(line, 16, f) == line);
    CHECK_MEM(line, L"est\n", 5 * sizeof(wchar_t));
    // E2 then 'A': EILSEQ, and the 'A' is still there; FF alone likewise.
    errno = 0;
    CHECK_EQ(fgetwc(f), WEOF);
    CHECK_EQ(errno, EILSEQ);
    CHECK_EQ(fgetwc(f), static_cast<wint_t>(L'A'));
    CHECK_EQ(fgetwc(f), WEOF);
    CHECK_EQ(fgetwc(f), static_cast<wint_t>(L'B'));
    // A character cut off by the end: EILSEQ; then the end itself.
    errno = 0;
    CHECK_EQ(fgetwc(f), WEOF);
    CHECK_EQ(errno, EILSEQ);
    CHECK_EQ(fgetwc(f), WEOF);
    CHECK(feof(f));
    CHECK(fgetws(line, 16, f) == nullptr);
    CHECK_EQ(ungetwc(L'q', f), static_cast<wint_t>(L'q'));
    CHECK(!feof(f));
    CHECK_EQ(fgetwc(f), static_cast<wint_t>(L'q'));
    CHECK_EQ(ungetwc(WEOF, f), WEOF);
    // A seek drops what was pushed back.
    CHECK_EQ(ungetwc(L'q', f), static_cast<wint_t>(L'q'));
    rewind(f);
    CHECK_EQ(fgetwc(f), 0xE9u);

    CHECK_STR(setlocale(LC_ALL, "C"), "C");
    FILE *g = fresh_stream();
    fputs("\xe9\xff", g);
    rewind(g);
    CHECK_EQ(fgetwc(g), 0xE9u);
    CHECK_EQ(fgetwc(g), 0xFFu);
    CHECK_EQ(fgetwc(g), WEOF);
}

TEST(wide_printf_forms_read_the_engines_output_back)
{
    CHECK_STR(setlocale(LC_ALL, "C.UTF-8"), "C.UTF-8");
    wchar_t out[64];
    const wchar_t format[] = {L'%', L'd', L' ', L'%', L'l', L's', L'|', L'%', L's', L'|', L'%', L'l', L'c',
                              L'|', L'%', L'5', L'.', L'2', L'f', L'|', 0x20AC, 0};
    const wchar_t wide_arg[] = {0xE9, 0x1F600, 0};
    int n = swprintf(out, 64, format, -42, wide_arg, "\xc3\xa9t\xc3\xa9", static_cast<wint_t>(0x3B1), 3.14159);
    const wchar_t want[] = {L'-', L'4', L'2', L' ', 0xE9, 0x1F600, L'|', 0xE9, L't', 0xE9, L'|', 0x3B1,
                            L'|', L' ', L'3', L'.', L'1', L'4', L'|', 0x20AC, 0};
    CHECK_EQ(n, 20);
    CHECK_MEM(out, want, sizeof want);
    // Too small: -1, and what fits is terminated.
    wmemset(out, L'#', 64);
    CHECK_EQ(swprintf(out, 4, L"%d", 12345), -1);
    CHECK_MEM(out, L"123", 4 * sizeof(wchar_t));
    CHECK_EQ(swprintf(out, 6, L"%d", 12345), 5);
    CHECK_EQ(swprintf(out, 5, L"%d", 12345), -1);
    CHECK_EQ(swprintf(out, 0, L""), -1);
    CHECK_EQ(swprintf(out, 1, L""), 0);
    // A narrow argument that is no UTF-8: EILSEQ.
    errno = 0;
    CHECK_EQ(swprintf(out, 64, L"%s", "\xff"), -1);
    CHECK_EQ(errno, EILSEQ);

    FILE *f = fresh_stream();
    CHECK_EQ(fwprintf(f, format, 7, wide_arg, "x", static_cast<wint_t>(L'y'), 0.5), 16);
    CHECK_STR(contents(f), "7 \xc3\xa9\xf0\x9f\x98\x80|x|y| 0.50|\xe2\x82\xac");
    CHECK(fwide(f, 0) > 0);

    // In C, a format character beyond one byte has no multibyte form.
    CHECK_STR(setlocale(LC_ALL, "C"), "C");
    errno = 0;
    CHECK_EQ(swprintf(out, 64, format, 1, wide_arg, "", static_cast<wint_t>(L'a'), 1.0), -1);
    CHECK_EQ(errno, EILSEQ);
    CHECK_EQ(swprintf(out, 64, L"%s=%d", "\xe9", 3), 3);
    const wchar_t latin[] = {0xE9, L'=', L'3', 0};
    CHECK_MEM(out, latin, sizeof latin);
}
