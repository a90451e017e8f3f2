// strptime where POSIX and the host C library part: the modifiers change
// nothing in the C locale, and a second is at most 60.
#include <string.h>
#include <time.h>

#include "tests/harness/harness.h"

TEST(modifiers_change_nothing_in_the_c_locale)
{
    struct tm tm;
    memset(&tm, 0, sizeof tm);
    const char *text = "34 01 13 12";
    CHECK(strptime(text, "%Ey %Om %Oe %OS", &tm) == text + strlen(text));
    CHECK_EQ(tm.tm_year, 134);
    CHECK_EQ(tm.tm_mon, 0);
    CHECK_EQ(tm.tm_mday, 13);
    CHECK_EQ(tm.tm_sec, 12);
    CHECK_EQ(tm.tm_wday, 5);
    CHECK_EQ(tm.tm_yday, 12);
    CHECK(strptime("19 82", "%C %Oy", &tm) != nullptr);
    CHECK_EQ(tm.tm_year, 82);
}

TEST(a_second_is_at_most_60)
{
    struct tm tm;
    memset(&tm, 0, sizeof tm);
    CHECK(strptime("60", "%S", &tm) != nullptr);
    CHECK_EQ(tm.tm_sec, 60);
    CHECK(strptime("61", "%S", &tm) == nullptr);
}

TEST(twelve_hour_clock_and_composites)
{
    struct tm tm;
    memset(&tm, 0, sizeof tm);
    CHECK(strptime("Thu Jan  1 12:30:05 1970", "%c", &tm) != nullptr);
    CHECK_EQ(tm.tm_hour, 12);
    CHECK(strptime("12:30:05 AM", "%r", &tm) != nullptr);
    CHECK_EQ(tm.tm_hour, 0);
    CHECK(strptime("01:02:03 pm", "%r", &tm) != nullptr);
    CHECK_EQ(tm.tm_hour, 13);
    CHECK(strptime("2024-02-29", "%F", &tm) != nullptr);
    CHECK_EQ(tm.tm_yday, 59);
    CHECK_EQ(tm.tm_wday, 4);
    CHECK(strptime("+0530", "%z", &tm) != nullptr);
    CHECK_EQ(tm.tm_gmtoff, 19800);
}
