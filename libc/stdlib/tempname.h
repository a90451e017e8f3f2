// Temporary names: the six 'X' of a caller's template become characters of
// a fixed alphabet, drawn from the kernel's entropy or, when it gives none,
// from a generator of this file's own.
#ifndef LIBC_STDLIB_TEMPNAME_H
#define LIBC_STDLIB_TEMPNAME_H

#include <stdint.h>

namespace libc {

// Digits, lower case, upper case: 62 characters and a terminator.
extern const char tmpname_alphabet[63];

// The fallback generator's xorshift32 state; 0 until the kernel first fails
// to supply six bytes.
extern uint32_t tmpname_state;

// The address of the six 'X' that precede the last suffixlen bytes, or null
// with errno EINVAL when the template has no such run.
char *tmpname_locate(char *tmpl, int suffixlen);

// Writes six characters of tmpname_alphabet at p.
void tmpname_fill(char *p);

}  // namespace libc

#endif
