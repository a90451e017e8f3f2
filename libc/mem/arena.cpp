// The arena's end, shared by the bump allocator and the general one.
#include "libc/mem/heap.h"

namespace libc {

namespace {
extern unsigned char heap_end_symbol[] asm("__oslibc_heap_end");
}

constinit unsigned char *heap_arena_end = heap_end_symbol;

}  // namespace libc
