// Answers the cases wide_compare sends, in C.UTF-8: "p FIRST COUNT" (hex
// code point, decimal count) with the properties of those code points,
// "m HEX" with mbrtowc's results over those bytes (tests/wchar/wide_answers.h).
#include <locale.h>
#include <stdint.h>
#include <stdlib.h>

#include "tests/harness/compare_guest.h"
#include "tests/wchar/wide_answers.h"

using namespace compare_guest;

namespace {

struct putter {
    void operator()(char c) const { put(c); }
};

bool answer(char *line)
{
    char *fields[3] = {};
    int n = split_fields(line, fields, 3);
    putter out;
    if (n == 3 && fields[0][0] == 'p') {
        long count = 0;
        if (!parse_long(fields[2], &count))
            return false;
        wide_answers::properties(out, static_cast<uint32_t>(strtoul(fields[1], nullptr, 16)),
                                 static_cast<uint32_t>(count));
        return true;
    }
    if (n == 2 && fields[0][0] == 'm') {
        size_t length = strlen(fields[1]) / 2;
        if (!decode_hex(fields[1]))
            return false;
        wide_answers::decodings(out, fields[1], length);
        return true;
    }
    return false;
}

}  // namespace

int main()
{
    if (setlocale(LC_ALL, "C.UTF-8") == nullptr)
        return 4;
    return answer_lines(answer, delivery::batched);
}
