// Under the iso layer the wide printf forms run C's engine, whose %lc and
// %ls convert through the current locale.
#include <errno.h>
#include <locale.h>
#include <wchar.h>

#include "tests/harness/harness.h"

TEST(wide_printf_runs_cs_engine)
{
    CHECK_STR(setlocale(LC_ALL, "C.UTF-8"), "C.UTF-8");
    wchar_t out[64];
    const wchar_t arg[] = {0xE9, 0x20AC, 0};
    // C's grammar: %+d, %x with #, %*d; and for the wide forms a width and
    // precision of %ls, %s and %lc that count wide characters.
    int n = swprintf(out, 64, L"%+d|%#x|%*d|%.1ls", 5, 255, 3, 9, arg);
    const wchar_t want[] = {L'+', L'5', L'|', L'0', L'x', L'f', L'f', L'|', L' ', L' ', L'9', L'|', 0xE9, 0};
    CHECK_EQ(n, 13);
    CHECK_MEM(out, want, sizeof want);
    int written = 0;
    n = swprintf(out, 64, L"%4ls|%-3s|%2lc|%n%.1s", arg, "\xc3\xa9", static_cast<wint_t>(0x20AC), &written,
                 "\xe2\x82\xac\xc3\xa9");
    const wchar_t laid_out[] = {L' ', L' ', 0xE9, 0x20AC, L'|', 0xE9, L' ', L' ', L'|', L' ', 0x20AC, L'|', 0x20AC, 0};
    CHECK_EQ(n, 13);
    CHECK_MEM(out, laid_out, sizeof laid_out);
    CHECK_EQ(written, 12);
    // The arguments after a laid-out directive stay in step.
    n = swprintf(out, 64, L"%*ls%lld%.*s%Lg", -3, arg, 1234567890123ll, 1, "xyz", 2.5L);
    const wchar_t stepped[] = {0xE9, 0x20AC, L' ', L'1', L'2', L'3', L'4', L'5', L'6', L'7', L'8', L'9', L'0',
                               L'1', L'2', L'3', L'x', L'2', L'.', L'5', 0};
    CHECK_EQ(n, 20);
    CHECK_MEM(out, stepped, sizeof stepped);
    // In C a wide character beyond one byte has no multibyte form: EILSEQ.
    CHECK_STR(setlocale(LC_ALL, "C"), "C");
    errno = 0;
    CHECK_EQ(swprintf(out, 64, L"%lc", static_cast<wint_t>(0x20AC)), -1);
    CHECK_EQ(errno, EILSEQ);
    CHECK_EQ(swprintf(out, 64, L"%lc", static_cast<wint_t>(0xE9)), 1);
    CHECK_EQ(out[0], static_cast<wchar_t>(0xE9));
}
