// The allocator's arena: zero-filled static storage that the linker script
// reserves at the end of the writable segment, its size chosen at link time
// (262144 bytes unless the link defines __oslibc_heap_size).  The bump
// allocator hands its blocks out front to back and never takes them back.
#ifndef LIBC_MEM_HEAP_H
#define LIBC_MEM_HEAP_H

#include <stddef.h>

namespace libc {

// The arena's first byte, 16-byte aligned.
extern unsigned char heap_arena[] asm("__oslibc_heap_start");
// Its end.  Programs are built for addresses below 2 GiB, and a large
// arena's end lies above, so code reaches the end through this pointer
// (an absolute address in the data) rather than by its symbol; nothing
// changes it.  Both allocators share it (arena.cpp).
extern unsigned char *heap_arena_end;

// The arena's size: a multiple of 16.
inline size_t heap_size() { return static_cast<size_t>(heap_arena_end - heap_arena); }

// Bytes handed out; always a multiple of 16, never above heap_size().
extern size_t heap_used;

// Reserves n bytes rounded up to a multiple of 16 at the free position and
// returns their start; null (and nothing reserved) when they do not fit.
void *heap_carve(size_t n);

}  // namespace libc

#endif
