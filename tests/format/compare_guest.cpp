// Formats the cases printf_compare sends on standard input and answers
// each with its count and the bytes snprintf stored (see compare_cases.h).
#include <stddef.h>
#include <stdio.h>

#include "tests/format/compare_cases.h"
#include "tests/harness/compare_guest.h"

using namespace compare_guest;

namespace {

constexpr size_t OUTPUT_MAX = 256;

bool answer(char *line)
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
    if (!ok)
        return false;

    char out[OUTPUT_MAX];
    int count = compare_cases::format_with(out, static_cast<size_t>(size), fields[1], args,
                                           n - 2);
    put_decimal(count);
    put('\t');
    if (size > 0) {
        size_t stored = count >= 0 && count < size ? static_cast<size_t>(count) + 1
                                                    : static_cast<size_t>(size);
        put_hex(out, stored);
    }
    return true;
}

}  // namespace

int main() { return answer_lines(answer); }
