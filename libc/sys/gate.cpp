// The only `int 0x80` instructions of the library.  Each gate moves the
// call number and its arguments from the C calling convention into the
// trap registers; the kernel keeps rbx, rbp, rsp and r12-r15, every other
// register is caller-saved already, so the gates save nothing.
#include "libc/sys/syscall.h"

#include <errno.h>

[[gnu::weak]] constinit int errno = 0;

namespace libc {

// Naked bodies: the arguments are still in the registers of the C calling
// convention when the first instruction runs.
__attribute__((naked, noinline)) long sys_raw0(long)
{
    asm volatile("mov %rdi, %rax\n\t"
                 "int $0x80\n\t"
                 "ret\n");
}

__attribute__((naked, noinline)) long sys_raw1(long, long)
{
    asm volatile("mov %rdi, %rax\n\t"
                 "mov %rsi, %rdi\n\t"
                 "int $0x80\n\t"
                 "ret\n");
}

__attribute__((naked, noinline)) long sys_raw2(long, long, long)
{
    asm volatile("mov %rdi, %rax\n\t"
                 "mov %rsi, %rdi\n\t"
                 "mov %rdx, %rsi\n\t"
                 "int $0x80\n\t"
                 "ret\n");
}

__attribute__((naked, noinline)) long sys_raw3(long, long, long, long)
{
    asm volatile("mov %rdi, %rax\n\t"
                 "mov %rsi, %rdi\n\t"
                 "mov %rdx, %rsi\n\t"
                 "mov %rcx, %rdx\n\t"
                 "int $0x80\n\t"
                 "ret\n");
}

__attribute__((naked, noinline)) long sys_raw4(long, long, long, long, long)
{
    asm volatile("mov %rdi, %rax\n\t"
                 "mov %rsi, %rdi\n\t"
                 "mov %rdx, %rsi\n\t"
                 "mov %rcx, %rdx\n\t"
                 "mov %r8, %r10\n\t"
                 "int $0x80\n\t"
                 "ret\n");
}

__attribute__((naked, noinline)) long sys_raw5(long, long, long, long, long, long)
{
    asm volatile("mov %rdi, %rax\n\t"
                 "mov %rsi, %rdi\n\t"
                 "mov %rdx, %rsi\n\t"
                 "mov %rcx, %rdx\n\t"
                 "mov %r8, %r10\n\t"
                 "mov %r9, %r8\n\t"
                 "int $0x80\n\t"
                 "ret\n");
}

// The sixth argument arrives on the stack, just above the return address.
__attribute__((naked, noinline)) long sys_raw6(long, long, long, long, long, long, long)
{
    asm volatile("mov %rdi, %rax\n\t"
                 "mov %rsi, %rdi\n\t"
                 "mov %rdx, %rsi\n\t"
                 "mov %rcx, %rdx\n\t"
                 "mov %r8, %r10\n\t"
                 "mov %r9, %r8\n\t"
                 "mov 8(%rsp), %r9\n\t"
                 "int $0x80\n\t"
                 "ret\n");
}

long sys_result(long raw)
{
    if (static_cast<unsigned long>(raw) > 0xFFFFFFFFFFFFF000UL) {
        errno = static_cast<int>(-raw);
        return -1;
    }
    return raw;
}

int sys_errnum(long raw)
{
    if (raw >= 0)
        return 0;
    if (raw >= -4095)
        return static_cast<int>(-raw);
    return EINVAL;
}

int sys_fail(int error)
{
    errno = error;
    return -1;
}

long sys_call0(long nr) { return sys_result(sys_raw0(nr)); }
long sys_call1(long nr, long a1) { return sys_result(sys_raw1(nr, a1)); }
long sys_call2(long nr, long a1, long a2) { return sys_result(sys_raw2(nr, a1, a2)); }
long sys_call3(long nr, long a1, long a2, long a3)
{
    return sys_result(sys_raw3(nr, a1, a2, a3));
}
long sys_call4(long nr, long a1, long a2, long a3, long a4)
{
    return sys_result(sys_raw4(nr, a1, a2, a3, a4));
}
long sys_call5(long nr, long a1, long a2, long a3, long a4, long a5)
{
    return sys_result(sys_raw5(nr, a1, a2, a3, a4, a5));
}
long sys_call6(long nr, long a1, long a2, long a3, long a4, long a5, long a6)
{
    return sys_result(sys_raw6(nr, a1, a2, a3, a4, a5, a6));
}

}  // namespace libc
