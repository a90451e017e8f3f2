// --direct: the library's gates jump into hostkernel instead of trapping.
//
// While the program's pages are still writable (and not yet executable),
// each gate sys_raw0 ... sys_raw6 that the program's symbol table names
// and whose bytes are exactly the library's has its
// `int 0x80; ret; ud2` replaced by a `jmp` to a stub page placed within
// reach of the program's code; the stub jumps on into hostkernel's
// trampoline, which keeps every register the trap keeps, runs the call on
// hostkernel's own stack through the same dispatcher a trapped call uses,
// and returns to the gate's caller with the result in rax.  Any other
// `int 0x80` (and every gate that is not recognised) still traps.
#ifndef HK_DIRECT_H
#define HK_DIRECT_H

#include "loading/elf_loader.h"

#include <cstdint>
#include <string>

namespace hk {

constexpr int GATE_COUNT = 7;

struct GatePlan {
    uint64_t address = 0;    // the gate's first byte (its symbol's value)
    uint64_t site = 0;       // its int 0x80, which the jump replaces
    bool recognised = false;
    std::string reason;      // why it stays trapped
};

struct DirectPlan {
    GatePlan gates[GATE_COUNT];
    uint64_t stub_page = 0;  // where the stubs are; 0 when no gate was rewritten
};

// Finds the gates by symbol in `file`'s symbol table, checks their bytes
// in the program `image` describes, mapped but still writable (before
// protect_program), and rewrites each recognised one there into a jump to
// its stub (mapped here, within reach, clear of the segments).
DirectPlan rewrite_gates(const ProgramFile &file, const ProgramImage &image);

// Once the program is mapped: readies the trampoline for the rewritten
// gates and, when `show_modes` (--direct was asked for), writes one trace
// line per gate with the mode it got.
void install_direct_gates(const DirectPlan &plan, bool show_modes);

// The program's view of an instruction address: inside the direct-call
// machinery it is the gate's int 0x80 (or its ret, for the return), as if
// the call had trapped there; any other address is returned unchanged.
uint64_t direct_program_address(uint64_t rip);

}  // namespace hk

#endif
