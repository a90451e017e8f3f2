// Calendar arithmetic on the proleptic Gregorian calendar, in 64-bit days
// and seconds counted from 1970-01-01 00:00:00 UTC.
#ifndef LIBC_TIME_CALENDAR_H
#define LIBC_TIME_CALENDAR_H

#include <time.h>

namespace libc {

constexpr long SECONDS_PER_DAY = 86400;

// Quotient and remainder rounded towards negative infinity (b > 0).
long floor_div(long a, long b);
long floor_mod(long a, long b);

bool is_leap_year(long year);
int days_in_year(long year);

// Days from 1970-01-01 to year-month-day (month 1 to 12, day 1 to 31).
long days_from_date(long year, int month, int day);

// The seconds a broken-down time stands for, every field taken as it is
// (months beyond 11, days beyond the month, negative fields...).
long seconds_of_fields(const struct tm &tm);

// Fills out with the UTC broken-down time of t; false when the year does
// not fit tm_year.
bool fields_of_seconds(long t, struct tm &out);

// The ISO 8601 week-based year and week (1 to 53) of a day given by its
// calendar year, tm_yday and tm_wday.
struct iso_week {
    long year;
    int week;
};
iso_week iso_week_of(long year, int yday, int wday);

// "UTC", the one time zone.
extern const char utc_zone_name[4];

}  // namespace libc

#endif
