// Calendar arithmetic, and the functions that turn seconds into
// broken-down time and back.  Local time is UTC: TZ is not read.
#include "libc/time/calendar.h"

#include <errno.h>
#include <limits.h>
#include <time.h>

namespace libc {

constinit const char utc_zone_name[4] = "UTC";

long floor_div(long a, long b)
{
    long q = a / b;
    if (a % b < 0)
        --q;
    return q;
}

long floor_mod(long a, long b)
{
    long r = a % b;
    return r < 0 ? r + b : r;
}

bool is_leap_year(long year)
{
    return floor_mod(year, 4) == 0 && (floor_mod(year, 100) != 0 || floor_mod(year, 400) == 0);
}

int days_in_year(long year) { return is_leap_year(year) ? 366 : 365; }

// Years are counted from March, so the leap day ends a year, and in eras
// of 400 years (146097 days), so every division works on non-negative
// numbers.
long days_from_date(long year, int month, int day)
{
    long y = month <= 2 ? year - 1 : year;
    long era = floor_div(y, 400);
    long year_of_era = y - era * 400;
    long month_from_march = month > 2 ? month - 3 : month + 9;
    long day_of_year = (153 * month_from_march + 2) / 5 + day - 1;
    long day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    return era * 146097 + day_of_era - 719468;
}

namespace {

struct date {
    long year;
    int month;  // 1 to 12
    int day;    // 1 to 31
};

date date_from_days(long days)
{
    long z = days + 719468;
    long era = floor_div(z, 146097);
    long day_of_era = z - era * 146097;
    long year_of_era =
        (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    long day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    long month_from_march = (5 * day_of_year + 2) / 153;
    date d;
    d.day = static_cast<int>(day_of_year - (153 * month_from_march + 2) / 5 + 1);
    d.month = static_cast<int>(month_from_march < 10 ? month_from_march + 3 : month_from_march - 9);
    d.year = year_of_era + era * 400 + (d.month <= 2 ? 1 : 0);
    return d;
}

// Thursday, 1 January 1970, is day 0.
int weekday_of_days(long days) { return static_cast<int>(floor_mod(days + 4, 7)); }

}  // namespace

// Every int field fits: the largest sum is below 2^57.
long seconds_of_fields(const struct tm &tm)
{
    long year = 1900L + tm.tm_year + floor_div(tm.tm_mon, 12);
    int month = static_cast<int>(floor_mod(tm.tm_mon, 12)) + 1;
    long days = days_from_date(year, month, 1) + tm.tm_mday - 1L;
    return days * SECONDS_PER_DAY + tm.tm_hour * 3600L + tm.tm_min * 60L + tm.tm_sec;
}

bool fields_of_seconds(long t, struct tm &out)
{
    long days = floor_div(t, SECONDS_PER_DAY);
    long second_of_day = floor_mod(t, SECONDS_PER_DAY);
    date d = date_from_days(days);
    if (d.year - 1900 < INT_MIN || d.year - 1900 > INT_MAX)
        return false;
    out.tm_sec = static_cast<int>(second_of_day % 60);
    out.tm_min = static_cast<int>(second_of_day / 60 % 60);
    out.tm_hour = static_cast<int>(second_of_day / 3600);
    out.tm_mday = d.day;
    out.tm_mon = d.month - 1;
    out.tm_year = static_cast<int>(d.year - 1900);
    out.tm_wday = weekday_of_days(days);
    out.tm_yday = static_cast<int>(days - days_from_date(d.year, 1, 1));
    out.tm_isdst = 0;
    out.tm_gmtoff = 0;
    out.tm_zone = utc_zone_name;
    return true;
}

namespace {

// The day of the year (from 0) on which week 1 of the given year starts:
// the Monday of the week that holds 4 January, from -3 to 3.
long first_iso_monday(int yday, int wday)
{
    long weekday_of_jan4 = floor_mod(wday - yday + 3L, 7);     // 0 is Sunday
    long days_after_monday = floor_mod(weekday_of_jan4 - 1, 7);  // 0 is Monday
    return 3 - days_after_monday;
}

}  // namespace

iso_week iso_week_of(long year, int yday, int wday)
{
    long start = first_iso_monday(yday, wday);
    if (yday < start) {
        long previous = year - 1;
        long day = yday + days_in_year(previous);
        long previous_start = first_iso_monday(static_cast<int>(day), wday);
        return {previous, static_cast<int>((day - previous_start) / 7 + 1)};
    }
    long next_day = yday - static_cast<long>(days_in_year(year));
    if (next_day >= first_iso_monday(static_cast<int>(next_day), wday))
        return {year + 1, 1};
    return {year, static_cast<int>((yday - start) / 7 + 1)};
}

namespace {

constinit struct tm shared_tm = {};

// mktime and timegm: the fields as normalised by the seconds they stand
// for, or -1 with EOVERFLOW when the year leaves tm_year's range.
time_t normalise(struct tm *tm)
{
    long t = seconds_of_fields(*tm);
    struct tm result = {};
    if (!fields_of_seconds(t, result)) {
        errno = EOVERFLOW;
        return -1;
    }
    *tm = result;
    return t;
}

}  // namespace

}  // namespace libc

using namespace libc;

extern "C" {

[[gnu::weak]] struct tm *gmtime_r(const time_t *t, struct tm *result)
{
    if (!fields_of_seconds(*t, *result)) {
        errno = EOVERFLOW;
        return nullptr;
    }
    return result;
}

[[gnu::weak]] struct tm *gmtime(const time_t *t) { return gmtime_r(t, &shared_tm); }

[[gnu::weak]] struct tm *localtime_r(const time_t *t, struct tm *result)
{
    return gmtime_r(t, result);
}

[[gnu::weak]] struct tm *localtime(const time_t *t) { return gmtime_r(t, &shared_tm); }

[[gnu::weak]] time_t timegm(struct tm *tm) { return normalise(tm); }

// UTC has no daylight saving time, so tm_isdst is not read.
[[gnu::weak]] time_t mktime(struct tm *tm) { return normalise(tm); }

[[gnu::weak]] double difftime(time_t t1, time_t t0)
{
    long difference = 0;
    if (__builtin_sub_overflow(t1, t0, &difference))
        return static_cast<double>(t1) - static_cast<double>(t0);
    return static_cast<double>(difference);
}

}  // extern "C"
