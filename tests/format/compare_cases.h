// The case format shared by printf_compare (host) and compare_guest (OS):
//
//   input line   SIZE FORMAT-HEX [TYPE:VALUE]...      (fields split by tabs)
//   output line  COUNT HEX-OF-THE-BUFFER               (split by a tab)
//
// TYPE is i (int), l (long), u (unsigned), U (unsigned long) with a
// decimal VALUE, or s (string) with a hexadecimal VALUE.  The buffer part
// is the bytes snprintf stored, up to and including its NUL; empty for
// size 0.  Both sides call snprintf with exactly typed arguments, chosen
// by format_with below.
#ifndef TESTS_FORMAT_COMPARE_CASES_H
#define TESTS_FORMAT_COMPARE_CASES_H

#include <stddef.h>
#include <stdio.h>

namespace compare_cases {

constexpr int MAX_ARGS = 3;

struct argument {
    char type;
    long value;         // i, l, u, U
    const char *text;   // s
};

// snprintf over args[0..n), each passed with its own type.
template <class... Taken>
int format_with(char *out, size_t size, const char *format, const argument *args, int n,
                Taken... taken)
{
    if (n == 0)
        return snprintf(out, size, format, taken...);
    if constexpr (sizeof...(Taken) < MAX_ARGS) {
        const argument &a = args[0];
        switch (a.type) {
        case 'i':
            return format_with(out, size, format, args + 1, n - 1, taken..., int(a.value));
        case 'l':
            return format_with(out, size, format, args + 1, n - 1, taken..., long(a.value));
        case 'u':
            return format_with(out, size, format, args + 1, n - 1, taken...,
                               static_cast<unsigned>(a.value));
        case 'U':
            return format_with(out, size, format, args + 1, n - 1, taken...,
                               static_cast<unsigned long>(a.value));
        case 's':
            return format_with(out, size, format, args + 1, n - 1, taken..., a.text);
        }
    }
    return -1000;  // a malformed case
}

}  // namespace compare_cases

#endif
