// 16-byte blocks for the searches and comparisons of the iso layer: SSE2,
// which every x86-64 processor has, through the compiler's vector types.
//
// Every load here reads 16 bytes that lie within one page holding a byte
// the function may read (an aligned block always does), so no load can
// touch a page the object does not: the bytes read past the object's end
// never change a result.
#ifndef LIBC_STRING_BLOCKS_H
#define LIBC_STRING_BLOCKS_H

#include <stddef.h>
#include <stdint.h>

namespace libc {

typedef char block __attribute__((vector_size(16), may_alias));
typedef char unaligned_block __attribute__((vector_size(16), may_alias, aligned(1)));

constexpr uintptr_t BLOCK = 16;
// The OS's pages: a load within one never faults when a byte of it may be
// read.
constexpr uintptr_t PAGE_SIZE_FOR_BLOCKS = 4096;

inline block load_aligned(const unsigned char *p)
{
    return *reinterpret_cast<const block *>(p);
}

inline block load_unaligned(const unsigned char *p)
{
    return *reinterpret_cast<const unaligned_block *>(p);
}

inline block splat(unsigned char c)
{
    return block{} + static_cast<char>(c);
}

// Bit i set where the top bit of byte i is set (a comparison's result).
inline unsigned mask_of(block v)
{
    return static_cast<unsigned>(__builtin_ia32_pmovmskb128(v));
}

// All ones where a's and b's bytes are equal, else zero.
inline block equal(block a, block b)
{
    return reinterpret_cast<block>(a == b);
}

// Bit i set where byte i of a equals byte i of b.
inline unsigned equal_mask(block a, block b)
{
    return mask_of(equal(a, b));
}

// The smaller of each pair of bytes, as unsigned values.
inline block minimum(block a, block b)
{
    return reinterpret_cast<block>(__builtin_ia32_pminub128(reinterpret_cast<block>(a), reinterpret_cast<block>(b)));
}

// The aligned block holding p.
inline const unsigned char *block_of(const unsigned char *p)
{
    return reinterpret_cast<const unsigned char *>(reinterpret_cast<uintptr_t>(p) & ~(BLOCK - 1));
}

// How many bytes from p to the end of its page.
inline size_t left_in_page(const unsigned char *p)
{
    return PAGE_SIZE_FOR_BLOCKS - (reinterpret_cast<uintptr_t>(p) & (PAGE_SIZE_FOR_BLOCKS - 1));
}

inline unsigned lowest_bit(unsigned m)
{
    return static_cast<unsigned>(__builtin_ctz(m));
}

inline unsigned highest_bit(unsigned m)
{
    return 31u - static_cast<unsigned>(__builtin_clz(m));
}

}  // namespace libc

#endif
