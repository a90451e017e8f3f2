// The C++ run-time support: the allocation and deallocation functions, the
// new-handler and the entry points the compiler's generated code calls.
// A program includes the compiler's own <new>; these declarations are the
// same ones, written here because the library is built without any C++
// library header.  A program that includes <new> and calls any of them
// fails to link if a name or a parameter type differs.
#ifndef LIBC_CXX_CXX_H
#define LIBC_CXX_CXX_H

#include <stddef.h>

namespace std {

enum class align_val_t : size_t {};

struct nothrow_t {
    explicit nothrow_t() = default;
};
extern const nothrow_t nothrow;

using new_handler = void (*)();
new_handler set_new_handler(new_handler handler) noexcept;
new_handler get_new_handler() noexcept;

}  // namespace std

// The forms without std::nothrow_t are declared by the language itself.
void *operator new(size_t n, const std::nothrow_t &) noexcept;
void *operator new[](size_t n, const std::nothrow_t &) noexcept;
void *operator new(size_t n, std::align_val_t align, const std::nothrow_t &) noexcept;
void *operator new[](size_t n, std::align_val_t align, const std::nothrow_t &) noexcept;
void operator delete(void *p, const std::nothrow_t &) noexcept;
void operator delete[](void *p, const std::nothrow_t &) noexcept;
void operator delete(void *p, std::align_val_t align, const std::nothrow_t &) noexcept;
void operator delete[](void *p, std::align_val_t align, const std::nothrow_t &) noexcept;

extern "C" {

// A virtual call that reached a pure or a deleted function.
[[noreturn]] void __cxa_pure_virtual(void);
[[noreturn]] void __cxa_deleted_virtual(void);

// Registers destroy(object) to run at exit, among the atexit handlers in
// the reverse order of registration; 0 on success, -1 when the table is
// full.  dso is the registering module's handle, unused in a static
// program.
int __cxa_atexit(void (*destroy)(void *), void *object, void *dso);

// The handle the compiler passes to __cxa_atexit.
extern void *__dso_handle;

}  // extern "C"

#endif
