// The system-call gate: the OS's call numbers, the raw gates that trap with
// `int 0x80`, and the wrappers that apply the error convention.
#ifndef LIBC_SYS_SYSCALL_H
#define LIBC_SYS_SYSCALL_H

namespace libc {

// The OS's own call numbers (not another kernel's).
enum : long {
    SYS_exit = 0,
    SYS_write = 1,
    SYS_read = 2,
    SYS_sleep_ms = 3,
    SYS_getpid = 4,
    SYS_open = 10,
    SYS_close = 11,
    SYS_lseek = 12,
    SYS_stat = 13,
    SYS_fstat = 14,
    SYS_dup = 15,
    SYS_dup2 = 16,
    SYS_fork = 30,
    SYS_execve = 31,
    SYS_getppid = 34,
    SYS_pipe = 60,
    SYS_chmod = 61,
    SYS_unlink = 62,
    SYS_access = 66,
    SYS_tcgetattr = 80,
    SYS_getuid = 90,
    SYS_geteuid = 91,
    SYS_getgid = 92,
    SYS_getegid = 93,
    SYS_setuid = 94,
    SYS_setgid = 95,
    SYS_fcntl = 105,
    SYS_umask = 106,
    SYS_mkfifo = 108,
    SYS_mkdir = 109,
    SYS_sync = 115,
    SYS_fsync = 116,
    SYS_alarm = 134,
    SYS_dup3 = 206,
    SYS_pipe2 = 207,
    SYS_getrandom = 219,
    SYS_cancel = 283,
    SYS_testcancel = 284,
    SYS_setcancelstate = 285,
    SYS_next_call = 287,
    SYS_renameat = 308,
    SYS_fdatasync = 318,
    SYS_fchmod = 319,
    SYS_chown = 323,
    SYS_fchown = 324,
    SYS_lchown = 325,
};

// Raw gates: the number in rax, arguments in rdi, rsi, rdx, r10, r8, r9;
// the kernel's result comes back unchanged.
long sys_raw0(long nr);
long sys_raw1(long nr, long a1);
long sys_raw2(long nr, long a1, long a2);
long sys_raw3(long nr, long a1, long a2, long a3);
long sys_raw4(long nr, long a1, long a2, long a3, long a4);
long sys_raw5(long nr, long a1, long a2, long a3, long a4, long a5);
long sys_raw6(long nr, long a1, long a2, long a3, long a4, long a5, long a6);

// Results from -4095 to -1 become -1 with errno set to the negation.
long sys_result(long raw);

long sys_call0(long nr);
long sys_call1(long nr, long a1);
long sys_call2(long nr, long a1, long a2);
long sys_call3(long nr, long a1, long a2, long a3);
long sys_call4(long nr, long a1, long a2, long a3, long a4);
long sys_call5(long nr, long a1, long a2, long a3, long a4, long a5);
long sys_call6(long nr, long a1, long a2, long a3, long a4, long a5, long a6);

// For calls that return an error number: 0 for success, the kernel's
// error number, or EINVAL for any other negative result.  errno untouched.
int sys_errnum(long raw);

// -1 with errno set to error: how a call fails that never reaches the
// kernel, because the OS lacks it or an argument is refused beforehand.
int sys_fail(int error);

// Argument widening: int arguments sign-extend, unsigned ones zero-extend.
inline long sys_arg(int v) { return v; }
inline long sys_arg(unsigned v) { return static_cast<long>(static_cast<unsigned long>(v)); }
inline long sys_arg(long v) { return v; }
inline long sys_arg(unsigned long v) { return static_cast<long>(v); }
inline long sys_arg(const void *p) { return reinterpret_cast<long>(p); }

}  // namespace libc

#endif
