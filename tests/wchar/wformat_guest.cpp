// Answers wformat_compare's cases in C.UTF-8 under C's rules (linked with
// the iso layer): "p FORMAT KIND ARGUMENT" or "s INPUT FORMAT KIND", the
// texts in hexadecimal UTF-8 (tests/wchar/wformat_answers.h).
#include <locale.h>
#include <string.h>

#include "tests/harness/compare_guest.h"
#include "tests/wchar/wformat_answers.h"

using namespace compare_guest;

namespace {

bool answer(char *line)
{
    char *fields[4] = {};
    if (split_fields(line, fields, 4) != 4)
        return false;
    static char text[4096];
    if (fields[0][0] == 'p') {
        if (!decode_hex(fields[1]) || !decode_hex(fields[3]))
            return false;
        wformat_answers::print(fields[1], fields[2][0], fields[3], text, sizeof text);
    } else {
        if (!decode_hex(fields[1]) || !decode_hex(fields[2]))
            return false;
        wformat_answers::scan(fields[1], fields[2], fields[3][0], text, sizeof text);
    }
    put_hex(text, strlen(text));
    return true;
}

}  // namespace

int main()
{
    if (setlocale(LC_ALL, "C.UTF-8") == nullptr)
        return 4;
    return answer_lines(answer, delivery::batched);
}
