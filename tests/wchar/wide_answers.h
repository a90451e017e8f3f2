// The answers wide_compare compares, computed by the same code on both
// sides: compiled for the OS against this library (wide_guest) and on the
// host against the host C library (wide_compare).  Each appends text to
// out with put.
#ifndef TESTS_WCHAR_WIDE_ANSWERS_H
#define TESTS_WCHAR_WIDE_ANSWERS_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>
#include <wchar.h>
#include <wctype.h>

namespace wide_answers {

template <typename Put> void put_hex(Put &put, unsigned long v)
{
    char digits[20];
    int n = 0;
    do {
        digits[n++] = "0123456789abcdef"[v & 15];
        v >>= 4;
    } while (v != 0);
    while (n > 0)
        put(digits[--n]);
}

template <typename Put> void put_signed(Put &put, long v)
{
    if (v < 0) {
        put('-');
        v = -v;
    }
    char digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    while (n > 0)
        put(digits[--n]);
}

// For each code point of [first, first + count): its classes (one bit per
// function, in the order below), towupper, towlower and wcwidth, as
// "bits,upper,lower,width" and a space.
template <typename Put> void properties(Put &put, uint32_t first, uint32_t count)
{
    int (*const classes[])(wint_t) = {iswalnum, iswalpha, iswblank, iswcntrl, iswdigit, iswgraph,
                                      iswlower, iswprint, iswpunct, iswspace, iswupper, iswxdigit};
    for (uint32_t c = first; c < first + count; ++c) {
        unsigned bits = 0;
        for (unsigned i = 0; i < sizeof classes / sizeof classes[0]; ++i)
            if (classes[i](c))
                bits |= 1u << i;
        put_hex(put, bits);
        put(',');
        put_hex(put, towupper(c));
        put(',');
        put_hex(put, towlower(c));
        put(',');
        put_signed(put, wcwidth(static_cast<wchar_t>(c)));
        put(' ');
    }
}

// One mbrtowc result: the count (or -1, -2) and, for a character, its value.
template <typename Put> void put_result(Put &put, size_t r, wchar_t wc)
{
    put_signed(put, static_cast<long>(r));
    if (r != static_cast<size_t>(-1) && r != static_cast<size_t>(-2)) {
        put('/');
        put_hex(put, static_cast<uint32_t>(wc));
    }
    put(' ');
}

// mbrtowc over n bytes: first taking all that is left at each call (after
// -1 the state starts afresh one byte on; -2 ends), then one byte a call.
template <typename Put> void decodings(Put &put, const char *s, size_t n)
{
    mbstate_t state;
    memset(&state, 0, sizeof state);
    for (size_t pos = 0; pos < n;) {
        wchar_t wc = 0;
        size_t r = mbrtowc(&wc, s + pos, n - pos, &state);
        put_result(put, r, wc);
        if (r == static_cast<size_t>(-2))
            break;
        if (r == static_cast<size_t>(-1)) {
            memset(&state, 0, sizeof state);
            pos += 1;
        } else {
            pos += r == 0 ? 1 : r;
        }
    }
    put('|');
    put(' ');
    memset(&state, 0, sizeof state);
    for (size_t i = 0; i < n; ++i) {
        wchar_t wc = 0;
        size_t r = mbrtowc(&wc, s + i, 1, &state);
        put_result(put, r, wc);
        if (r == static_cast<size_t>(-1))
            memset(&state, 0, sizeof state);
    }
}

}  // namespace wide_answers

#endif
