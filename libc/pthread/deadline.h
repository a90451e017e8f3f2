// Timed waits that no other thread can end early.
#ifndef LIBC_PTHREAD_DEADLINE_H
#define LIBC_PTHREAD_DEADLINE_H

#include <time.h>

namespace libc {

// EINVAL for a deadline whose nanoseconds are out of range.  Otherwise
// sleeps until clock reaches abstime and returns ETIMEDOUT, or returns the
// clock's error when the clock cannot be read.  errno is left as it was.
int wait_until(clockid_t clock, const struct timespec *abstime);

// The clocks a wait may be timed by.
inline bool valid_wait_clock(clockid_t clock) { return clock == CLOCK_REALTIME || clock == CLOCK_MONOTONIC; }

}  // namespace libc

#endif
