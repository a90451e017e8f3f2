// Entering the program: the registers as a program for the OS finds them
// at its entry point.
#include "loading/enter_program.h"

#include "loading/vector_state.h"

// What hk_enter_program reads: the program's entry address, and how it
// resets the vector state (xrstor of these components, or fxrstor).
extern "C" {
uint64_t hk_guest_entry = 0;
uint32_t hk_entry_xsave = 0;
uint32_t hk_entry_components[2] = {};
}

// Jumps to the program: rsp at the argc word, every other general register
// zero, the direction flag clear, every vector component in its initial
// state (the registers zero, MXCSR 0x1f80, x87 as after fninit); PKRU is
// left as it is.
extern "C" [[noreturn]] void hk_enter_program(uint64_t stack_pointer);
asm(R"(
    .text
    .globl hk_enter_program
    .type hk_enter_program, @function
hk_enter_program:
    mov %rdi, %rsp
    cld
    lea hk_initial_vector_state(%rip), %rcx
    mov hk_entry_components(%rip), %eax
    mov hk_entry_components+4(%rip), %edx
    cmpl $0, hk_entry_xsave(%rip)
    je 1f
    xrstor64 (%rcx)
    jmp 2f
1:  fxrstor64 (%rcx)
2:
    xor %eax, %eax
    xor %ebx, %ebx
    xor %ecx, %ecx
    xor %edx, %edx
    xor %esi, %esi
    xor %edi, %edi
    xor %ebp, %ebp
    xor %r8d, %r8d
    xor %r9d, %r9d
    xor %r10d, %r10d
    xor %r11d, %r11d
    xor %r12d, %r12d
    xor %r13d, %r13d
    xor %r14d, %r14d
    xor %r15d, %r15d
    jmp *hk_guest_entry(%rip)
    .size hk_enter_program, .-hk_enter_program
)");


namespace hk {

void enter_program(uint64_t entry, uint64_t stack_pointer)
{
    hk_guest_entry = entry;
    const VectorState &state = vector_state();
    // The tiles need a permission the program never has: they are initial.
    const uint64_t components = state.components & ~(PKRU_COMPONENT | TILE_COMPONENTS);
    hk_entry_xsave = state.xsave ? 1 : 0;
    hk_entry_components[0] = static_cast<uint32_t>(components);
    hk_entry_components[1] = static_cast<uint32_t>(components >> 32);
    hk_enter_program(stack_pointer);
}

}  // namespace hk
