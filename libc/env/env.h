// The environment store: environ starts as the kernel's start-up vector
// (shared) and is replaced by a copy in fixed static storage (owned) the
// first time the environment is changed.
#ifndef LIBC_ENV_ENV_H
#define LIBC_ENV_ENV_H

#include <stddef.h>

namespace libc {

constexpr int ENV_ENTRIES = 64;         // entries the copy keeps
constexpr int ENV_ENTRIES_ADDED = 63;   // most entries after adding a name
constexpr size_t ENV_AREA_SIZE = 16384;

extern int env_owned;
extern char *env_table[ENV_ENTRIES + 1];
extern char env_area[ENV_AREA_SIZE];
extern size_t env_area_used;

// Index of the first entry of environ that starts with the first len bytes
// of name followed by '='; -1 when none does or environ is null.
int env_find(const char *name, size_t len);

// Makes environ the library's own table, copying the current vector and its
// strings into it; 0 when done or already so, -1 when the strings do not fit.
int env_take_ownership();

}  // namespace libc

#endif
