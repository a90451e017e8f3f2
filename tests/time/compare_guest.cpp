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
#include <unistd.h>

namespace {

constexpr size_t LINE_MAX_BYTES = 4096;
constexpr size_t OUTPUT_MAX = 512;

constinit char input[LINE_MAX_BYTES * 2] = {};
constinit size_t input_fill = 0;
constinit char reply[4 * OUTPUT_MAX] = {};
constinit size_t reply_len = 0;

void put(char c)
{
    if (reply_len < sizeof reply)
        reply[reply_len++] = c;
}

void put_decimal(long v)
{
    unsigned long m = v < 0 ? 0 - static_cast<unsigned long>(v) : static_cast<unsigned long>(v);
    char reversed[24];
    int n = 0;
    do {
        reversed[n++] = static_cast<char>('0' + m % 10);
        m /= 10;
    } while (m != 0);
    if (v < 0)
        put('-');
    while (n > 0)
        put(reversed[--n]);
}

void put_hex(const char *bytes, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        unsigned char b = static_cast<unsigned char>(bytes[i]);
        put("0123456789abcdef"[b >> 4]);
        put("0123456789abcdef"[b & 15]);
    }
}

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

int hex_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool decode_hex(char *text)
{
    char *out = text;
    for (char *p = text; *p != '\0'; p += 2) {
        int high = hex_value(p[0]);
        int low = high < 0 ? -1 : hex_value(p[1]);
        if (low < 0)
            return false;
        *out++ = static_cast<char>(high * 16 + low);
    }
    *out = '\0';
    return true;
}

bool parse_long(const char *text, long *out)
{
    bool negative = *text == '-';
    if (negative)
        ++text;
    if (*text == '\0')
        return false;
    unsigned long v = 0;
    for (; *text != '\0'; ++text) {
        if (*text < '0' || *text > '9')
            return false;
        v = v * 10 + static_cast<unsigned long>(*text - '0');
    }
    *out = static_cast<long>(negative ? 0 - v : v);
    return true;
}

int split_fields(char *line, char **fields, int max_fields)
{
    int n = 0;
    fields[n++] = line;
    for (char *p = line; *p != '\0'; ++p) {
        if (*p == '\t') {
            *p = '\0';
            if (n == max_fields)
                return -1;
            fields[n++] = p + 1;
        }
    }
    return n;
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
    put_decimal(mktime(&tm));
    put('\t');
    put_fields(tm);
    return true;
}

void answer_line(char *line)
{
    char *fields[8];
    int n = split_fields(line, fields, 8);
    reply_len = 0;
    bool ok = n > 0 && ((fields[0][0] == 'S' && answer_seconds(fields, n)) ||
                        (fields[0][0] == 'M' && answer_mktime(fields, n)));
    if (!ok) {
        reply_len = 0;
        put('b');
        put('a');
        put('d');
    }
    put('\n');
    for (size_t done = 0; done < reply_len;) {
        ssize_t w = write(1, reply + done, reply_len - done);
        if (w <= 0)
            _exit(3);
        done += static_cast<size_t>(w);
    }
}

}  // namespace

int main()
{
    for (;;) {
        ssize_t got = read(0, input + input_fill, sizeof input - 1 - input_fill);
        if (got < 0)
            return 2;
        input_fill += static_cast<size_t>(got);
        size_t start = 0;
        for (size_t i = 0; i < input_fill; ++i) {
            if (input[i] == '\n') {
                input[i] = '\0';
                answer_line(input + start);
                start = i + 1;
            }
        }
        for (size_t i = start; i < input_fill; ++i)
            input[i - start] = input[i];
        input_fill -= start;
        if (got == 0)
            return input_fill == 0 ? 0 : 2;
        if (input_fill == sizeof input - 1)
            return 2;
    }
}
