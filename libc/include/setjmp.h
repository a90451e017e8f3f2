#ifndef _SETJMP_H
#define _SETJMP_H

#include <features.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- non-local jumps ----
 * A jmp_buf holds what the x86-64 calling convention keeps across a call:
 * rbx, rbp, r12 to r15, the stack pointer, the return address, and the
 * control bits of MXCSR and the x87 control word.  The OS has no signals,
 * so sigsetjmp and siglongjmp save and restore no signal mask; they and
 * _setjmp and _longjmp are setjmp and longjmp under other names. */
typedef long jmp_buf[9];

__attribute__((returns_twice)) int setjmp(jmp_buf env);
__attribute__((noreturn)) void longjmp(jmp_buf env, int value);
#if __OSLIBC_POSIX
typedef long sigjmp_buf[9];
__attribute__((returns_twice)) int sigsetjmp(sigjmp_buf env, int savemask);
__attribute__((noreturn)) void siglongjmp(sigjmp_buf env, int value);
#endif
#if __OSLIBC_XOPEN >= 500
__attribute__((returns_twice)) int _setjmp(jmp_buf env);
__attribute__((noreturn)) void _longjmp(jmp_buf env, int value);
#endif

#define setjmp setjmp

#ifdef __cplusplus
}
#endif

#endif
