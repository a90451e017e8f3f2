// Entering the program: the registers as a program for the OS finds them
// at its entry point.
#include "loading/enter_program.h"

// The program's entry address, read by hk_enter_program.
extern "C" {
uint64_t hk_guest_entry = 0;
}

// Jumps to the program: rsp at the argc word, every other general register
// zero, the direction flag clear, the vector registers zero.
extern "C" [[noreturn]] void hk_enter_program(uint64_t stack_pointer);
asm(R"(
    .text
    .globl hk_enter_program
    .type hk_enter_program, @function
hk_enter_program:
    mov %rdi, %rsp
    cld
    pxor %xmm0, %xmm0
    pxor %xmm1, %xmm1
    pxor %xmm2, %xmm2
    pxor %xmm3, %xmm3
    pxor %xmm4, %xmm4
    pxor %xmm5, %xmm5
    pxor %xmm6, %xmm6
    pxor %xmm7, %xmm7
    pxor %xmm8, %xmm8
    pxor %xmm9, %xmm9
    pxor %xmm10, %xmm10
    pxor %xmm11, %xmm11
    pxor %xmm12, %xmm12
    pxor %xmm13, %xmm13
    pxor %xmm14, %xmm14
    pxor %xmm15, %xmm15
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
    hk_enter_program(stack_pointer);
}

}  // namespace hk
