// Multibyte conversion with a conversion state, shared by <wchar.h>'s
// restartable functions, <stdlib.h>'s and <uchar.h>'s.
//
// mbstate_t's __count is the number of bytes (1 to 3) of an incomplete
// UTF-8 character held in __value, lowest byte first, or one of the flags
// below for <uchar.h>'s code units.  0 is the initial state.
#ifndef LIBC_WCHAR_STATE_H
#define LIBC_WCHAR_STATE_H

#include <stddef.h>
#include <stdint.h>
#include <wchar.h>

namespace libc {

constexpr unsigned STATE_BYTES_MASK = 3;
constexpr unsigned STATE_LOW_SURROGATE_DUE = 0x100;   // mbrtoc16 owes the low half
constexpr unsigned STATE_HIGH_SURROGATE_SEEN = 0x200; // c16rtomb holds the high half
// mbrtoc8 owes, and c8rtomb holds, UTF-8 code units: the count in the low
// bits, the units in __value.
constexpr unsigned STATE_UNITS_DUE = 0x400;
constexpr unsigned STATE_UNITS_HELD = 0x800;

inline void reset_state(mbstate_t *ps)
{
    ps->__count = 0;
    ps->__value = 0;
}

// One character from the n bytes at s after what *ps holds, in the
// current locale's encoding (utf8 says which): like mbrtowc, the bytes of
// s it completes the character with (0 for the null character),
// DECODE_INCOMPLETE with every byte kept in *ps, or DECODE_INVALID with
// errno EILSEQ and *ps back in the initial state.
size_t decode_with_state(uint32_t *out, const char *s, size_t n, mbstate_t *ps, bool utf8);

// mbsnrtowcs and wcsnrtombs in the current locale.
size_t multibyte_to_wide(wchar_t *dst, const char **src, size_t nms, size_t len, mbstate_t *ps);
size_t wide_to_multibyte(char *dst, const wchar_t **src, size_t nwc, size_t len);

}  // namespace libc

#endif
