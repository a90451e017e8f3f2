// asctime and ctime: "Sun Sep 16 01:03:52 1973\n", 26 bytes with the NUL.
// A time whose text would be longer (a year past 9999, fields out of
// range) gives a null pointer and EOVERFLOW.
#include <errno.h>
#include <stddef.h>
#include <time.h>

#include "libc/locale/c_locale.h"
#include "libc/string/decimal.h"

namespace libc {

namespace {

constexpr size_t ASCTIME_SIZE = 26;

constinit char shared_text[ASCTIME_SIZE] = {};

struct line {
    char text[96];
    size_t len;
};

void put_char(line &l, char c) { l.text[l.len++] = c; }

// Three letters, or "???" for an index outside the range.
void put_abbreviation(line &l, nl_item first, int index, int count)
{
    const char *name = index >= 0 && index < count ? c_locale_text(first + index) : "???";
    for (int i = 0; i < 3; ++i)
        put_char(l, name[i]);
}

// printf's %<width>.<precision>d for one int (or a year in a long).
void put_number(line &l, long v, size_t width, size_t precision)
{
    char number[DECIMAL_DIGITS_MAX];
    size_t n = static_cast<size_t>(write_decimal(number, unsigned_magnitude(v)));
    size_t digits = n > precision ? n : precision;
    for (size_t used = digits + (v < 0 ? 1 : 0); used < width; ++used)
        put_char(l, ' ');
    if (v < 0)
        put_char(l, '-');
    for (size_t i = n; i < digits; ++i)
        put_char(l, '0');
    for (size_t i = 0; i < n; ++i)
        put_char(l, number[i]);
}

}  // namespace

}  // namespace libc

using namespace libc;

extern "C" {

[[gnu::weak]] char *asctime_r(const struct tm *tm, char *buf)
{
    line l = {{}, 0};
    put_abbreviation(l, ABDAY_1, tm->tm_wday, 7);
    put_char(l, ' ');
    put_abbreviation(l, ABMON_1, tm->tm_mon, 12);
    put_number(l, tm->tm_mday, 3, 1);
    put_char(l, ' ');
    put_number(l, tm->tm_hour, 0, 2);
    put_char(l, ':');
    put_number(l, tm->tm_min, 0, 2);
    put_char(l, ':');
    put_number(l, tm->tm_sec, 0, 2);
    put_char(l, ' ');
    put_number(l, 1900L + tm->tm_year, 0, 1);
    put_char(l, '\n');
    if (l.len + 1 > ASCTIME_SIZE) {
        errno = EOVERFLOW;
        return nullptr;
    }
    for (size_t i = 0; i < l.len; ++i)
        buf[i] = l.text[i];
    buf[l.len] = '\0';
    return buf;
}

[[gnu::weak]] char *asctime(const struct tm *tm) { return asctime_r(tm, shared_text); }

[[gnu::weak]] char *ctime_r(const time_t *t, char *buf)
{
    struct tm tm = {};
    if (localtime_r(t, &tm) == nullptr)
        return nullptr;
    return asctime_r(&tm, buf);
}

[[gnu::weak]] char *ctime(const time_t *t) { return ctime_r(t, shared_text); }

}  // extern "C"
