// Answers the cases strfmon_compare sends on standard input: the format
// in hexadecimal, the buffer size, and the amount's bits in hexadecimal;
// the answer is strfmon's result and the text, or -1 and errno (-1 alone
// for a buffer below 256 bytes, where which of two faults is reported
// first is left open).
#include <errno.h>
#include <monetary.h>
#include <string.h>

#include "tests/harness/compare_guest.h"

using namespace compare_guest;

namespace {

bool answer(char *line)
{
    char *fields[3] = {};
    long size = 0;
    if (split_fields(line, fields, 3) != 3 || !decode_hex(fields[0]) || !parse_long(fields[1], &size) ||
        strlen(fields[2]) != 16 || size < 1 || size > 512)
        return false;
    unsigned long long bits = 0;
    for (const char *p = fields[2]; *p != '\0'; ++p)
        bits = bits << 4 | static_cast<unsigned>(hex_value(*p));
    double value = __builtin_bit_cast(double, bits);
    char out[512];
    errno = 0;
    ssize_t n = strfmon(out, static_cast<size_t>(size), fields[0], value);
    put_decimal(n);
    if (n < 0 && size < 256)
        return true;
    put(' ');
    if (n < 0) {
        put_decimal(errno);
    } else {
        put('[');
        for (ssize_t i = 0; i < n; ++i)
            put(out[i]);
        put(']');
    }
    return true;
}

}  // namespace

int main() { return answer_lines(answer, delivery::batched); }
