// One case of the sscanf comparison, run the same way by the host program
// and by the guest under hostkernel: sscanf of an input with a format
// into eight targets of 32 bytes each, filled with 0xAA first, described
// as "RESULT\tT0,T1,...,T7" with each target's bytes in hexadecimal and
// the trailing fill bytes left off.
#ifndef TESTS_STDIO_SCAN_CASES_H
#define TESTS_STDIO_SCAN_CASES_H

#include <stddef.h>
#include <stdio.h>
#include <string.h>

namespace scan_cases {

constexpr int TARGETS = 8;
constexpr size_t TARGET_BYTES = 32;
constexpr unsigned char FILL = 0xAA;
// Room for the longest description.
constexpr size_t DESCRIPTION_MAX = 16 + TARGETS * (2 * TARGET_BYTES + 1);

inline size_t describe(const char *input, const char *format, char *out)
{
    alignas(16) unsigned char t[TARGETS][TARGET_BYTES];
    memset(t, FILL, sizeof t);
    int result = sscanf(input, format, t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7]);
    size_t n = 0;
    if (result < 0) {
        out[n++] = '-';
        result = -result;
    }
    char reversed[12];
    int digits = 0;
    do {
        reversed[digits++] = static_cast<char>('0' + result % 10);
        result /= 10;
    } while (result != 0);
    while (digits > 0)
        out[n++] = reversed[--digits];
    out[n++] = '\t';
    for (int i = 0; i < TARGETS; ++i) {
        if (i > 0)
            out[n++] = ',';
        size_t used = TARGET_BYTES;
        while (used > 0 && t[i][used - 1] == FILL)
            --used;
        for (size_t k = 0; k < used; ++k) {
            out[n++] = "0123456789abcdef"[t[i][k] >> 4];
            out[n++] = "0123456789abcdef"[t[i][k] & 15];
        }
    }
    out[n] = '\0';
    return n;
}

}  // namespace scan_cases

#endif
