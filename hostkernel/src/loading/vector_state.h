// What the processor's vector state is made of, as the C runtime found it
// at start-up, and an image of that state with every part initial.
#ifndef HK_VECTOR_STATE_H
#define HK_VECTOR_STATE_H

#include <cstddef>
#include <cstdint>

namespace hk {

// xsave's component bits.
constexpr uint64_t X87_COMPONENT = 1;
constexpr uint64_t SSE_COMPONENT = 2;
constexpr uint64_t PKRU_COMPONENT = uint64_t{1} << 9;
constexpr uint64_t TILE_COMPONENTS = uint64_t{3} << 17;

struct VectorState {
    bool xsave = false;            // the OS enabled xsave: xgetbv and xrstor work
    bool xsavec = false;           // the compacted form exists
    bool in_use_readable = false;  // xgetbv 1 tells which components are in use
    uint64_t components = 0;       // XCR0: the components the OS keeps
    size_t save_area_size = 512;   // xsave's area for them, tiles aside
};

// Worked out on the first use, without a cpuid where the C runtime
// already knows the answer.
const VectorState &vector_state();

}  // namespace hk

extern "C" {
// An xsave area (standard form) and an fxsave area at once: every
// component initial (XSTATE_BV 0), the x87 control word 0x37f and MXCSR
// 0x1f80.  xrstor from it resets the components asked for; fxrstor resets
// x87 and SSE.
extern unsigned char hk_initial_vector_state[576];
}

#endif
