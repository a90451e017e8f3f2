// strptime in the C locale: every POSIX conversion, with the E and O
// modifiers (which change nothing in the C locale), and the common
// additions %F %g %G %k %l %s %u %V %z %Z.  Numbers may follow white
// space; names, %p, %%, %G and %s may not.  Fields the text gives are set;
// when it gives a date, the day of the week and of the year are worked
// out from it, as Linux's C library does.
#include <ctype.h>
#include <limits.h>
#include <string.h>
#include <time.h>

#include "libc/time/calendar.h"

using namespace libc;

namespace {

const char *const DAY_NAMES[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char *const MONTH_NAMES[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

// What the conversions have seen, for the fields worked out at the end.
struct parse_state {
    bool have_I = false;
    bool is_pm = false;
    int century = -1;
    bool want_century = false;
    bool want_xday = false;
    bool have_wday = false;
    bool have_yday = false;
    bool have_mon = false;
    bool have_mday = false;
    bool have_uweek = false;
    bool have_wweek = false;
    int week_no = 0;
};

const char *skip_space(const char *s)
{
    while (isspace(static_cast<unsigned char>(*s)))
        ++s;
    return s;
}

// After white space, at most digits decimal digits (at least one) whose
// value lies in [low, high]; null otherwise.  A digit is taken only while
// the value could still be in range, so "52" for an hour of 1 to 12 is 5
// followed by "2".
const char *read_number(const char *s, int digits, long low, long high, long *value)
{
    s = skip_space(s);
    long v = 0;
    int n = 0;
    while (n < digits && isdigit(static_cast<unsigned char>(*s)) && (n == 0 || v * 10 <= high)) {
        v = v * 10 + (*s++ - '0');
        ++n;
    }
    if (n == 0 || v < low || v > high)
        return nullptr;
    *value = v;
    return s;
}

bool same_prefix(const char *s, const char *name, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if (tolower(static_cast<unsigned char>(s[i])) != tolower(static_cast<unsigned char>(name[i])))
            return false;
    return true;
}

// A full name or its three-letter abbreviation, the longer first; the
// index through which.
const char *read_name(const char *s, const char *const *names, int count, int *which)
{
    for (int i = 0; i < count; ++i) {
        size_t full = strlen(names[i]);
        if (same_prefix(s, names[i], full)) {
            *which = i;
            return s + full;
        }
    }
    for (int i = 0; i < count; ++i) {
        if (same_prefix(s, names[i], 3)) {
            *which = i;
            return s + 3;
        }
    }
    return nullptr;
}

int days_before_month(long year, int month)
{
    static const int BEFORE[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    return BEFORE[month] + (month > 1 && is_leap_year(year));
}

int weekday_of(long year, int month, int day)
{
    return static_cast<int>(floor_mod(days_from_date(year, month + 1, day) + 4, 7));
}

// The month and the day the day of the year falls on, each set unless the
// text gave it; nothing for a day outside the year.
void date_from_yday(struct tm *tm, long year, bool have_mon, bool have_mday)
{
    if (tm->tm_yday < 0 || tm->tm_yday >= days_in_year(year))
        return;
    int m = 0;
    while (m < 11 && days_before_month(year, m + 1) <= tm->tm_yday)
        ++m;
    if (!have_mon)
        tm->tm_mon = m;
    if (!have_mday)
        tm->tm_mday = tm->tm_yday - days_before_month(year, m) + 1;
}

const char *convert(const char *s, const char *format, struct tm *tm, parse_state &st);

// One conversion (the letter after % and any E or O); null when the text
// does not match.
const char *convert_one(const char *s, char c, struct tm *tm, parse_state &st)
{
    long v;
    int which;
    const char *r;
    switch (c) {
    case '%': return *s == '%' ? s + 1 : nullptr;
    case 'a':
    case 'A':
        if ((r = read_name(s, DAY_NAMES, 7, &which)) == nullptr)
            return nullptr;
        tm->tm_wday = which;
        st.have_wday = true;
        return r;
    case 'b':
    case 'B':
    case 'h':
        if ((r = read_name(s, MONTH_NAMES, 12, &which)) == nullptr)
            return nullptr;
        tm->tm_mon = which;
        st.have_mon = true;
        st.want_xday = true;
        return r;
    case 'c': return convert(s, "%a %b %e %H:%M:%S %Y", tm, st);
    case 'C':
        if ((r = read_number(s, 2, 0, 99, &v)) == nullptr)
            return nullptr;
        st.century = static_cast<int>(v);
        st.want_xday = true;
        return r;
    case 'd':
    case 'e':
        if ((r = read_number(s, 2, 1, 31, &v)) == nullptr)
            return nullptr;
        tm->tm_mday = static_cast<int>(v);
        st.have_mday = true;
        st.want_xday = true;
        return r;
    case 'D': return convert(s, "%m/%d/%y", tm, st);
    case 'F': return convert(s, "%Y-%m-%d", tm, st);
    case 'H':
    case 'k':
        if ((r = read_number(s, 2, 0, 23, &v)) == nullptr)
            return nullptr;
        tm->tm_hour = static_cast<int>(v);
        st.have_I = false;
        return r;
    case 'I':
    case 'l':
        if ((r = read_number(s, 2, 1, 12, &v)) == nullptr)
            return nullptr;
        tm->tm_hour = static_cast<int>(v % 12);
        st.have_I = true;
        return r;
    case 'j':
        if ((r = read_number(s, 3, 1, 366, &v)) == nullptr)
            return nullptr;
        tm->tm_yday = static_cast<int>(v - 1);
        st.have_yday = true;
        return r;
    case 'm':
        if ((r = read_number(s, 2, 1, 12, &v)) == nullptr)
            return nullptr;
        tm->tm_mon = static_cast<int>(v - 1);
        st.have_mon = true;
        st.want_xday = true;
        return r;
    case 'M':
        if ((r = read_number(s, 2, 0, 59, &v)) == nullptr)
            return nullptr;
        tm->tm_min = static_cast<int>(v);
        return r;
    case 'n':
    case 't': return skip_space(s);
    case 'p':
        if (same_prefix(s, "AM", 2))
            st.is_pm = false;
        else if (same_prefix(s, "PM", 2))
            st.is_pm = true;
        else
            return nullptr;
        return s + 2;
    case 'r': return convert(s, "%I:%M:%S %p", tm, st);
    case 'R': return convert(s, "%H:%M", tm, st);
    case 's': {
        const char *p = s;
        if (!isdigit(static_cast<unsigned char>(*p)))
            return nullptr;
        long t = 0;
        while (isdigit(static_cast<unsigned char>(*p))) {
            int d = *p++ - '0';
            if (t > (LONG_MAX - d) / 10)
                return nullptr;
            t = t * 10 + d;
        }
        time_t seconds = t;
        if (localtime_r(&seconds, tm) == nullptr)
            return nullptr;
        return p;
    }
    case 'S':
        if ((r = read_number(s, 2, 0, 60, &v)) == nullptr)
            return nullptr;
        tm->tm_sec = static_cast<int>(v);
        return r;
    case 'T':
    case 'X': return convert(s, "%H:%M:%S", tm, st);
    case 'u':
        if ((r = read_number(s, 1, 1, 7, &v)) == nullptr)
            return nullptr;
        tm->tm_wday = static_cast<int>(v % 7);
        st.have_wday = true;
        return r;
    case 'w':
        if ((r = read_number(s, 1, 0, 6, &v)) == nullptr)
            return nullptr;
        tm->tm_wday = static_cast<int>(v);
        st.have_wday = true;
        return r;
    case 'U':
    case 'W':
        if ((r = read_number(s, 2, 0, 53, &v)) == nullptr)
            return nullptr;
        st.week_no = static_cast<int>(v);
        (c == 'U' ? st.have_uweek : st.have_wweek) = true;
        return r;
    // The ISO week-based year and week cannot fix a date alone; they are
    // read and set nothing.  %G takes every digit there is.
    case 'g': return read_number(s, 2, 0, 99, &v);
    case 'G':
        if (!isdigit(static_cast<unsigned char>(*s)))
            return nullptr;
        while (isdigit(static_cast<unsigned char>(*s)))
            ++s;
        return s;
    case 'V': return read_number(s, 2, 0, 53, &v);
    case 'x': return convert(s, "%m/%d/%y", tm, st);
    case 'y':
        if ((r = read_number(s, 2, 0, 99, &v)) == nullptr)
            return nullptr;
        tm->tm_year = static_cast<int>(v >= 69 ? v : v + 100);
        st.want_century = true;
        st.want_xday = true;
        return r;
    case 'Y':
        if ((r = read_number(s, 4, 0, 9999, &v)) == nullptr)
            return nullptr;
        tm->tm_year = static_cast<int>(v - 1900);
        st.want_century = false;
        st.want_xday = true;
        return r;
    case 'z': {
        s = skip_space(s);
        if (*s == 'Z') {
            tm->tm_gmtoff = 0;
            return s + 1;
        }
        if (*s != '+' && *s != '-')
            return nullptr;
        bool negative = *s++ == '-';
        int digits[4];
        int n = 0;
        while (n < 4 && isdigit(static_cast<unsigned char>(*s))) {
            digits[n++] = *s++ - '0';
            if (n == 2 && *s == ':' && isdigit(static_cast<unsigned char>(s[1])))
                ++s;
        }
        if (n != 2 && n != 4)
            return nullptr;
        long hours = digits[0] * 10 + digits[1];
        long minutes = n == 4 ? digits[2] * 10 + digits[3] : 0;
        if (minutes > 59)
            return nullptr;
        long offset = (hours * 60 + minutes) * 60;
        tm->tm_gmtoff = negative ? -offset : offset;
        return s;
    }
    case 'Z':
        // A zone's name: there is one zone, so it is passed over.
        s = skip_space(s);
        while (*s != '\0' && !isspace(static_cast<unsigned char>(*s)))
            ++s;
        return s;
    }
    return nullptr;
}

const char *convert(const char *s, const char *format, struct tm *tm, parse_state &st)
{
    for (const char *f = format; *f != '\0' && s != nullptr; ++f) {
        if (isspace(static_cast<unsigned char>(*f))) {
            s = skip_space(s);
            continue;
        }
        if (*f != '%') {
            if (*s != *f)
                return nullptr;
            ++s;
            continue;
        }
        ++f;
        if (*f == 'E' || *f == 'O') {
            const char *allowed = *f == 'E' ? "cCxXyY" : "deHIlmMSUuVwWy";
            ++f;
            if (*f == '\0' || strchr(allowed, *f) == nullptr)
                return nullptr;
        }
        if (*f == '\0')
            return nullptr;
        s = convert_one(s, *f, tm, st);
    }
    return s;
}

// The fields a date given in the text fixes: year from the century, the
// hour from %p, and the days of the week and year.
void complete(struct tm *tm, const parse_state &st)
{
    if (st.have_I && st.is_pm)
        tm->tm_hour += 12;
    if (st.century != -1)
        tm->tm_year = st.want_century ? tm->tm_year % 100 + (st.century - 19) * 100 : (st.century - 19) * 100;
    long year = 1900L + tm->tm_year;
    bool have_mon = st.have_mon, have_mday = st.have_mday;
    if (st.want_xday && !st.have_wday) {
        if (!(have_mon && have_mday) && st.have_yday) {
            date_from_yday(tm, year, have_mon, have_mday);
            have_mon = have_mday = true;
        }
        if (tm->tm_year >= -1900 && tm->tm_mon >= 0 && tm->tm_mon <= 11)
            tm->tm_wday = weekday_of(year, tm->tm_mon, tm->tm_mday);
    }
    if (st.want_xday && !st.have_yday && tm->tm_mon >= 0 && tm->tm_mon <= 11)
        tm->tm_yday = days_before_month(year, tm->tm_mon) + tm->tm_mday - 1;
    if ((st.have_uweek || st.have_wweek) && st.have_wday) {
        // The first day of the year's weekday places week week_no.
        int first = weekday_of(year, 0, 1);
        int offset = st.have_uweek ? 0 : 1;
        if (!st.have_yday)
            tm->tm_yday = (7 - (first - offset)) % 7 + (st.week_no - 1) * 7 + (tm->tm_wday - offset + 7) % 7;
        if (!have_mday || !have_mon)
            date_from_yday(tm, year, have_mon, have_mday);
    }
}

}  // namespace

extern "C" {

[[gnu::weak]] char *strptime(const char *s, const char *format, struct tm *tm)
{
    parse_state st;
    const char *end = convert(s, format, tm, st);
    if (end == nullptr)
        return nullptr;
    complete(tm, st);
    return const_cast<char *>(end);
}

}  // extern "C"
