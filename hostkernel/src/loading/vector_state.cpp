#include "loading/vector_state.h"

#include <cpuid.h>
#include <sys/platform/x86.h>

#include <cstring>

alignas(64) unsigned char hk_initial_vector_state[576] = {0x7f, 0x03};

namespace hk {

namespace {

// The components whose place in xsave's standard form is known: x87, SSE,
// AVX, the bounds registers, AVX-512, PKRU and the extended general
// registers lie within the first 2696 bytes.  The tiles are never saved.
constexpr uint64_t KNOWN_COMPONENTS = 0x3ff | TILE_COMPONENTS | (uint64_t{1} << 19);
constexpr size_t KNOWN_AREA_SIZE = 2752;

VectorState find_vector_state()
{
    VectorState state;
    const uint32_t default_mxcsr = 0x1f80;
    memcpy(hk_initial_vector_state + 24, &default_mxcsr, sizeof default_mxcsr);
    if (!CPU_FEATURE_PRESENT(OSXSAVE))
        return state;
    state.xsave = true;
    state.xsavec = CPU_FEATURE_PRESENT(XSAVEC);
    state.in_use_readable = CPU_FEATURE_PRESENT(XGETBV_ECX_1);
    uint32_t lo, hi;
    asm volatile("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
    state.components = (uint64_t{hi} << 32) | lo;
    state.save_area_size = KNOWN_AREA_SIZE;
    if (state.components & ~KNOWN_COMPONENTS) {
        // A component this code does not know: ask the processor how big
        // the area for all of them is.
        unsigned a, b, c, d;
        __cpuid_count(0xd, 0, a, b, c, d);
        if (b > state.save_area_size)
            state.save_area_size = b;
    }
    return state;
}

}  // namespace

const VectorState &vector_state()
{
    static const VectorState state = find_vector_state();
    return state;
}

}  // namespace hk
