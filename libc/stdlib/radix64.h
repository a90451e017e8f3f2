// Radix-64 text of a64l and l64a: six bits per character, least
// significant first.
#ifndef LIBC_STDLIB_RADIX64_H
#define LIBC_STDLIB_RADIX64_H

namespace libc {

// A character's position is its digit value, 0 to 63.
extern const char radix64_alphabet[65];

// l64a's last result: up to six characters and a terminator.
extern char l64a_buf[7];

}  // namespace libc

#endif
