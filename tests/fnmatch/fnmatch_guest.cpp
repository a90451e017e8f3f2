// Answers the cases fnmatch_compare sends on standard input: a line is the
// flags in decimal (the host's values: see fnmatch_compare), the pattern
// and the name in hexadecimal; the answer is fnmatch's result.  Bit 5 of
// the flags asks for the C.UTF-8 locale.
#include <fnmatch.h>
#include <locale.h>

#include "tests/harness/compare_guest.h"

using namespace compare_guest;

namespace {

// The host's flag bits, in the order fnmatch_compare sends them.
constexpr int FLAGS[] = {FNM_NOESCAPE, FNM_PATHNAME, FNM_PERIOD, FNM_LEADING_DIR, FNM_CASEFOLD};

bool answer(char *line)
{
    char *fields[3] = {};
    long bits = 0;
    if (split_fields(line, fields, 3) != 3 || !parse_long(fields[0], &bits) || !decode_hex(fields[1]) ||
        !decode_hex(fields[2]))
        return false;
    int flags = 0;
    for (int i = 0; i < 5; ++i)
        if (bits & (1L << i))
            flags |= FLAGS[i];
    setlocale(LC_CTYPE, (bits & 32) ? "C.UTF-8" : "C");
    put_decimal(fnmatch(fields[1], fields[2], flags));
    return true;
}

}  // namespace

int main() { return answer_lines(answer); }
