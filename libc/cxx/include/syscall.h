// Read only by the compiler's C++ headers, which are configured for Linux:
// their waiting on atomics (std::atomic<T>::wait) is Linux's futex call,
// which the OS does not have.  The declarations let the headers compile;
// a program that waits on an atomic fails to link, on syscall.
#ifndef LIBC_CXX_INCLUDE_SYSCALL_H
#define LIBC_CXX_INCLUDE_SYSCALL_H

#define SYS_futex 202

extern "C" long syscall(long number, ...);

#endif
