// Random bytes from the kernel's getrandom.  Whatever the kernel supplies is
// also folded into entropy_state; when a call yields nothing, the rest of
// the request comes from an xorshift generator on that state.
#include <stdint.h>
#include <stdlib.h>
#include <sys/random.h>

#include "libc/stdlib/generators.h"

namespace libc {

constinit uint32_t entropy_state = 0;

}  // namespace libc

using namespace libc;

namespace {

// First output of the fallback generator when no kernel call has ever
// succeeded.
constexpr uint32_t FALLBACK_START = 0x477D20B7;
// Replaces a fold that comes out as 0, which the fallback could not leave.
constexpr uint32_t FOLD_NONZERO = 0xDEADBEEF;

uint32_t rotate_left_8(uint32_t s) { return s << 8 | s >> 24; }

void fold_into_state(const unsigned char *p, size_t n)
{
    uint32_t s = entropy_state;
    for (size_t i = 0; i < n; ++i)
        s = rotate_left_8(s) ^ p[i];
    entropy_state = s == 0 ? FOLD_NONZERO : s;
}

void fill_from_fallback(unsigned char *p, size_t n)
{
    uint32_t s = entropy_state;
    bool first = true;
    while (n > 0) {
        s = first && s == 0 ? FALLBACK_START : xorshift32(s);
        first = false;
        size_t k = n < 4 ? n : 4;
        for (size_t i = 0; i < k; ++i)
            p[i] = static_cast<unsigned char>(s >> (8 * i));
        p += k;
        n -= k;
    }
    entropy_state = s;
}

}  // namespace

namespace libc {

// A kernel that reports more bytes than were asked for is taken as having
// filled the request: the count never runs past the caller's buffer.
void entropy_fill(void *buf, size_t n)
{
    auto *p = static_cast<unsigned char *>(buf);
    while (n > 0) {
        ssize_t r = getrandom(p, n, 0);
        if (r <= 0) {
            fill_from_fallback(p, n);
            return;
        }
        size_t got = static_cast<size_t>(r) < n ? static_cast<size_t>(r) : n;
        fold_into_state(p, got);
        p += got;
        n -= got;
    }
}

}  // namespace libc

extern "C" {

[[gnu::weak]] uint32_t arc4random(void)
{
    unsigned char b[4];
    entropy_fill(b, sizeof b);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

[[gnu::weak]] void arc4random_buf(void *buf, size_t n)
{
    if (buf == nullptr || n == 0)
        return;
    entropy_fill(buf, n);
}

// Values below min = 2^32 mod upper are drawn again, so each result in
// [0, upper) is reached by the same number of 32-bit values.
[[gnu::weak]] uint32_t arc4random_uniform(uint32_t upper)
{
    if (upper < 2)
        return 0;
    uint32_t min = (0u - upper) % upper;
    uint32_t v;
    do
        v = arc4random();
    while (v < min);
    return v % upper;
}

}  // extern "C"
