// Program entry: the kernel's initial stack holds argc, the argv pointers,
// a null, the envp pointers and a null.  Nothing else is prepared before
// main: every piece of library state is constant-initialised in the image.
#include <stdlib.h>
#include <unistd.h>

#include "libc/start/program_name.h"

[[gnu::weak]] constinit char **environ = nullptr;

// With argc 0, argv[0] is the vector's null, so the name is null too.
constinit const char *libc::program_path = nullptr;

extern "C" int main(int argc, char **argv, char **envp);

extern "C" __attribute__((naked, noreturn, section(".text.start"))) void _start()
{
    asm volatile(
        ".cfi_undefined rip\n\t"         // so do a debugger's backtraces
        "xor %ebp, %ebp\n\t"              // stack walks end here
        "mov (%rsp), %rdi\n\t"            // argc, the full 64-bit word
        "lea 8(%rsp), %rsi\n\t"           // argv
        "lea 16(%rsp,%rdi,8), %rdx\n\t"   // envp: one word past argv's null
        "mov %rdx, environ(%rip)\n\t"
        "mov (%rsi), %rax\n\t"            // argv[0], kept for getprogname
        "mov %rax, _ZN4libc12program_pathE(%rip)\n\t"
        "and $-16, %rsp\n\t"
        "call main\n\t"                   // argc passed as its low 32 bits
        "mov %eax, %edi\n\t"
        "call exit\n\t"
        "1: hlt\n\t"
        "jmp 1b\n");
}
