// Answers iconv_compare's cases: "TO FROM HEX ROOM" with "RESULT ERROR
// IN_USED OUT_HEX" of one iconv call.
#include <stdlib.h>
#include <string.h>

#include "tests/harness/compare_guest.h"
#include "tests/iconv/iconv_answers.h"

using namespace compare_guest;

namespace {

bool answer(char *line)
{
    char *fields[4] = {};
    long room = 0;
    if (split_fields(line, fields, 4) != 4 || !parse_long(fields[3], &room))
        return false;
    size_t n = strlen(fields[2]) / 2;
    if (!decode_hex(fields[2]))
        return false;
    static iconv_answers::answer a;
    if (!iconv_answers::convert(fields[0], fields[1], fields[2], n, static_cast<size_t>(room), &a)) {
        put('-');
        return true;
    }
    put_decimal(a.result);
    put(' ');
    for (const char *p = iconv_answers::error_name(a.error); *p != '\0'; ++p)
        put(*p);
    put(' ');
    put_decimal(static_cast<long>(a.in_used));
    put(' ');
    put_hex(a.out, a.out_used);
    return true;
}

}  // namespace

int main() { return answer_lines(answer, delivery::batched); }
