// Broken-down times built from a date and a time of day, or from the values
// of a mktime case, for the time tests on either side of a comparison.
#ifndef TESTS_TIME_TM_FIELDS_H
#define TESTS_TIME_TM_FIELDS_H

#include <time.h>

// Every field not named here is 0.
inline struct tm tm_of(long year, int mon, int mday, int hour, int min, int sec)
{
    struct tm tm = {};
    tm.tm_year = static_cast<int>(year - 1900);
    tm.tm_mon = mon;
    tm.tm_mday = mday;
    tm.tm_hour = hour;
    tm.tm_min = min;
    tm.tm_sec = sec;
    return tm;
}

// A mktime case: v holds tm_year, tm_mon, tm_mday, tm_hour, tm_min, tm_sec
// and tm_isdst; tm_wday and tm_yday hold values mktime must replace.
inline struct tm mktime_case_fields(const long v[7])
{
    struct tm tm = {};
    tm.tm_year = static_cast<int>(v[0]);
    tm.tm_mon = static_cast<int>(v[1]);
    tm.tm_mday = static_cast<int>(v[2]);
    tm.tm_hour = static_cast<int>(v[3]);
    tm.tm_min = static_cast<int>(v[4]);
    tm.tm_sec = static_cast<int>(v[5]);
    tm.tm_isdst = static_cast<int>(v[6]);
    tm.tm_wday = 99;
    tm.tm_yday = 999;
    return tm;
}

#endif
