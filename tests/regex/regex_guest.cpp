// Matches the cases regex_compare sends on standard input.  A line is the
// flags (letters: E extended, I ignore case, N newline, B not at the
// beginning of a line, L not at the end, U in the C.UTF-8 locale), the pattern in hexadecimal and
// one or more subjects in hexadecimal, tab-separated; the answer is one
// field per subject: regexec's result and, for a match, the offsets of
// the whole match ("0:1:4"), or "C" and regcomp's result.  A subject
// for which regexec without pmatch gives another result is marked "X".
#include <locale.h>
#include <regex.h>

#include "tests/harness/compare_guest.h"

using namespace compare_guest;

namespace {

constexpr int MAX_SUBJECTS = 32;

bool answer(char *line)
{
    char *fields[2 + MAX_SUBJECTS] = {};
    int n = split_fields(line, fields, 2 + MAX_SUBJECTS);
    if (n < 3)
        return false;
    int cflags = 0, eflags = 0;
    const char *locale = "C";
    for (const char *f = fields[0]; *f != '\0'; ++f) {
        switch (*f) {
        case 'E': cflags |= REG_EXTENDED; break;
        case 'I': cflags |= REG_ICASE; break;
        case 'N': cflags |= REG_NEWLINE; break;
        case 'B': eflags |= REG_NOTBOL; break;
        case 'L': eflags |= REG_NOTEOL; break;
        case 'U': locale = "C.UTF-8"; break;
        default: return false;
        }
    }
    for (int i = 1; i < n; ++i)
        if (!decode_hex(fields[i]))
            return false;
    setlocale(LC_CTYPE, locale);
    regex_t re;
    int rc = regcomp(&re, fields[1], cflags);
    if (rc != 0) {
        put('C');
        put_decimal(rc);
        return true;
    }
    for (int i = 2; i < n; ++i) {
        if (i > 2)
            put('\t');
        regmatch_t m = {-1, -1};
        rc = regexec(&re, fields[i], 1, &m, eflags);
        // Asked only whether it matches, regexec must agree ("X" if not).
        if (regexec(&re, fields[i], 0, nullptr, eflags) != rc)
            put('X');
        put_decimal(rc);
        if (rc == 0) {
            put(':');
            put_decimal(m.rm_so);
            put(':');
            put_decimal(m.rm_eo);
        }
    }
    regfree(&re);
    return true;
}

}  // namespace

int main() { return answer_lines(answer); }
