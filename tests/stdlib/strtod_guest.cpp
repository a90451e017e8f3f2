// Converts the texts strtod_compare sends on standard input.  A line is
// "f", "d" or "l" (strtof, strtod or strtold), a tab and the text in
// hexadecimal, or "F", "D" or "L", a tab and the text as it is; the answer
// is the result's bytes in hexadecimal (10 for a long double), the offset
// of the end pointer and errno after the call.  Answers are gathered into
// large writes, since a million of them one write each would spend the
// run in the gate.
#include <errno.h>
#include <stdlib.h>

#include "tests/harness/compare_guest.h"

using namespace compare_guest;

namespace {

bool answer(char *line)
{
    char *fields[2] = {};
    if (split_fields(line, fields, 2) != 2 || fields[0][0] == '\0' || fields[0][1] != '\0')
        return false;
    char kind = fields[0][0];
    if (kind >= 'A' && kind <= 'Z')
        kind = static_cast<char>(kind - 'A' + 'a');
    else if (!decode_hex(fields[1]))
        return false;
    const char *text = fields[1];
    char *end = nullptr;
    errno = 0;
    if (kind == 'f') {
        float v = strtof(text, &end);
        put_hex(reinterpret_cast<const char *>(&v), sizeof v);
    } else if (kind == 'd') {
        double v = strtod(text, &end);
        put_hex(reinterpret_cast<const char *>(&v), sizeof v);
    } else if (kind == 'l') {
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

int main() { return answer_lines(answer, delivery::batched); }
