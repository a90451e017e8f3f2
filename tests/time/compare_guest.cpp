// Answers the cases time_compare sends on standard input, one line each
// (fields split by tabs, texts in hexadecimal):
//
//   S  T  SIZE  FORMAT   ->  FIELDS  COUNT  TEXT  ASCTIME  TIMEGM
//   M  YEAR MON MDAY HOUR MIN SEC ISDST  ->  RESULT  FIELDS
//
// S: FIELDS is localtime_r(T) ("-" when it fails), COUNT and TEXT what
// strftime(buf, SIZE, FORMAT) gave (TEXT only when COUNT > 0), ASCTIME
// asctime_r's text ("-" for none), TIMEGM timegm of the fields.
// M: mktime of the fields given, and the fields it left.
// FIELDS is "sec min hour mday mon year wday yday isdst".
#include <stddef.h>
#include <time.h>

#include "tests/harness/compare_guest.h"
#include "tests/time/tm_fields.h"

using namespace compare_guest;

namespace {

constexpr size_t OUTPUT_MAX = 512;

void put_fields(const struct tm &tm)
{
    const int values[] = {tm.tm_sec,  tm.tm_min,  tm.tm_hour, tm.tm_mday, tm.tm_mon,
                          tm.tm_year, tm.tm_wday, tm.tm_yday, tm.tm_isdst};
    for (size_t i = 0; i < sizeof values / sizeof values[0]; ++i) {
        if (i > 0)
            put(' ');
        put_decimal(values[i]);
    }
}

bool answer_seconds(char **fields, int n)
{
    long t = 0;
    long size = 0;
    if (n != 4 || !parse_long(fields[1], &t) || !parse_long(fields[2], &size) || size < 0 ||
        static_cast<size_t>(size) > OUTPUT_MAX || !decode_hex(fields[3]))
        return false;
    time_t when = t;
    struct tm tm = {};
    if (localtime_r(&when, &tm) == nullptr) {
        put('-');
        return true;
    }
    put_fields(tm);
    put('\t');
    char out[OUTPUT_MAX];
    size_t count = strftime(out, static_cast<size_t>(size), fields[3], &tm);
    put_decimal(static_cast<long>(count));
    put('\t');
    put_hex(out, count);
    put('\t');
    char text[26];
    if (asctime_r(&tm, text) == nullptr) {
        put('-');
    } else {
        size_t len = 0;
        while (text[len] != '\0')
            ++len;
        put_hex(text, len);
    }
    put('\t');
    struct tm copy = tm;
    put_decimal(timegm(&copy));
    return true;
}

bool answer_mktime(char **fields, int n)
{
    long v[7] = {};
    if (n != 8)
        return false;
    for (int i = 0; i < 7; ++i)
        if (!parse_long(fields[i + 1], &v[i]))
            return false;
    struct tm tm = mktime_case_fields(v);
    put_decimal(mktime(&tm));
    put('\t');
    put_fields(tm);
    return true;
}

bool answer(char *line)
{
    char *fields[8];
    int n = split_fields(line, fields, 8);
    return n > 0 && ((fields[0][0] == 'S' && answer_seconds(fields, n)) ||
                     (fields[0][0] == 'M' && answer_mktime(fields, n)));
}

}  // namespace

int main() { return answer_lines(answer); }
