// Thread-specific data.
#ifndef LIBC_PTHREAD_SPECIFIC_H
#define LIBC_PTHREAD_SPECIFIC_H

namespace libc {

// Runs the destructor of every key whose value is not null, with the value
// (set to null first), in rounds until none is left or
// PTHREAD_DESTRUCTOR_ITERATIONS rounds have run.
void specific_run_destructors();

}  // namespace libc

#endif
