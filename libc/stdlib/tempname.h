// Temporary names: the six 'X' of a caller's template become characters of
// a fixed alphabet, drawn from the kernel's entropy or, when it gives none,
// from a generator of this file's own, until a file or directory of that
// name can be created.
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

// One try at creating the object the template now names: a result of 0
// or more is success, -1 with errno a failure (EEXIST: the name is taken).
using tmpname_attempt = int (*)(const char *name, int flags);

// Fills the template's six 'X' and calls attempt(tmpl, flags) until it
// succeeds, fails with an error other than EEXIST, or has met an existing
// name 100 times (then -1 with EEXIST).  The template keeps the last name.
int tmpname_create(char *tmpl, int suffixlen, tmpname_attempt attempt, int flags);

// The exclusive create behind the mkstemp family: opens the name with the
// caller's flags, their access mode, O_CREAT, O_EXCL and O_TRUNC replaced by
// O_RDWR | O_CREAT | O_EXCL, and mode 0600.  Returns the descriptor.
int tmpname_open(char *tmpl, int suffixlen, int flags);

}  // namespace libc

#endif
