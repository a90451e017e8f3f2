// A broken-down time built from a date and a time of day, for the time
// tests on either side of a comparison.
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

#endif
