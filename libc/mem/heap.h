// The bump allocator's arena: blocks are handed out front to back and never
// taken back.
#ifndef LIBC_MEM_HEAP_H
#define LIBC_MEM_HEAP_H

#include <stddef.h>

namespace libc {

constexpr size_t HEAP_SIZE = 262144;

extern unsigned char heap_arena[HEAP_SIZE];
// Bytes handed out; always a multiple of 16, never above HEAP_SIZE.
extern size_t heap_used;

// Reserves n bytes rounded up to a multiple of 16 at the free position and
// returns their start; null (and nothing reserved) when they do not fit.
void *heap_carve(size_t n);

}  // namespace libc

#endif
