// strftime by table: every conversion once, the year conversions where
// POSIX.1-2024 fixes what the host library does not (small, large and
// negative years, the '0' and '+' flags and field widths), ISO weeks at
// new year, the modifiers, texts that do not fit, and fields out of range.
// Everything else is compared with the host library by time_compare.
#include <string.h>
#include <time.h>

#include "tests/harness/harness.h"
#include "tests/time/tm_fields.h"

namespace {

// A UTC time with tm_wday, tm_yday and the zone filled in by timegm.
struct tm at(long year, int mon, int mday, int hour = 0, int min = 0, int sec = 0)
{
    struct tm tm = tm_of(year, mon, mday, hour, min, sec);
    timegm(&tm);
    return tm;
}

struct row {
    const char *format;
    struct tm tm;
    const char *expected;
};

void check_rows(const row *rows, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        th::set_case(rows[i].format);
        char out[256];
        memset(out, '#', sizeof out);
        size_t count = strftime(out, sizeof out, rows[i].format, &rows[i].tm);
        CHECK_EQ(count, strlen(rows[i].expected));
        CHECK_STR(out, rows[i].expected);
    }
}

}  // namespace

TEST(every_conversion_in_the_c_locale)
{
    const struct tm summer = at(2024, 6, 3, 9, 46, 40);  // a Wednesday
    const row rows[] = {
        {"%a|%A|%b|%B|%h", summer, "Wed|Wednesday|Jul|July|Jul"},
        {"%c", summer, "Wed Jul  3 09:46:40 2024"},
        {"%C|%d|%D|%e|%F", summer, "20|03|07/03/24| 3|2024-07-03"},
        {"%g|%G|%V", summer, "24|2024|27"},
        {"%H|%I|%j|%m|%M|%p", summer, "09|09|185|07|46|AM"},
        {"%n%t%%", summer, "\n\t%"},
        {"%r|%R|%s|%S|%T", summer, "09:46:40 AM|09:46|1720000000|40|09:46:40"},
        {"%u|%U|%w|%W", summer, "3|26|3|27"},
        {"%x|%X|%y|%Y|%z|%Z", summer, "07/03/24|09:46:40|24|2024|+0000|UTC"},
        {"%Ec|%EC|%Ex|%EX|%Ey|%EY", summer, "Wed Jul  3 09:46:40 2024|20|07/03/24|09:46:40|24|2024"},
        {"%Od|%Oe|%OH|%OI|%Om|%OM|%OS", summer, "03| 3|09|09|07|46|40"},
        {"%Ou|%OU|%OV|%Ow|%OW|%Oy", summer, "3|26|27|3|27|24"},
        {"plain text", summer, "plain text"},
    };
    check_rows(rows, sizeof rows / sizeof rows[0]);
}

TEST(twelve_hour_clock_and_day_of_year_edges)
{
    const row rows[] = {
        {"%I %p", at(2024, 0, 1, 0), "12 AM"},
        {"%I %p", at(2024, 0, 1, 11), "11 AM"},
        {"%I %p", at(2024, 0, 1, 12), "12 PM"},
        {"%I %p", at(2024, 0, 1, 13), "01 PM"},
        {"%r", at(2024, 0, 1, 23, 5, 9), "11:05:09 PM"},
        {"%j %U %W", at(2024, 11, 31), "366 52 53"},
        {"%j %U %W %u %w", at(2023, 0, 1), "001 01 00 7 0"},
        {"%S", at(2016, 11, 31, 23, 59, 59), "59"},
    };
    check_rows(rows, sizeof rows / sizeof rows[0]);
}

TEST(iso_weeks_around_new_year)
{
    const row rows[] = {
        {"%G-W%V-%u %g", at(2005, 0, 1), "2004-W53-6 04"},
        {"%G-W%V-%u %g", at(2005, 0, 3), "2005-W01-1 05"},
        {"%G-W%V-%u %g", at(2008, 11, 28), "2008-W52-7 08"},
        {"%G-W%V-%u %g", at(2008, 11, 29), "2009-W01-1 09"},
        {"%G-W%V-%u %g", at(2010, 0, 3), "2009-W53-7 09"},
        {"%G-W%V-%u %g", at(2010, 0, 4), "2010-W01-1 10"},
        {"%G-W%V-%u %g", at(2020, 11, 31), "2020-W53-4 20"},
        {"%G-W%V-%u %g", at(1, 0, 1), "1-W01-1 01"},
        {"%G-W%V-%u %g", at(0, 0, 1), "-1-W52-6 99"},
        {"%G-W%V-%u %g", at(1900, 0, 1), "1900-W01-1 00"},
        {"%G-W%V-%u %g", at(1969, 11, 31), "1970-W01-3 70"},
    };
    check_rows(rows, sizeof rows / sizeof rows[0]);
}

TEST(year_conversions_follow_posix_for_every_year)
{
    const row rows[] = {
        // %C has at least two digits; %Y and %G have as many as the year.
        {"%C|%y|%Y|%EC", at(5, 0, 5), "00|05|5|00"},
        {"%C|%y|%Y", at(999, 0, 5), "09|99|999"},
        {"%C|%y|%Y", at(0, 0, 5), "00|00|0"},
        {"%C|%y|%Y", at(12345, 0, 5), "123|45|12345"},
        // Before year 0 the century is rounded down: %C * 100 + %y is the year.
        {"%C|%y|%Y", at(-5, 0, 5), "-1|95|-5"},
        {"%C|%y|%Y", at(-100, 0, 5), "-1|00|-100"},
        {"%C|%y|%Y", at(-101, 0, 5), "-2|99|-101"},
        // %F is %+4Y-%m-%d.
        {"%F", at(5, 0, 5), "0005-01-05"},
        {"%F", at(999, 0, 5), "0999-01-05"},
        {"%F", at(1997, 0, 5), "1997-01-05"},
        {"%F", at(12345, 0, 5), "+12345-01-05"},
        {"%F", at(-5, 0, 5), "-005-01-05"},
        // Widths count the sign; '0' and '+' pad with zeros, and '+'
        // signs a year that takes more than four bytes (two for %C).
        {"%+Y|%+4Y|%+5Y|%05Y|%5Y", at(270, 0, 5), "270|0270|+0270|00270|00270"},
        {"%+Y|%+6Y|%0Y|%2Y", at(1997, 0, 5), "1997|+01997|1997|1997"},
        {"%+Y|%+C|%+3C|%3C|%1C|%+2C", at(12345, 0, 5), "+12345|+123|+123|123|123|+123"},
        {"%+C|%+3C|%3C|%1C|%04C", at(1997, 0, 5), "19|+19|019|19|0019"},
        {"%06Y|%+6Y|%3C", at(-5, 0, 5), "-00005|-00005|-01"},
        {"%+G|%+5G|%04G", at(270, 0, 5), "270|+0270|0270"},
        // %F with a width gives the year that width less six.
        {"%010F|%+12F|%12F|%1F|%+1F", at(270, 0, 5),
         "0270-01-05|+00270-01-05|000270-01-05|270-01-05|270-01-05"},
        {"%+11F|%011F|%+F|%0F", at(12345, 0, 5), "+12345-01-05|12345-01-05|+12345-01-05|12345-01-05"},
        {"%+10F|%010F", at(-5, 0, 5), "-005-01-05|-005-01-05"},
        {"%Y|%C|%F", at(2147483647 + 1900L, 11, 31), "2147485547|21474855|+2147485547-12-31"},
        {"%Y|%C|%y", at(-2147483647 - 1 + 1900L, 0, 1), "-2147481748|-21474818|52"},
    };
    check_rows(rows, sizeof rows / sizeof rows[0]);
}

TEST(modifiers_flags_and_unknown_conversions)
{
    const struct tm day = at(2024, 6, 3, 9, 46, 40);
    const row rows[] = {
        {"%5d|%+H|%0e|%10A", day, "03|09| 3|Wednesday"},
        {"%q|%5q|%Eq|%+q", day, "%q|%5q|%Eq|%+q"},
        {"end%", day, "end%"},
        {"end%E", day, "end%E"},
        {"end%05", day, "end%05"},
        {"%%d", day, "%d"},
    };
    check_rows(rows, sizeof rows / sizeof rows[0]);
}

TEST(zone_conversions_follow_tm_isdst_tm_gmtoff_and_tm_zone)
{
    struct tm unknown = at(2024, 6, 3);
    unknown.tm_isdst = -1;
    struct tm no_name = at(2024, 6, 3);
    no_name.tm_zone = nullptr;
    struct tm east = at(2024, 6, 3);
    east.tm_gmtoff = 19800;
    east.tm_zone = "IST";
    struct tm west = at(2024, 6, 3);
    west.tm_gmtoff = -18000;
    west.tm_isdst = 1;
    west.tm_zone = "EST";
    const row rows[] = {
        {"[%z][%Z]", unknown, "[][]"},
        {"[%z][%Z]", no_name, "[+0000][UTC]"},
        {"[%z][%Z]", east, "[+0530][IST]"},
        {"[%z][%Z]", west, "[-0500][EST]"},
    };
    check_rows(rows, sizeof rows / sizeof rows[0]);
}

TEST(fields_out_of_range_give_no_crash_and_seconds_normalise)
{
    struct tm odd = at(2024, 6, 3);
    odd.tm_wday = 7;
    odd.tm_mon = 12;
    odd.tm_mday = -4;
    struct tm big_month = at(2023, 0, 1);
    big_month.tm_mon = 13;
    const row rows[] = {
        {"%a|%A|%b|%B|%d|%e", odd, "?|?|?|?|-4|-4"},
        {"%s", big_month, "1706745600"},
        {"%s", at(1969, 11, 31, 23, 59, 59), "-1"},
    };
    check_rows(rows, sizeof rows / sizeof rows[0]);
}

TEST(a_result_that_does_not_fit_gives_zero)
{
    const struct tm day = at(2024, 6, 3, 9, 46, 40);
    char out[16];
    memset(out, '#', sizeof out);
    CHECK_EQ(strftime(out, 11, "%F", &day), 10UL);
    CHECK_STR(out, "2024-07-03");
    memset(out, '#', sizeof out);
    CHECK_EQ(strftime(out, 10, "%F", &day), 0UL);
    CHECK_EQ(out[9], '\0');
    CHECK_EQ(out[10], '#');
    memset(out, '#', sizeof out);
    CHECK_EQ(strftime(out, 1, "x", &day), 0UL);
    CHECK_EQ(out[0], '\0');
    CHECK_EQ(out[1], '#');
    memset(out, '#', sizeof out);
    CHECK_EQ(strftime(out, 0, "x", &day), 0UL);
    CHECK_EQ(out[0], '#');
    CHECK_EQ(strftime(out, sizeof out, "", &day), 0UL);
    CHECK_EQ(out[0], '\0');
    // A width far beyond the buffer stops at the buffer.
    CHECK_EQ(strftime(out, sizeof out, "%999999999999Y", &day), 0UL);
    CHECK_EQ(strftime(out, sizeof out, "%15Y", &day), 15UL);
    CHECK_STR(out, "000000000002024");
}
