// The entry of applications built by the compiler wrappers: it stops a
// program started directly on Linux before any of its code runs, where
// the OS's call numbers would mean other calls to Linux's 32-bit
// `int 0x80` entry (the OS's read is Linux's fork, its open Linux's
// unlink).  Probes and test programs start at _start itself; this entry is
// linked only when asked for (-e __oslibc_linux_guard).
//
// Its one call is 4 with -1 in rbx and rdi and 0 in rcx and rdx, which is
//   on the OS and under hostkernel: getpid, which cannot fail and gives a
//     process id (never -9); the entry then jumps to _start with the stack
//     as the kernel left it;
//   on Linux, through the 32-bit entry: write(-1, 0, 0), which can only
//     fail with EBADF (-9), descriptor -1 being no descriptor.
// On Linux it then writes one line on descriptor 2 and exits with 126
// through the same entry (write 4, exit 1).  Neither can misfire on the
// OS, should a kernel fault ever make the check answer -9 there: the OS
// reads its arguments from rdi, rsi and rdx, so call 4 is getpid, which
// writes nothing, and call 1 is write(-1, 0, 0), which fails with EBADF.
// The exit then returns, which on Linux it never does, and the entry goes
// on to _start as if the check had said "OS".  A Linux without 32-bit
// emulation ends the program at the first `int 0x80` with SIGSEGV, before
// anything is done.
namespace libc {

constexpr long LINUX_I386_WRITE = 4;
constexpr long LINUX_I386_EXIT = 1;
constexpr long LINUX_EXIT_STATUS = 126;
constexpr int GUARD_NAME_MAX = 200;

// Linux's 32-bit calls take 32-bit pointers: the line is gathered in the
// image's static storage, which lies below 4 GiB, not on the stack.
constinit char linux_guard_line[GUARD_NAME_MAX + 64] = {};

static long linux_i386_call(long number, long a1, long a2, long a3)
{
    long result;
    asm volatile("int $0x80"
                 : "=a"(result)
                 : "a"(number), "b"(a1), "c"(a2), "d"(a3), "D"(-1L), "S"(0L)
                 : "memory");
    return result;
}

static int guard_append(int used, const char *text)
{
    for (; *text != '\0'; ++text)
        linux_guard_line[used++] = *text;
    return used;
}

// The line names the program by argv[0], with control bytes shown as '?'
// so that it stays one line, and cut at GUARD_NAME_MAX bytes.
// Returns only on the OS (see above).
extern "C" [[gnu::used, gnu::weak]] void __oslibc_linux_guard_refuse(long *initial_stack)
{
    int used = 0;
    const char *name = initial_stack[0] > 0 ? reinterpret_cast<const char *>(initial_stack[1]) : nullptr;
    if (name != nullptr && name[0] != '\0') {
        for (; *name != '\0' && used < GUARD_NAME_MAX; ++name) {
            unsigned char c = static_cast<unsigned char>(*name);
            linux_guard_line[used++] = c < 0x20 || c == 0x7f ? '?' : static_cast<char>(c);
        }
        used = guard_append(used, ": ");
    }
    used = guard_append(used, "a program for the OS: run it with hostkernel\n");
    linux_i386_call(LINUX_I386_WRITE, 2, reinterpret_cast<long>(linux_guard_line), used);
    linux_i386_call(LINUX_I386_EXIT, LINUX_EXIT_STATUS, 0, 0);
}

}  // namespace libc

extern "C" __attribute__((naked, noreturn, weak, section(".text.start"))) void __oslibc_linux_guard()
{
    asm volatile(
        ".cfi_undefined rip\n\t"
        "mov $4, %eax\n\t"           // the OS's getpid; Linux's 32-bit write
        "mov $-1, %rbx\n\t"          // Linux: descriptor -1
        "mov $-1, %rdi\n\t"
        "xor %ecx, %ecx\n\t"
        "xor %edx, %edx\n\t"
        "int $0x80\n\t"
        "cmp $-9, %rax\n\t"          // EBADF: Linux refused descriptor -1
        "jne _start\n\t"             // a process id: the OS or hostkernel
        "mov %rsp, %rdi\n\t"
        "mov %rsp, %r12\n\t"        // callee-saved: the kernel's stack for _start
        "and $-16, %rsp\n\t"
        "call __oslibc_linux_guard_refuse\n\t"
        "mov %r12, %rsp\n\t"        // the exit returned: this is the OS
        "jmp _start\n");
}
