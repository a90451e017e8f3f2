// Converts the texts strtod_compare sends on standard input.  A line is
// "f", "d" or "l" (strtof, strtod or strtold), a tab and the text in
// hexadecimal; the answer is the result's bytes in hexadecimal (10 for a
// long double), the offset of the end pointer and errno after the call.
#include <errno.h>
#include <stdlib.h>

#include "tests/harness/compare_guest.h"

using namespace compare_guest;

namespace {

bool answer(char *line)
{
    char *fields[2] = {};
    if (split_fields(line, fields, 2) != 2 || fields[0][0] == '\0' || fields[0][1] != '\0' ||
        !decode_hex(fields[1]))
        return false;
    const char *text = fields[1];
    char *end = nullptr;
    errno = 0;
    if (fields[0][0] == 'f') {
        float v = strtof(text, &end);
        put_hex(reinterpret_cast<const char *>(&v), sizeof v);
    } else if (fields[0][0] == 'd') {
        double v = strtod(text, &end);
        put_hex(reinterpret_cast<const char *>(&v), sizeof v);
    } else if (fields[0][0] == 'l') {
        long double v = strtold(text, &end);
        put_hex(reinterpret_cast<const char *>(&v), 10);
    } else {
        return false;
    }
    int error = errno;
    put('\t');
    put_decimal(end - text);
    put('\t');
    put_decimal(error);
    return true;
}

}  // namespace

int main() { return answer_lines(answer); }
