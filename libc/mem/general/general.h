// The general allocator's own view of the arena, for tests and
// measurements.  Blocks are carved from the arena's start upwards; the top
// is the end of the highest block, which falls back when the blocks below
// it are freed.
#ifndef LIBC_MEM_GENERAL_GENERAL_H
#define LIBC_MEM_GENERAL_GENERAL_H

#include <stddef.h>

namespace libc {

// Bytes from the arena's start to the top now, and the most there ever were.
size_t general_heap_top();
size_t general_heap_peak();

}  // namespace libc

#endif
