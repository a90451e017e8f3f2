// How many handlers atexit holds.  Each __cxa_atexit entry takes one of
// them, and sysconf reports the number as _SC_ATEXIT_MAX.
#ifndef LIBC_START_ATEXIT_SLOTS_H
#define LIBC_START_ATEXIT_SLOTS_H

namespace libc {

constexpr int ATEXIT_SLOTS = 16;

}  // namespace libc

#endif
