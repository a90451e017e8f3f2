// Formats the cases printf_compare sends on standard input and answers
// each with its count and the bytes snprintf stored (see compare_cases.h).
// Reading and answering use read and write directly, so nothing but the
// snprintf under test formats anything.
#include <stddef.h>
#include <stdio.h>
#include <unistd.h>

#include "tests/format/compare_cases.h"

namespace {

constexpr size_t LINE_MAX_BYTES = 4096;
constexpr size_t OUTPUT_MAX = 256;

constinit char input[LINE_MAX_BYTES * 2] = {};
constinit size_t input_fill = 0;

int hex_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Decodes hex text in place into bytes followed by a NUL; false if malformed.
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

// Splits at tabs: fields[i] point into line, which is cut up.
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

void write_all(const char *data, size_t n)
{
    while (n > 0) {
        ssize_t done = write(1, data, n);
        if (done <= 0)
            _exit(3);
        data += done;
        n -= static_cast<size_t>(done);
    }
}

size_t put_decimal(char *out, long v)
{
    char reversed[24];
    size_t n = 0;
    unsigned long m = v < 0 ? 0 - static_cast<unsigned long>(v) : static_cast<unsigned long>(v);
    do {
        reversed[n++] = static_cast<char>('0' + m % 10);
        m /= 10;
    } while (m != 0);
    size_t k = 0;
    if (v < 0)
        out[k++] = '-';
    while (n > 0)
        out[k++] = reversed[--n];
    return k;
}

void answer_line(char *line)
{
    char *fields[2 + compare_cases::MAX_ARGS];
    int n = split_fields(line, fields, 2 + compare_cases::MAX_ARGS);
    long size = 0;
    compare_cases::argument args[compare_cases::MAX_ARGS] = {};
    bool ok = n >= 2 && parse_long(fields[0], &size) && size >= 0 &&
              static_cast<size_t>(size) <= OUTPUT_MAX && decode_hex(fields[1]);
    for (int i = 2; ok && i < n; ++i) {
        compare_cases::argument &a = args[i - 2];
        a.type = fields[i][0];
        ok = fields[i][1] == ':';
        if (ok && a.type == 's') {
            a.text = fields[i] + 2;
            ok = decode_hex(fields[i] + 2);
        } else if (ok) {
            ok = parse_long(fields[i] + 2, &a.value);
        }
    }
    if (!ok) {
        write_all("bad\n", 4);
        return;
    }

    char out[OUTPUT_MAX];
    int count = compare_cases::format_with(out, static_cast<size_t>(size), fields[1], args,
                                           n - 2);
    char reply[32 + 2 * OUTPUT_MAX];
    size_t k = put_decimal(reply, count);
    reply[k++] = '\t';
    if (size > 0) {
        size_t stored = count >= 0 && count < size ? static_cast<size_t>(count) + 1
                                                    : static_cast<size_t>(size);
        for (size_t i = 0; i < stored; ++i) {
            unsigned char b = static_cast<unsigned char>(out[i]);
            reply[k++] = "0123456789abcdef"[b >> 4];
            reply[k++] = "0123456789abcdef"[b & 15];
        }
    }
    reply[k++] = '\n';
    write_all(reply, k);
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
            return 2;  // a line longer than the buffer
    }
}
