// Answers the cases strptime_compare sends on standard input: the format
// and the text in hexadecimal; the answer is where strptime stopped and
// every field of the record, which starts with the same values on both
// sides, or -1 alone for a null result (the record is then unspecified).
#include <string.h>
#include <time.h>

#include "tests/harness/compare_guest.h"

using namespace compare_guest;

namespace {

bool answer(char *line)
{
    char *fields[2] = {};
    if (split_fields(line, fields, 2) != 2 || !decode_hex(fields[0]) || !decode_hex(fields[1]))
        return false;
    struct tm tm = {1, 2, 3, 4, 5, 106, 6, 7, 0, 8, nullptr};
    const char *end = strptime(fields[1], fields[0], &tm);
    if (end == nullptr) {
        put_decimal(-1);
        return true;
    }
    put_decimal(end - fields[1]);
    long values[] = {tm.tm_sec, tm.tm_min, tm.tm_hour, tm.tm_mday, tm.tm_mon,
                     tm.tm_year, tm.tm_wday, tm.tm_yday, tm.tm_gmtoff};
    for (long v : values) {
        put(' ');
        put_decimal(v);
    }
    return true;
}

}  // namespace

int main() { return answer_lines(answer, delivery::batched); }
