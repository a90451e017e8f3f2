// One wide printf or scanf call, answered the same way on both sides:
// compiled for the OS against this library with the iso layer
// (wformat_guest) and on the host against the host C library
// (wformat_compare), both in C.UTF-8.  Texts travel as UTF-8.
#ifndef TESTS_WCHAR_WFORMAT_ANSWERS_H
#define TESTS_WCHAR_WFORMAT_ANSWERS_H

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

namespace wformat_answers {

constexpr size_t TEXT_MAX = 512;

// The wide form of UTF-8 text; false when it is not UTF-8.
inline bool widen(const char *utf8, wchar_t *out, size_t room)
{
    return mbstowcs(out, utf8, room) != static_cast<size_t>(-1);
}

// swprintf of a format with one directive whose argument kind is:
// 'i' an int, 's' a narrow string, 'S' a wide string, 'c' a wint_t,
// 'f' a double.  Writes "RESULT TEXT" (the text as UTF-8) into answer.
inline void print(const char *format_utf8, char kind, const char *argument, char *answer, size_t answer_size)
{
    static wchar_t format[TEXT_MAX];
    static wchar_t wide_argument[TEXT_MAX];
    static wchar_t out[TEXT_MAX];
    if (!widen(format_utf8, format, TEXT_MAX) || !widen(argument, wide_argument, TEXT_MAX)) {
        snprintf(answer, answer_size, "bad");
        return;
    }
    int r = -2;
    switch (kind) {
    case 'i': r = swprintf(out, TEXT_MAX, format, atoi(argument)); break;
    case 's': r = swprintf(out, TEXT_MAX, format, argument); break;
    case 'S': r = swprintf(out, TEXT_MAX, format, wide_argument); break;
    case 'c': r = swprintf(out, TEXT_MAX, format, static_cast<wint_t>(wide_argument[0])); break;
    case 'f': r = swprintf(out, TEXT_MAX, format, strtod(argument, nullptr)); break;
    default: break;
    }
    static char text[TEXT_MAX * 4];
    size_t n = r >= 0 ? wcstombs(text, out, sizeof text - 1) : 0;
    if (n == static_cast<size_t>(-1))
        n = 0;
    text[n] = '\0';
    snprintf(answer, answer_size, "%d %s", r, text);
}

// swscanf of input with a format of one directive and %n after it, the
// target by kind: 'i' an int, 's' a char array, 'S' a wchar_t array, 'c'
// three wchar_t.  Writes "RESULT N VALUE" into answer.
inline void scan(const char *input_utf8, const char *format_utf8, char kind, char *answer, size_t answer_size)
{
    static wchar_t input[TEXT_MAX];
    static wchar_t format[TEXT_MAX];
    if (!widen(input_utf8, input, TEXT_MAX) || !widen(format_utf8, format, TEXT_MAX)) {
        snprintf(answer, answer_size, "bad");
        return;
    }
    int n = -1;
    int r = -2;
    static char value[TEXT_MAX * 4];
    value[0] = '\0';
    int number = 0;
    static char bytes[TEXT_MAX];
    static wchar_t wide[TEXT_MAX];
    memset(bytes, 0, sizeof bytes);
    wmemset(wide, 0, TEXT_MAX);
    switch (kind) {
    case 'i':
        r = swscanf(input, format, &number, &n);
        if (r == 1)
            snprintf(value, sizeof value, "%d", number);
        break;
    case 's':
        r = swscanf(input, format, bytes, &n);
        if (r == 1)
            snprintf(value, sizeof value, "%s", bytes);
        break;
    case 'S':
    case 'c':
        r = swscanf(input, format, wide, &n);
        if (r == 1 && wcstombs(value, wide, sizeof value - 1) == static_cast<size_t>(-1))
            value[0] = '\0';
        break;
    default: break;
    }
    snprintf(answer, answer_size, "%d %d %s", r, n, value);
}

}  // namespace wformat_answers

#endif
