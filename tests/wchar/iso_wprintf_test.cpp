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
    // C's grammar: %+d, %x with #, %*d, and a precision on %ls that counts
    // bytes: three hold é but not €.
    int n = swprintf(out, 64, L"%+d|%#x|%*d|%.3ls", 5, 255, 3, 9, arg);
    const wchar_t want[] = {L'+', L'5', L'|', L'0', L'x', L'f', L'f', L'|', L' ', L' ', L'9', L'|', 0xE9, 0};
    CHECK_EQ(n, 13);
    CHECK_MEM(out, want, sizeof want);
    // In C a wide character beyond one byte has no multibyte form: EILSEQ.
    CHECK_STR(setlocale(LC_ALL, "C"), "C");
    errno = 0;
    CHECK_EQ(swprintf(out, 64, L"%lc", static_cast<wint_t>(0x20AC)), -1);
    CHECK_EQ(errno, EILSEQ);
    CHECK_EQ(swprintf(out, 64, L"%lc", static_cast<wint_t>(0xE9)), 1);
    CHECK_EQ(out[0], static_cast<wchar_t>(0xE9));
}
