// Runs the sscanf cases scan_compare sends on standard input: a line is
// the format and the input, each in hexadecimal, split by a tab; the
// answer is the case's description (see scan_cases.h).
#include <stddef.h>

#include "tests/harness/compare_guest.h"
#include "tests/stdio/scan_cases.h"

using namespace compare_guest;

namespace {

bool answer(char *line)
{
    char *fields[2] = {};
    if (split_fields(line, fields, 2) != 2 || !decode_hex(fields[0]) || !decode_hex(fields[1]))
        return false;
    char description[scan_cases::DESCRIPTION_MAX];
    size_t n = scan_cases::describe(fields[1], fields[0], description);
    for (size_t i = 0; i < n; ++i)
        put(description[i]);
    return true;
}

}  // namespace

int main() { return answer_lines(answer); }
