// strftime in the C locale: every conversion of ISO C and POSIX, the E and
// O modifiers accepted and ignored, and the '0' and '+' flags and a field
// width for the year conversions %C, %F, %G and %Y.  Flags and widths on
// any other conversion are accepted and have no effect.
#include <stddef.h>
#include <time.h>

#include "libc/locale/c_locale.h"
#include "libc/string/decimal.h"
#include "libc/time/calendar.h"

namespace libc {

namespace {

// The text built so far; one byte is always kept for the NUL.
struct output {
    char *s;
    size_t max;
    size_t len;
    bool full;
};

void put_char(output &out, char c)
{
    if (out.len + 1 >= out.max) {
        out.full = true;
        return;
    }
    out.s[out.len++] = c;
}

void put_text(output &out, const char *text)
{
    for (; *text != '\0' && !out.full; ++text)
        put_char(out, *text);
}

void put_text_n(output &out, const char *text, size_t n)
{
    for (size_t i = 0; i < n && text[i] != '\0' && !out.full; ++i)
        put_char(out, text[i]);
}

// v with at least `width` characters, sign included, padded on the left:
// zeros go after the sign, spaces before it.
void put_number(output &out, long v, size_t width, char pad)
{
    char digits[DECIMAL_DIGITS_MAX];
    int n = write_decimal(digits, unsigned_magnitude(v));
    size_t used = static_cast<size_t>(n) + (v < 0 ? 1 : 0);
    if (pad == ' ')
        for (; used < width && !out.full; ++used)
            put_char(out, ' ');
    if (v < 0)
        put_char(out, '-');
    for (; used < width && !out.full; ++used)
        put_char(out, '0');
    put_text_n(out, digits, static_cast<size_t>(n));
}

void put_two_digits(output &out, long v) { put_number(out, v, 2, '0'); }

// A year or a century, zero-padded to `width` bytes with any sign.  With
// the '+' flag a year that takes more than `plus_beyond` bytes, padding
// included, is preceded by '+'.
void put_year(output &out, long v, char flag, size_t width, size_t plus_beyond)
{
    char digits[DECIMAL_DIGITS_MAX];
    int n = write_decimal(digits, unsigned_magnitude(v));
    size_t wanted = width > static_cast<size_t>(n) ? width : static_cast<size_t>(n);
    char sign = v < 0 ? '-' : (flag == '+' && wanted > plus_beyond ? '+' : '\0');
    size_t used = static_cast<size_t>(n);
    if (sign != '\0') {
        put_char(out, sign);
        ++used;
    }
    for (; used < width && !out.full; ++used)
        put_char(out, '0');
    put_text_n(out, digits, static_cast<size_t>(n));
}

long calendar_year(const struct tm &tm) { return 1900L + tm.tm_year; }

int hour_of_twelve(int hour)
{
    int h = static_cast<int>(floor_mod(hour, 12));
    return h == 0 ? 12 : h;
}

// The offset from UTC as +hhmm or -hhmm.
void put_offset(output &out, long seconds)
{
    put_char(out, seconds < 0 ? '-' : '+');
    uint64_t magnitude = unsigned_magnitude(seconds);
    put_two_digits(out, static_cast<long>(magnitude / 3600));
    put_two_digits(out, static_cast<long>(magnitude / 60 % 60));
}

struct conversion {
    char flag;  // '\0', '0' or '+'
    bool has_width;
    size_t width;
    char letter;
};

void format_text(output &out, const char *format, const struct tm &tm);

// %F: the year as %+4Y without flag or width; with a width x, the year is
// given x - 6 bytes (at least 0) and the flag as given.
void put_iso_date(output &out, const conversion &c, const struct tm &tm)
{
    char flag = c.flag;
    size_t year_width = 4;
    if (c.has_width)
        year_width = c.width > 6 ? c.width - 6 : 0;
    else if (flag == '\0')
        flag = '+';
    put_year(out, calendar_year(tm), flag, year_width, 4);
    put_char(out, '-');
    put_two_digits(out, tm.tm_mon + 1L);
    put_char(out, '-');
    put_two_digits(out, tm.tm_mday);
}

void convert(output &out, const conversion &c, const struct tm &tm)
{
    switch (c.letter) {
    case 'a': put_text(out, c_locale_name(ABDAY_1, tm.tm_wday, 7)); break;
    case 'A': put_text(out, c_locale_name(DAY_1, tm.tm_wday, 7)); break;
    case 'b':
    case 'h': put_text(out, c_locale_name(ABMON_1, tm.tm_mon, 12)); break;
    case 'B': put_text(out, c_locale_name(MON_1, tm.tm_mon, 12)); break;
    case 'c': format_text(out, c_locale_text(D_T_FMT), tm); break;
    case 'C':
        put_year(out, floor_div(calendar_year(tm), 100), c.flag, c.has_width ? c.width : 2, 2);
        break;
    case 'd': put_two_digits(out, tm.tm_mday); break;
    case 'D': format_text(out, "%m/%d/%y", tm); break;
    case 'e': put_number(out, tm.tm_mday, 2, ' '); break;
    case 'F': put_iso_date(out, c, tm); break;
    case 'g':
        put_two_digits(out, floor_mod(iso_week_of(calendar_year(tm), tm.tm_yday, tm.tm_wday).year, 100));
        break;
    case 'G':
        put_year(out, iso_week_of(calendar_year(tm), tm.tm_yday, tm.tm_wday).year, c.flag,
                 c.has_width ? c.width : 0, 4);
        break;
    case 'H': put_two_digits(out, tm.tm_hour); break;
    case 'I': put_two_digits(out, hour_of_twelve(tm.tm_hour)); break;
    case 'j': put_number(out, tm.tm_yday + 1L, 3, '0'); break;
    case 'm': put_two_digits(out, tm.tm_mon + 1L); break;
    case 'M': put_two_digits(out, tm.tm_min); break;
    case 'n': put_char(out, '\n'); break;
    case 'p': put_text(out, c_locale_text(tm.tm_hour < 12 ? AM_STR : PM_STR)); break;
    case 'r': format_text(out, c_locale_text(T_FMT_AMPM), tm); break;
    case 'R': format_text(out, "%H:%M", tm); break;
    case 's': put_number(out, seconds_of_fields(tm), 0, '0'); break;
    case 'S': put_two_digits(out, tm.tm_sec); break;
    case 't': put_char(out, '\t'); break;
    case 'T': format_text(out, "%H:%M:%S", tm); break;
    case 'u': put_number(out, tm.tm_wday == 0 ? 7 : tm.tm_wday, 1, '0'); break;
    case 'U': put_two_digits(out, (tm.tm_yday + 7L - tm.tm_wday) / 7); break;
    case 'V': put_two_digits(out, iso_week_of(calendar_year(tm), tm.tm_yday, tm.tm_wday).week); break;
    case 'w': put_number(out, tm.tm_wday, 1, '0'); break;
    case 'W': put_two_digits(out, (tm.tm_yday + 7L - floor_mod(tm.tm_wday + 6L, 7)) / 7); break;
    case 'x': format_text(out, c_locale_text(D_FMT), tm); break;
    case 'X': format_text(out, c_locale_text(T_FMT), tm); break;
    case 'y': put_two_digits(out, floor_mod(calendar_year(tm), 100)); break;
    case 'Y': put_year(out, calendar_year(tm), c.flag, c.has_width ? c.width : 0, 4); break;
    case 'z':
        if (tm.tm_isdst >= 0)
            put_offset(out, tm.tm_gmtoff);
        break;
    case 'Z':
        if (tm.tm_isdst >= 0)
            put_text(out, tm.tm_zone != nullptr ? tm.tm_zone : utc_zone_name);
        break;
    case '%': put_char(out, '%'); break;
    }
}

bool known_letter(char letter)
{
    for (const char *p = "aAbBcCdDeFgGhHIjmMnprRsStTuUVwWxXyYzZ%"; *p != '\0'; ++p)
        if (*p == letter)
            return true;
    return false;
}

// Reads the conversion after a '%' at *format; returns where it ends.  A
// conversion it does not know is copied as it stands.
const char *convert_one(output &out, const char *format, const struct tm &tm)
{
    const char *start = format;
    conversion c = {'\0', false, 0, '\0'};
    for (; *format == '0' || *format == '+'; ++format)
        if (c.flag != '+')
            c.flag = *format;
    constexpr size_t WIDTH_LIMIT = 1000000000;
    for (; *format >= '0' && *format <= '9'; ++format) {
        c.has_width = true;
        if (c.width < WIDTH_LIMIT)
            c.width = c.width * 10 + static_cast<size_t>(*format - '0');
    }
    if (*format == 'E' || *format == 'O')
        ++format;
    c.letter = *format;
    if (c.letter == '\0' || !known_letter(c.letter)) {
        put_char(out, '%');
        const char *end = c.letter == '\0' ? format : format + 1;
        put_text_n(out, start, static_cast<size_t>(end - start));
        return end;
    }
    convert(out, c, tm);
    return format + 1;
}

void format_text(output &out, const char *format, const struct tm &tm)
{
    while (*format != '\0' && !out.full) {
        if (*format != '%') {
            put_char(out, *format++);
            continue;
        }
        format = convert_one(out, format + 1, tm);
    }
}

}  // namespace

}  // namespace libc

using namespace libc;

// The result is always NUL-terminated when max > 0, even when it does not
// fit and 0 is returned.
extern "C" [[gnu::weak]] size_t strftime(char *s, size_t max, const char *format,
                                         const struct tm *tm)
{
    if (max == 0)
        return 0;
    output out = {s, max, 0, false};
    format_text(out, format, *tm);
    s[out.len] = '\0';
    return out.full ? 0 : out.len;
}
