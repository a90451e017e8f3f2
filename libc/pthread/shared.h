// The process-shared attribute every synchronisation object takes.
#ifndef LIBC_PTHREAD_SHARED_H
#define LIBC_PTHREAD_SHARED_H

#include <pthread.h>

namespace libc {

// Either value is kept; the OS has no memory shared between processes, so
// PTHREAD_PROCESS_SHARED changes nothing.
inline bool valid_pshared(int pshared)
{
    return pshared == PTHREAD_PROCESS_PRIVATE || pshared == PTHREAD_PROCESS_SHARED;
}

}  // namespace libc

#endif
