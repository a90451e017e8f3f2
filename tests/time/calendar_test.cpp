// Seconds to broken-down time and back: known dates, round trips over a
// wide range, the limits of tm_year, mktime's normalisation, asctime and
// ctime, and local time being UTC whatever TZ says.
#include <errno.h>
#include <limits.h>
#include <stdlib.h>
#include <time.h>

#include "tests/harness/harness.h"
#include "tests/time/tm_fields.h"

namespace {

struct fields {
    int year;  // calendar year
    int mon, mday, hour, min, sec, wday, yday;
};

void check_fields(const struct tm &tm, const fields &f)
{
    CHECK_EQ(tm.tm_year + 1900L, f.year);
    CHECK_EQ(tm.tm_mon, f.mon);
    CHECK_EQ(tm.tm_mday, f.mday);
    CHECK_EQ(tm.tm_hour, f.hour);
    CHECK_EQ(tm.tm_min, f.min);
    CHECK_EQ(tm.tm_sec, f.sec);
    CHECK_EQ(tm.tm_wday, f.wday);
    CHECK_EQ(tm.tm_yday, f.yday);
    CHECK_EQ(tm.tm_isdst, 0);
    CHECK_EQ(tm.tm_gmtoff, 0L);
    CHECK_STR(tm.tm_zone, "UTC");
}

struct tm make_tm(long year, int mon, int mday, int hour, int min, int sec)
{
    struct tm tm = tm_of(year, mon, mday, hour, min, sec);
    tm.tm_wday = -7;
    tm.tm_yday = -7;
    tm.tm_isdst = -1;
    return tm;
}

}  // namespace

TEST(gmtime_gives_known_dates)
{
    const struct {
        time_t t;
        fields f;
    } rows[] = {
        {0, {1970, 0, 1, 0, 0, 0, 4, 0}},
        {-1, {1969, 11, 31, 23, 59, 59, 3, 364}},
        {-2208988800, {1900, 0, 1, 0, 0, 0, 1, 0}},
        {-2203891200, {1900, 2, 1, 0, 0, 0, 4, 59}},  // 1900 has no 29 February
        {951782400, {2000, 1, 29, 0, 0, 0, 2, 59}},
        {978220800, {2000, 11, 31, 0, 0, 0, 0, 365}},
        {2147483648, {2038, 0, 19, 3, 14, 8, 2, 18}},
        {4107542400, {2100, 2, 1, 0, 0, 0, 1, 59}},
        {253402300800, {10000, 0, 1, 0, 0, 0, 6, 0}},
        {-62135596800, {1, 0, 1, 0, 0, 0, 1, 0}},
        {-62167219200, {0, 0, 1, 0, 0, 0, 6, 0}},
        {-62198755201, {-2, 11, 31, 23, 59, 59, 4, 364}},
    };
    for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
        th::set_case(static_cast<long>(i));
        struct tm tm = {};
        CHECK(gmtime_r(&rows[i].t, &tm) == &tm);
        check_fields(tm, rows[i].f);
        struct tm *shared = gmtime(&rows[i].t);
        CHECK(shared != nullptr && shared != &tm);
        if (shared != nullptr)
            check_fields(*shared, rows[i].f);
    }
}

// Every day from year -3000 to 7000 (stepping by an odd number of
// seconds) comes back through timegm, and follows the day before it.
TEST(gmtime_and_timegm_round_trip_over_ten_thousand_years)
{
    const long first = -157000000000L;
    const long last = 158700000000L;
    struct tm previous = {};
    long previous_days = 0;
    bool have_previous = false;
    for (long t = first; t < last; t += 86400L * 3 + 7919) {
        struct tm tm = {};
        if (gmtime_r(&t, &tm) == nullptr) {
            th::set_case(t);
            CHECK(false);
            break;
        }
        struct tm copy = tm;
        if (timegm(&copy) != t || tm.tm_sec < 0 || tm.tm_sec > 59 || tm.tm_mday < 1 ||
            tm.tm_mday > 31 || tm.tm_mon < 0 || tm.tm_mon > 11 || tm.tm_yday > 365) {
            th::set_case(t);
            CHECK_EQ(timegm(&copy), t);
            break;
        }
        long days = t >= 0 ? t / 86400 : (t - 86399) / 86400;
        if (have_previous) {
            long gap = days - previous_days;
            if (tm.tm_wday != (previous.tm_wday + gap) % 7) {
                th::set_case(t);
                CHECK_EQ(tm.tm_wday, (previous.tm_wday + gap) % 7);
                break;
            }
        }
        previous = tm;
        previous_days = days;
        have_previous = true;
    }
}

TEST(gmtime_reaches_both_ends_of_tm_year_and_no_further)
{
    const struct {
        time_t t;
        bool fits;
    } rows[] = {
        {67768036191676799L, true},  {67768036191676800L, false}, {LONG_MAX, false},
        {-67768040609740800L, true}, {-67768040609740801L, false}, {LONG_MIN, false},
    };
    for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
        th::set_case(static_cast<long>(i));
        struct tm tm = make_tm(1999, 1, 2, 3, 4, 5);
        errno = 0;
        struct tm *result = gmtime_r(&rows[i].t, &tm);
        if (rows[i].fits) {
            CHECK(result == &tm);
            CHECK(tm.tm_year == INT_MAX || tm.tm_year == INT_MIN);
            CHECK_EQ(errno, 0);
            struct tm copy = tm;
            CHECK_EQ(timegm(&copy), rows[i].t);
        } else {
            CHECK(result == nullptr);
            CHECK_EQ(errno, EOVERFLOW);
            CHECK(localtime(&rows[i].t) == nullptr);
        }
    }
}

TEST(mktime_normalises_every_field_and_sets_wday_and_yday)
{
    const struct {
        struct tm in;
        time_t t;
        fields out;
    } rows[] = {
        {make_tm(2023, 13, 1, 0, 0, 0), 1706745600, {2024, 1, 1, 0, 0, 0, 4, 31}},
        {make_tm(2024, 2, 0, 12, 0, 0), 1709208000, {2024, 1, 29, 12, 0, 0, 4, 59}},
        {make_tm(2023, 2, 0, 0, 0, 0), 1677542400, {2023, 1, 28, 0, 0, 0, 2, 58}},
        {make_tm(2024, 0, -1, 0, 0, 0), 1703894400, {2023, 11, 30, 0, 0, 0, 6, 363}},
        {make_tm(2024, -1, 15, 0, 0, 0), 1702598400, {2023, 11, 15, 0, 0, 0, 5, 348}},
        {make_tm(2024, -13, 1, 0, 0, 0), 1669852800, {2022, 11, 1, 0, 0, 0, 4, 334}},
        {make_tm(2000, 1, 30, 0, 0, 0), 951868800, {2000, 2, 1, 0, 0, 0, 3, 60}},
        {make_tm(1900, 1, 29, 0, 0, 0), -2203891200, {1900, 2, 1, 0, 0, 0, 4, 59}},
        {make_tm(1970, 0, 1, 0, 0, -1), -1, {1969, 11, 31, 23, 59, 59, 3, 364}},
        {make_tm(1999, 11, 31, 23, 59, 60), 946684800, {2000, 0, 1, 0, 0, 0, 6, 0}},
        {make_tm(2024, 0, 1, 24, -60, 0), 1704150000, {2024, 0, 1, 23, 0, 0, 1, 0}},
        {make_tm(1970, 0, 1, 0, 0, INT_MAX), 2147483647, {2038, 0, 19, 3, 14, 7, 2, 18}},
        {make_tm(1970, 0, 1, 0, 0, INT_MIN), -2147483648L, {1901, 11, 13, 20, 45, 52, 5, 346}},
        {make_tm(1970, 0, 366, 0, 0, 0), 31536000, {1971, 0, 1, 0, 0, 0, 5, 0}},
        {make_tm(-5000, 0, 1, 0, 0, 0), -219951936000L, {-5000, 0, 1, 0, 0, 0, 3, 0}},
        {make_tm(3000000, 5, 15, 12, 0, 0), 94608703166400L, {3000000, 5, 15, 12, 0, 0, 4, 166}},
    };
    for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
        th::set_case(static_cast<long>(i));
        struct tm tm = rows[i].in;
        errno = 0;
        CHECK_EQ(mktime(&tm), rows[i].t);
        CHECK_EQ(errno, 0);
        check_fields(tm, rows[i].out);
        struct tm again = rows[i].in;
        CHECK_EQ(timegm(&again), rows[i].t);
        check_fields(again, rows[i].out);
    }
}

TEST(mktime_beyond_tm_year_fails_with_eoverflow_and_leaves_the_fields)
{
    const struct tm rows[] = {
        make_tm(INT_MAX + 1900L, 12, 1, 0, 0, 0),
        make_tm(INT_MAX + 1900L, 11, 31, 23, 59, 60),
        make_tm(INT_MIN + 1900L, -1, 1, 0, 0, 0),
        make_tm(INT_MIN + 1900L, 0, 1, 0, 0, -1),
    };
    for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
        th::set_case(static_cast<long>(i));
        struct tm tm = rows[i];
        errno = 0;
        CHECK_EQ(mktime(&tm), -1L);
        CHECK_EQ(errno, EOVERFLOW);
        CHECK_MEM(&tm, &rows[i], sizeof tm);
        errno = 0;
        CHECK_EQ(timegm(&tm), -1L);
        CHECK_EQ(errno, EOVERFLOW);
    }
}

TEST(local_time_is_utc_whatever_tz_says)
{
    CHECK_EQ(setenv("TZ", "EST5EDT", 1), 0);
    tzset();
    const time_t t = 1720000000;  // 2024-07-03 09:46:40, summer in New York
    struct tm local = {};
    CHECK(localtime_r(&t, &local) == &local);
    check_fields(local, {2024, 6, 3, 9, 46, 40, 3, 184});
    struct tm *shared = localtime(&t);
    CHECK(shared == gmtime(&t));
    struct tm in = make_tm(2024, 6, 3, 9, 46, 40);
    in.tm_isdst = 1;
    CHECK_EQ(mktime(&in), t);
    CHECK_EQ(in.tm_isdst, 0);
    CHECK_STR(tzname[0], "UTC");
    CHECK_STR(tzname[1], "UTC");
    CHECK_EQ(timezone, 0L);
    CHECK_EQ(daylight, 0);
}

TEST(asctime_and_ctime_give_the_fixed_layout)
{
    const struct {
        time_t t;
        const char *text;
    } rows[] = {
        {0, "Thu Jan  1 00:00:00 1970\n"},
        {-1, "Wed Dec 31 23:59:59 1969\n"},
        {118867017, "Sun Oct  7 18:36:57 1973\n"},
        {119731017, "Wed Oct 17 18:36:57 1973\n"},
        {253402300799L, "Fri Dec 31 23:59:59 9999\n"},
        {-62198755201L, "Thu Dec 31 23:59:59 -2\n"},
    };
    for (size_t i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
        th::set_case(static_cast<long>(i));
        char buf[26] = {};
        CHECK_STR(ctime_r(&rows[i].t, buf), rows[i].text);
        CHECK_STR(ctime(&rows[i].t), rows[i].text);
        struct tm tm = {};
        gmtime_r(&rows[i].t, &tm);
        CHECK_STR(asctime(&tm), rows[i].text);
        char other[26] = {};
        CHECK(asctime_r(&tm, other) == other);
        CHECK_STR(other, rows[i].text);
    }
}

TEST(asctime_refuses_a_text_longer_than_26_bytes)
{
    struct tm tm = make_tm(10000, 0, 1, 0, 0, 0);
    tm.tm_wday = 6;
    char buf[26] = {'x'};
    errno = 0;
    CHECK(asctime_r(&tm, buf) == nullptr);
    CHECK_EQ(errno, EOVERFLOW);
    CHECK_EQ(buf[0], 'x');
    const time_t t = 253402300800L;
    CHECK(ctime(&t) == nullptr);
    tm = make_tm(2024, 0, 1, 0, 0, 0);
    tm.tm_wday = 9;
    tm.tm_mon = -1;
    CHECK_STR(asctime(&tm), "??? ???  1 00:00:00 2024\n");
    tm.tm_mday = INT_MIN;
    CHECK(asctime(&tm) == nullptr);
}

TEST(difftime_is_exact_where_a_double_holds_the_difference)
{
    CHECK(difftime(10, 3) == 7.0);
    CHECK(difftime(3, 10) == -7.0);
    CHECK(difftime((1L << 53) + 1, 0) == 9007199254740992.0);
    CHECK(difftime(LONG_MAX, LONG_MIN) == 18446744073709551616.0);
    CHECK(difftime(LONG_MIN, LONG_MAX) == -18446744073709551616.0);
}
