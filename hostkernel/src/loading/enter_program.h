// The jump into the program once it is loaded and its calls are caught.
#ifndef HK_ENTER_PROGRAM_H
#define HK_ENTER_PROGRAM_H

#include <cstdint>

namespace hk {

// Jumps to `entry` with rsp at `stack_pointer` (the argc word), every other
// general register zero, the direction flag clear and the vector registers
// zero.  Never returns.
[[noreturn]] void enter_program(uint64_t entry, uint64_t stack_pointer);

}  // namespace hk

#endif
