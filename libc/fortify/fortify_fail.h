// How a failed run-time check ends the program: one line on descriptor 2,
// then status 134, as abort gives.  Nothing of the program runs any more
// (no atexit handler, no stream flush): its memory is known to be damaged.
#ifndef LIBC_FORTIFY_FORTIFY_FAIL_H
#define LIBC_FORTIFY_FORTIFY_FAIL_H

namespace libc {

// LINE ends with a newline and is written with one call.
[[noreturn]] void fortify_fail(const char *line);

}  // namespace libc

#endif
