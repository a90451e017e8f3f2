// The general allocator: the same arena as the bump allocator, but freed
// blocks are taken back, merged with free neighbours and reused.
//
// Blocks are carved from the arena's start upwards; above the highest
// block lies the untouched rest (the top).  Every block starts with a
// 16-byte header: its size (a multiple of 16, at least 32) with flag bits,
// and a seal made of the header's address (times an odd constant), its
// size word and a secret drawn when the arena is first used.  The payload follows, 16-byte
// aligned.  A free block also holds, in its payload, the links of its free
// list and, when it is 48 bytes or more, its size in its last word, so the
// block after it can find its start; the block after a free block says so
// in its flags (and whether the free one is 32 bytes, with no room for that
// word).  Two free blocks are never neighbours, and the block below the top
// is never free: each merges at once.
//
// Free blocks are kept in lists by size class, in the manner of TLSF: a
// first level by power of two and 32 steps within each, one list per
// 16 bytes below 512; two bitmaps find the first non-empty list of a
// class at least as large as a request in a handful of instructions, so
// every operation takes bounded time whatever is in the heap.  The block
// taken is split when the rest can make a block of its own.
//
// Every header is checked before it is used or rewritten, so a header
// overwritten by a linear overflow, a double free and a pointer the
// allocator never returned end the program with one line on descriptor 2
// and abort's status, at the latest at the next operation touching the
// block.
#include <errno.h>
#include <limits.h>
#include <malloc.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "libc/mem/general/general.h"
#include "libc/mem/heap.h"
#include "libc/string/message.h"

namespace libc {

namespace {

constexpr size_t HEADER = 16;
constexpr size_t MIN_BLOCK = 32;
// Larger requests fail: no arena is this large, and the rounding below
// cannot overflow.
constexpr size_t REQUEST_MAX = size_t{1} << 48;

// Flag bits of a header's size word.
constexpr size_t FREE = 1;
constexpr size_t PREV_FREE = 2;   // the block below is free
constexpr size_t PREV_SMALL = 4;  // ... and 32 bytes long (it keeps no size word)
constexpr size_t FLAGS = 15;

struct block {
    size_t word;  // size | flags
    size_t seal;
    block *next_free;  // free blocks only
    block *prev_free;
};

// Size classes: first level 0 holds the blocks below 512 bytes, one list
// per 16 bytes; level f >= 1 the blocks of [2^(f+8), 2^(f+9)) in 32 steps.
constexpr unsigned SL_LOG2 = 5;
constexpr unsigned SL_COUNT = 1u << SL_LOG2;
constexpr unsigned SMALL_LOG2 = SL_LOG2 + 4;
constexpr size_t SMALL_LIMIT = size_t{1} << SMALL_LOG2;
constexpr unsigned FL_COUNT = 49 - SMALL_LOG2 + 1;

// How many further blocks of a list are looked at for a lower one.
constexpr int LOWEST_OF = 8;

struct size_class {
    unsigned fl;
    unsigned sl;
};

struct heap_state {
    unsigned char *top;         // null until the arena is first used
    unsigned char *high_water;  // the top's highest point: untouched above
    size_t secret;
    uint64_t fl_bitmap;
    uint32_t sl_bitmap[FL_COUNT];
    block *lists[FL_COUNT][SL_COUNT];
};

constinit heap_state heap = {};

// ---- seals and faults ----

inline uint64_t mix(uint64_t v)
{
    v ^= v >> 31;
    v *= 0x9E3779B97F4A7C15ull;
    v ^= v >> 29;
    return v;
}

// The address is spread by an odd multiplier, so a header copied to
// another address, or a size word changed, no longer matches its seal.
size_t seal_of(const block *b, size_t word)
{
    return (reinterpret_cast<uintptr_t>(b) * 0xD6E8FEB86659FD93ull) ^ word ^ heap.secret;
}

void set_header(block *b, size_t word)
{
    b->word = word;
    b->seal = seal_of(b, word);
}

bool sealed(const block *b) { return b->seal == seal_of(b, b->word); }

// The secret: the time-stamp counter and the stack's address, which differ
// from run to run; no kernel call is needed.
size_t draw_secret()
{
    uint32_t low, high;
    asm volatile("rdtsc" : "=a"(low), "=d"(high));
    uint64_t stack = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    return mix((static_cast<uint64_t>(high) << 32 | low) ^ mix(stack));
}

// "free(): invalid pointer 0x..." on descriptor 2, then abort's status.
[[noreturn, gnu::cold, gnu::noinline]] void heap_fault(const char *operation, const char *what,
                                                     const void *address)
{
    char line[96];
    message text = {line, sizeof line, 0};
    message_add(&text, operation);
    message_add(&text, ": ");
    message_add(&text, what);
    message_add(&text, " 0x");
    message_add_hex(&text, reinterpret_cast<uintptr_t>(address));
    message_add(&text, "\n");
    ssize_t ignored = write(2, line, message_end(&text));
    (void)ignored;
    abort();
}

// ---- blocks ----

size_t size_of(const block *b) { return b->word & ~FLAGS; }
unsigned char *start_of(block *b) { return reinterpret_cast<unsigned char *>(b); }
block *block_at(unsigned char *p) { return reinterpret_cast<block *>(p); }
void *payload_of(block *b) { return start_of(b) + HEADER; }
block *after(block *b) { return block_at(start_of(b) + size_of(b)); }
size_t *size_word_of_free(block *next) { return reinterpret_cast<size_t *>(next) - 1; }

// A header read from memory the allocator gave no guarantee about: it must
// carry a valid seal.
[[noreturn, gnu::cold, gnu::noinline]] void corrupted_block(block *b, const char *operation)
{
    heap_fault(operation, "corrupted block", payload_of(b));
}

inline block *checked(block *b, const char *operation)
{
    if (!sealed(b)) [[unlikely]]
        corrupted_block(b, operation);
    return b;
}

constexpr const char *FREE_OPERATION = "free()";

// The block of a pointer a caller passes: one the allocator returned and
// has not taken back.
block *user_block(void *p, const char *operation)
{
    // Blocks lie below the top; between the top and its highest point
    // only blocks given back remain, marked free.
    uintptr_t a = reinterpret_cast<uintptr_t>(p);
    uintptr_t low = reinterpret_cast<uintptr_t>(heap_arena) + HEADER;
    uintptr_t high = reinterpret_cast<uintptr_t>(heap.high_water);
    if ((a & 15) != 0 || a < low || a >= high)
        heap_fault(operation, "invalid pointer", p);
    block *b = block_at(static_cast<unsigned char *>(p) - HEADER);
    if (!sealed(b))
        heap_fault(operation, "invalid pointer", p);
    if ((b->word & FREE) != 0)
        heap_fault(operation, operation == FREE_OPERATION ? "double free" : "freed pointer", p);
    if (a >= reinterpret_cast<uintptr_t>(heap.top))
        heap_fault(operation, "invalid pointer", p);
    return b;
}

// ---- the free lists ----

// Whether a link read from a free block may be followed: a header's place
// in the part of the arena in use.
bool in_heap(const block *b)
{
    uintptr_t a = reinterpret_cast<uintptr_t>(b);
    return (a & 15) == 0 && a >= reinterpret_cast<uintptr_t>(heap_arena) &&
           a < reinterpret_cast<uintptr_t>(heap.top);
}

unsigned highest_bit(size_t v) { return 63 - static_cast<unsigned>(__builtin_clzll(v)); }

// The class holding blocks of exactly `size` bytes.
size_class class_of(size_t size)
{
    if (size < SMALL_LIMIT)
        return {0, static_cast<unsigned>(size >> 4)};
    unsigned bit = highest_bit(size);
    return {bit - SMALL_LOG2 + 1, static_cast<unsigned>(size >> (bit - SL_LOG2)) & (SL_COUNT - 1)};
}

// The first class whose every block holds `size` bytes.
size_class class_at_least(size_t size)
{
    if (size >= SMALL_LIMIT)
        size += (size_t{1} << (highest_bit(size) - SL_LOG2)) - 1;
    return class_of(size);
}

void insert_free(block *b)
{
    size_class c = class_of(size_of(b));
    block *head = heap.lists[c.fl][c.sl];
    b->next_free = head;
    b->prev_free = nullptr;
    if (head != nullptr)
        head->prev_free = b;
    heap.lists[c.fl][c.sl] = b;
    heap.fl_bitmap |= uint64_t{1} << c.fl;
    heap.sl_bitmap[c.fl] |= 1u << c.sl;
}

// Takes b out of its list; its links must lie in the heap and agree with
// its neighbours'.  (Only the neighbours' links are written: their headers
// are checked when they are used.)
void remove_free(block *b, const char *operation)
{
    size_class c = class_of(size_of(b));
    block *next = b->next_free;
    block *prev = b->prev_free;
    bool linked = (next == nullptr || (in_heap(next) && next->prev_free == b)) &&
                  (prev == nullptr ? heap.lists[c.fl][c.sl] == b : in_heap(prev) && prev->next_free == b);
    if (!linked)
        heap_fault(operation, "corrupted free list at", payload_of(b));
    if (next != nullptr)
        next->prev_free = prev;
    if (prev != nullptr) {
        prev->next_free = next;
    } else {
        heap.lists[c.fl][c.sl] = next;
        if (next == nullptr) {
            heap.sl_bitmap[c.fl] &= ~(1u << c.sl);
            if (heap.sl_bitmap[c.fl] == 0)
                heap.fl_bitmap &= ~(uint64_t{1} << c.fl);
        }
    }
}

// A free block of at least `size` bytes, taken out of its list; null when
// there is none.
block *take_free(size_t size, const char *operation)
{
    // The first block of the request's own class may be large enough; the
    // classes above hold only blocks that are.
    size_class c = class_of(size);
    if (size >= SMALL_LIMIT) {
        if (c.fl >= FL_COUNT)
            return nullptr;
        block *first = heap.lists[c.fl][c.sl];
        if (first == nullptr || first->word < (size | FREE))
            c = class_at_least(size);
        if (c.fl >= FL_COUNT)
            return nullptr;
    }
    uint32_t sl_map = heap.sl_bitmap[c.fl] & (~0u << c.sl);
    if (sl_map == 0) {
        uint64_t fl_map = c.fl + 1 < 64 ? heap.fl_bitmap & (~uint64_t{0} << (c.fl + 1)) : 0;
        if (fl_map == 0)
            return nullptr;
        c.fl = static_cast<unsigned>(__builtin_ctzll(fl_map));
        sl_map = heap.sl_bitmap[c.fl];
    }
    c.sl = static_cast<unsigned>(__builtin_ctz(sl_map));
    block *b = heap.lists[c.fl][c.sl];
    if (!sealed(b) || (b->word & FREE) == 0 || size_of(b) < size)
        heap_fault(operation, "corrupted free block", payload_of(b));
    // Of the first few blocks of the list that fit, the lowest in the
    // arena: keeping blocks low keeps the holes between them few.
    block *lowest = b;
    block *o = b;
    for (int looked = 0; looked < LOWEST_OF && o->next_free != nullptr; ++looked) {
        if (!in_heap(o->next_free))
            heap_fault(operation, "corrupted free list at", payload_of(o));
        o = o->next_free;
        if (o < lowest && o->word >= (size | FREE))
            lowest = o;
    }
    if (!sealed(lowest))
        heap_fault(operation, "corrupted free block", payload_of(lowest));
    remove_free(lowest, operation);
    return lowest;
}

// ---- neighbours ----

// Tells `next` (a block in use, already checked) that the block below it
// is free and `size` bytes long.
void note_free_below(block *next, size_t size)
{
    size_t word = (next->word & ~PREV_SMALL) | PREV_FREE | (size == MIN_BLOCK ? PREV_SMALL : 0);
    if (word != next->word)
        set_header(next, word);
    if (size > MIN_BLOCK)
        *size_word_of_free(next) = size;
}

// Tells `next` (checked) that the block below it is in use.
void note_used_below(block *next)
{
    if ((next->word & (PREV_FREE | PREV_SMALL)) != 0)
        set_header(next, next->word & ~(PREV_FREE | PREV_SMALL));
}

// The free block below b, checked against b's flags and size word.
block *free_below(block *b, const char *operation)
{
    size_t size = (b->word & PREV_SMALL) != 0 ? MIN_BLOCK : *size_word_of_free(b);
    uintptr_t here = reinterpret_cast<uintptr_t>(b);
    uintptr_t low = reinterpret_cast<uintptr_t>(heap_arena);
    if (size < MIN_BLOCK || (size & 15) != 0 || size > here - low)
        heap_fault(operation, "corrupted block below", payload_of(b));
    block *prev = block_at(start_of(b) - size);
    if (!sealed(prev) || prev->word != (size | FREE))
        heap_fault(operation, "corrupted block", payload_of(prev));
    return prev;
}

// Gives the bytes [b, b + size of b) back: merged with a free neighbour on
// either side, then listed, or handed back to the top.  b's header holds
// its size and the flags of the block below; it may be a block the caller
// has just made (the rest of a split).
void release(block *b, const char *operation)
{
    unsigned char *start = start_of(b);
    size_t size = size_of(b);
    block *next = block_at(start + size);
    bool next_checked = false;
    if (start + size != heap.top) {
        checked(next, operation);
        next_checked = true;
        if ((next->word & FREE) != 0) {
            remove_free(next, operation);
            size += size_of(next);
            next = block_at(start + size);
            next_checked = false;
        }
    }
    if ((b->word & PREV_FREE) != 0) {
        block *prev = free_below(b, operation);
        set_header(b, b->word | FREE);  // a second free of b is seen as one
        remove_free(prev, operation);
        start = start_of(prev);
        size += size_of(prev);
    }
    if (start + size == heap.top) {
        if (start == start_of(b))
            set_header(b, b->word | FREE);
        heap.top = start;
        return;
    }
    if (!next_checked)
        checked(next, operation);
    block *merged = block_at(start);
    set_header(merged, size | FREE);
    note_free_below(next, size);
    insert_free(merged);
}

// Makes the first `size` bytes of the region [b, b + have) a block in use
// with the flags `below` (of the block under b), the rest a free block when
// it is large enough.  The block after the region is in use and has been
// checked; it is told what now lies below it.
void occupy(block *b, size_t have, size_t size, size_t below, const char *operation)
{
    block *next = block_at(start_of(b) + have);
    if (have - size >= MIN_BLOCK) {
        block *rest = block_at(start_of(b) + size);
        set_header(rest, (have - size) | FREE);
        note_free_below(next, have - size);
        insert_free(rest);
    } else {
        size = have;
        note_used_below(next);
    }
    set_header(b, size | below);
}

// Splits the tail off b in use, keeping `size` bytes, when the tail can
// make a block; the tail goes back to the heap.
void trim(block *b, size_t size, const char *operation)
{
    size_t have = size_of(b);
    if (have - size < MIN_BLOCK)
        return;
    set_header(b, size | (b->word & FLAGS));
    block *rest = block_at(start_of(b) + size);
    set_header(rest, have - size);
    release(rest, operation);
}

// Grows b (in use, or a block being made one) to `size` bytes over what
// follows it: a free block or the top.  The caller has found room.
void grow_in_place(block *b, size_t size, const char *operation)
{
    size_t below = b->word & (PREV_FREE | PREV_SMALL);
    size_t have = size_of(b);
    unsigned char *end = start_of(b) + have;
    if (end == heap.top) {
        heap.top = start_of(b) + size;
        if (heap.top > heap.high_water)
            heap.high_water = heap.top;
        set_header(b, size | below);
        return;
    }
    block *next = checked(block_at(end), operation);
    if ((next->word & FREE) != 0) {
        remove_free(next, operation);
        have += size_of(next);
        checked(block_at(start_of(b) + have), operation);
    }
    occupy(b, have, size, below, operation);
}

// ---- taking blocks ----

// The block size serving a request of n bytes; false when none could.
bool block_size_for(size_t n, size_t *size)
{
    if (n > REQUEST_MAX)
        return false;
    size_t s = ((n + 15) & ~size_t{15}) + HEADER;
    *size = s < MIN_BLOCK ? MIN_BLOCK : s;
    return true;
}

block *carve_top(size_t size)
{
    if (heap.top == nullptr) {
        heap.secret = draw_secret();
        heap.top = heap.high_water = heap_arena;
    }
    if (size > static_cast<size_t>(heap_arena_end - heap.top))
        return nullptr;
    block *b = block_at(heap.top);
    heap.top += size;
    if (heap.top > heap.high_water)
        heap.high_water = heap.top;
    set_header(b, size);
    return b;
}

// A block in use of at least `size` bytes (a block size), or null.
block *take_block(size_t size, const char *operation)
{
    block *b = take_free(size, operation);
    if (b == nullptr)
        return carve_top(size);
    checked(after(b), operation);
    occupy(b, size_of(b), size, 0, operation);
    return b;
}

void *allocate(size_t n, const char *operation)
{
    size_t size;
    block *b = block_size_for(n, &size) ? take_block(size, operation) : nullptr;
    if (b == nullptr) {
        errno = ENOMEM;
        return nullptr;
    }
    return payload_of(b);
}

// n bytes at a multiple of align (a power of two).  A block with room for
// the alignment is taken, and the part before the aligned start (none, or
// a block of its own) and the tail go back.
void *allocate_aligned(size_t align, size_t n, const char *operation)
{
    if (align <= 16)
        return allocate(n, operation);
    size_t size;
    size_t room;
    if (!block_size_for(n, &size) || align > REQUEST_MAX) {
        errno = ENOMEM;
        return nullptr;
    }
    // The gap before the aligned payload is 0 or at least MIN_BLOCK, so at
    // most align + 16.
    room = size + align + 16;
    block *b = take_block(room, operation);
    if (b == nullptr) {
        errno = ENOMEM;
        return nullptr;
    }
    uintptr_t p = reinterpret_cast<uintptr_t>(payload_of(b));
    uintptr_t aligned = (p + align - 1) & ~(static_cast<uintptr_t>(align) - 1);
    if (aligned != p && aligned - p < MIN_BLOCK)
        aligned += align;
    if (aligned != p) {
        size_t gap = aligned - p;
        block *front = b;
        b = block_at(start_of(front) + gap);
        set_header(b, size_of(front) - gap);
        set_header(front, gap | (front->word & (PREV_FREE | PREV_SMALL)));
        release(front, operation);
    }
    trim(b, size, operation);
    return payload_of(b);
}

}  // namespace

size_t general_heap_top() { return heap.top == nullptr ? 0 : static_cast<size_t>(heap.top - heap_arena); }

size_t general_heap_peak()
{
    return heap.high_water == nullptr ? 0 : static_cast<size_t>(heap.high_water - heap_arena);
}

}  // namespace libc

using namespace libc;

extern "C" {

[[gnu::weak]] void *malloc(size_t n) { return allocate(n, "malloc()"); }

[[gnu::weak]] void free(void *p)
{
    if (p != nullptr)
        release(user_block(p, FREE_OPERATION), FREE_OPERATION);
}

[[gnu::weak]] void *calloc(size_t count, size_t size)
{
    size_t n;
    if (__builtin_mul_overflow(count, size, &n)) {
        errno = ENOMEM;
        return nullptr;
    }
    // Above the top's highest point the arena has never been written (and
    // before the first block, nowhere has).
    unsigned char *clean = heap.high_water == nullptr ? heap_arena : heap.high_water;
    unsigned char *p = static_cast<unsigned char *>(allocate(n, "calloc()"));
    if (p == nullptr)
        return nullptr;
    if (p + n <= clean)
        memset(p, 0, n);
    else if (p < clean)
        memset(p, 0, static_cast<size_t>(clean - p));
    return p;
}

// realloc(p, 0) is realloc(p, 1): a block that must not be used, usually p
// itself, and never null (except that, as for any size, ENOMEM gives null).
[[gnu::weak]] void *realloc(void *p, size_t n)
{
    const char *operation = "realloc()";
    if (p == nullptr)
        return allocate(n, operation);
    block *b = user_block(p, operation);
    size_t size;
    if (!block_size_for(n, &size)) {
        errno = ENOMEM;
        return nullptr;
    }
    size_t have = size_of(b);
    if (size <= have) {
        trim(b, size, operation);
        return p;
    }
    // The room above: the top's, or a free neighbour's.
    unsigned char *end = start_of(b) + have;
    size_t above = 0;
    if (end == heap.top) {
        above = static_cast<size_t>(heap_arena_end - heap.top);
    } else {
        block *next = checked(block_at(end), operation);
        if ((next->word & FREE) != 0)
            above = size_of(next);
    }
    if (size - have <= above) {
        grow_in_place(b, size, operation);
        return p;
    }
    // With a free block below, the bytes move down rather than away.
    if ((b->word & PREV_FREE) != 0) {
        block *prev = free_below(b, operation);
        if (size - have <= above + size_of(prev)) {
            remove_free(prev, operation);
            set_header(b, b->word | FREE);  // its old address is freed
            set_header(prev, (size_of(prev) + have) | FREE);
            memmove(payload_of(prev), p, have - HEADER);
            grow_in_place(prev, size, operation);
            return payload_of(prev);
        }
    }
    block *moved = take_block(size, operation);
    if (moved == nullptr) {
        errno = ENOMEM;
        return nullptr;
    }
    memcpy(payload_of(moved), p, have - HEADER);
    release(b, operation);
    return payload_of(moved);
}

[[gnu::weak]] void *reallocarray(void *p, size_t count, size_t size)
{
    size_t n;
    if (__builtin_mul_overflow(count, size, &n)) {
        errno = ENOMEM;
        return nullptr;
    }
    return realloc(p, n);
}

[[gnu::weak]] void *aligned_alloc(size_t align, size_t n)
{
    if (align == 0 || (align & (align - 1)) != 0) {
        errno = EINVAL;
        return nullptr;
    }
    return allocate_aligned(align, n, "aligned_alloc()");
}

[[gnu::weak]] void *memalign(size_t align, size_t n)
{
    if (align == 0 || (align & (align - 1)) != 0) {
        errno = EINVAL;
        return nullptr;
    }
    return allocate_aligned(align, n, "memalign()");
}

[[gnu::weak]] int posix_memalign(void **out, size_t align, size_t n)
{
    if (align < sizeof(void *) || (align & (align - 1)) != 0)
        return EINVAL;
    int saved = errno;
    void *p = allocate_aligned(align, n, "posix_memalign()");
    errno = saved;
    if (p == nullptr)
        return ENOMEM;
    *out = p;
    return 0;
}

[[gnu::weak]] void *valloc(size_t n) { return allocate_aligned(PAGE_SIZE, n, "valloc()"); }

[[gnu::weak]] void *pvalloc(size_t n)
{
    size_t pages;
    if (__builtin_add_overflow(n, PAGE_SIZE - 1, &pages)) {
        errno = ENOMEM;
        return nullptr;
    }
    pages &= ~static_cast<size_t>(PAGE_SIZE - 1);
    return allocate_aligned(PAGE_SIZE, pages == 0 ? PAGE_SIZE : pages, "pvalloc()");
}

[[gnu::weak]] size_t malloc_usable_size(void *p)
{
    if (p == nullptr)
        return 0;
    return size_of(user_block(p, "malloc_usable_size()")) - HEADER;
}

}  // extern "C"
