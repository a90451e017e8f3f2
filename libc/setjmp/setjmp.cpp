// setjmp and longjmp.  The buffer's words, in order: rbx, rbp, r12, r13,
// r14, r15, the caller's stack pointer after the return, the return
// address, then MXCSR (low half) and the x87 control word (high half).
//
// longjmp restores only MXCSR's control bits and keeps its current status
// flags, since the calling convention keeps the first across calls and not
// the second.  It works in the red zone below the stack pointer before it
// switches stacks, so it needs no stack of its own.
#include <setjmp.h>

#define LIBC_SAVE_CONTEXT        \
    "mov %rbx, 0(%rdi)\n\t"      \
    "mov %rbp, 8(%rdi)\n\t"      \
    "mov %r12, 16(%rdi)\n\t"     \
    "mov %r13, 24(%rdi)\n\t"     \
    "mov %r14, 32(%rdi)\n\t"     \
    "mov %r15, 40(%rdi)\n\t"     \
    "lea 8(%rsp), %rdx\n\t"      \
    "mov %rdx, 48(%rdi)\n\t"     \
    "mov (%rsp), %rdx\n\t"       \
    "mov %rdx, 56(%rdi)\n\t"     \
    "stmxcsr 64(%rdi)\n\t"       \
    "fnstcw 68(%rdi)\n\t"        \
    "xor %eax, %eax\n\t"         \
    "ret\n"

#define LIBC_RESTORE_CONTEXT              \
    "mov %esi, %eax\n\t"                  \
    "test %eax, %eax\n\t"                 \
    "jnz 1f\n\t"                          \
    "mov $1, %eax\n"                      \
    "1:\n\t"                              \
    "stmxcsr -8(%rsp)\n\t"                \
    "mov -8(%rsp), %ecx\n\t"              \
    "and $0x3f, %ecx\n\t"                 \
    "mov 64(%rdi), %edx\n\t"              \
    "and $0xffffffc0, %edx\n\t"           \
    "or %ecx, %edx\n\t"                   \
    "mov %edx, -8(%rsp)\n\t"              \
    "ldmxcsr -8(%rsp)\n\t"                \
    "fldcw 68(%rdi)\n\t"                  \
    "mov 0(%rdi), %rbx\n\t"               \
    "mov 8(%rdi), %rbp\n\t"               \
    "mov 16(%rdi), %r12\n\t"              \
    "mov 24(%rdi), %r13\n\t"              \
    "mov 32(%rdi), %r14\n\t"              \
    "mov 40(%rdi), %r15\n\t"              \
    "mov 48(%rdi), %rsp\n\t"              \
    "jmp *56(%rdi)\n"

extern "C" {

[[gnu::weak, gnu::naked]] int setjmp(jmp_buf) { asm(LIBC_SAVE_CONTEXT); }

[[gnu::weak, gnu::naked]] int _setjmp(jmp_buf) { asm(LIBC_SAVE_CONTEXT); }

// The OS has no signal mask to save; savemask is not looked at.
[[gnu::weak, gnu::naked]] int sigsetjmp(sigjmp_buf, int) { asm(LIBC_SAVE_CONTEXT); }

[[gnu::weak, gnu::naked]] void longjmp(jmp_buf, int) { asm(LIBC_RESTORE_CONTEXT); }

[[gnu::weak, gnu::naked]] void _longjmp(jmp_buf, int) { asm(LIBC_RESTORE_CONTEXT); }

[[gnu::weak, gnu::naked]] void siglongjmp(sigjmp_buf, int) { asm(LIBC_RESTORE_CONTEXT); }

}  // extern "C"
