// Converts the texts strtod_compare sends on standard input.  A line is
// "f", "d" or "l" (strtof, strtod or strtold), a tab and the text in
// hexadecimal, or "F", "D" or "L", a tab and the text as it is; the answer
// is the result's bytes in hexadecimal (10 for a long double), the offset
// of the end pointer and errno after the call.  Answers are gathered into
// large writes, since a million of them one write each would spend the
// run in the gate.
#include <errno.h>
#include <stdlib.h>
#include <string.h>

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

constexpr size_t OUTPUT_MAX = 1 << 16;
constinit char output[OUTPUT_MAX] = {};
constinit size_t output_fill = 0;

bool flush_output()
{
    for (size_t done = 0; done < output_fill;) {
        ssize_t w = write(1, output + done, output_fill - done);
        if (w <= 0)
            return false;
        done += static_cast<size_t>(w);
    }
    output_fill = 0;
    return true;
}

// One line's answer (or "bad") into the output.
bool answer_into_output(char *line)
{
    reply_len = 0;
    if (!answer(line)) {
        reply_len = 0;
        put('b');
        put('a');
        put('d');
    }
    put('\n');
    if (output_fill + reply_len > OUTPUT_MAX && !flush_output())
        return false;
    memcpy(output + output_fill, reply, reply_len);
    output_fill += reply_len;
    return true;
}

}  // namespace

// As answer_lines, with the answers batched.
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
                if (!answer_into_output(input + start))
                    return 3;
                start = i + 1;
            }
        }
        memmove(input, input + start, input_fill - start);
        input_fill -= start;
        if (got == 0)
            return input_fill == 0 && flush_output() ? 0 : 2;
        if (input_fill == sizeof input - 1)
            return 2;
    }
}
