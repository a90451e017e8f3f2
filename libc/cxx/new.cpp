// The global allocation and deallocation functions over the arena.  There
// are no exceptions: where a standard allocation function would throw,
// the throwing forms end the program with one line on descriptor 2 and
// abort's status, and the nothrow forms return null.
#include <stdlib.h>
#include <unistd.h>

#include "libc/cxx/cxx.h"
#include "libc/string/message.h"

namespace libc {

constinit std::new_handler cxx_new_handler = nullptr;

// malloc's blocks are already aligned to 16.
constexpr size_t MALLOC_ALIGNMENT = 16;

// n bytes aligned to align (a power of two, as every std::align_val_t
// value is); while the arena cannot give them, the new-handler, if any, is
// called and the request tried again.  Null once there is no new-handler.
void *cxx_allocate(size_t n, size_t align)
{
    for (;;) {
        void *p = align <= MALLOC_ALIGNMENT ? malloc(n) : aligned_alloc(align, n);
        if (p != nullptr)
            return p;
        std::new_handler handler = cxx_new_handler;
        if (handler == nullptr)
            return nullptr;
        handler();
    }
}

[[noreturn]] void cxx_out_of_memory(size_t n)
{
    char line[80];
    message text = {line, sizeof line, 0};
    message_add(&text, "operator new: out of memory (");
    message_add_unsigned(&text, n);
    message_add(&text, " bytes)\n");
    ssize_t ignored = write(2, line, message_end(&text));
    (void)ignored;
    abort();
}

void *cxx_allocate_or_end(size_t n, size_t align)
{
    void *p = cxx_allocate(n, align);
    if (p == nullptr)
        cxx_out_of_memory(n);
    return p;
}

}  // namespace libc

using libc::cxx_allocate;
using libc::cxx_allocate_or_end;
using libc::MALLOC_ALIGNMENT;

namespace std {
[[gnu::weak]] extern constinit const nothrow_t nothrow{};
}

[[gnu::weak]] std::new_handler std::set_new_handler(std::new_handler handler) noexcept
{
    std::new_handler old = libc::cxx_new_handler;
    libc::cxx_new_handler = handler;
    return old;
}

[[gnu::weak]] std::new_handler std::get_new_handler() noexcept { return libc::cxx_new_handler; }

// ---- allocation ----

[[gnu::weak]] void *operator new(size_t n) { return cxx_allocate_or_end(n, MALLOC_ALIGNMENT); }

[[gnu::weak]] void *operator new[](size_t n) { return operator new(n); }

[[gnu::weak]] void *operator new(size_t n, std::align_val_t align)
{
    return cxx_allocate_or_end(n, static_cast<size_t>(align));
}

[[gnu::weak]] void *operator new[](size_t n, std::align_val_t align) { return operator new(n, align); }

[[gnu::weak]] void *operator new(size_t n, const std::nothrow_t &) noexcept
{
    return cxx_allocate(n, MALLOC_ALIGNMENT);
}

[[gnu::weak]] void *operator new[](size_t n, const std::nothrow_t &) noexcept
{
    return cxx_allocate(n, MALLOC_ALIGNMENT);
}

[[gnu::weak]] void *operator new(size_t n, std::align_val_t align, const std::nothrow_t &) noexcept
{
    return cxx_allocate(n, static_cast<size_t>(align));
}

[[gnu::weak]] void *operator new[](size_t n, std::align_val_t align, const std::nothrow_t &) noexcept
{
    return cxx_allocate(n, static_cast<size_t>(align));
}

// ---- deallocation: every form ends in free ----

[[gnu::weak]] void operator delete(void *p) noexcept { free(p); }

[[gnu::weak]] void operator delete[](void *p) noexcept { operator delete(p); }

[[gnu::weak]] void operator delete(void *p, size_t) noexcept { operator delete(p); }

[[gnu::weak]] void operator delete[](void *p, size_t) noexcept { operator delete[](p); }

[[gnu::weak]] void operator delete(void *p, std::align_val_t) noexcept { free(p); }

[[gnu::weak]] void operator delete[](void *p, std::align_val_t align) noexcept
{
    operator delete(p, align);
}

[[gnu::weak]] void operator delete(void *p, size_t, std::align_val_t align) noexcept
{
    operator delete(p, align);
}

[[gnu::weak]] void operator delete[](void *p, size_t, std::align_val_t align) noexcept
{
    operator delete[](p, align);
}

[[gnu::weak]] void operator delete(void *p, const std::nothrow_t &) noexcept { operator delete(p); }

[[gnu::weak]] void operator delete[](void *p, const std::nothrow_t &) noexcept
{
    operator delete[](p);
}

[[gnu::weak]] void operator delete(void *p, std::align_val_t align, const std::nothrow_t &) noexcept
{
    operator delete(p, align);
}

[[gnu::weak]] void operator delete[](void *p, std::align_val_t align, const std::nothrow_t &) noexcept
{
    operator delete[](p, align);
}
