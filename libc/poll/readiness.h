// What the library can tell about a descriptor's readiness without a call
// of the OS's to ask.
#ifndef LIBC_POLL_READINESS_H
#define LIBC_POLL_READINESS_H

namespace libc {

enum readiness_kind { READINESS_BAD, READINESS_ALWAYS, READINESS_UNKNOWN };

// READINESS_BAD for a descriptor that is not open, READINESS_ALWAYS for a
// regular file (a transfer never waits), READINESS_UNKNOWN otherwise.
readiness_kind readiness_of(int fd);

// Sleeps for a wait that nothing can end early: the given milliseconds,
// or, for a negative count (no timeout), fails with EDEADLK (-1).
int readiness_sleep(long milliseconds);

}  // namespace libc

#endif
