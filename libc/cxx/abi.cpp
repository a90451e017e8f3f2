// The entry points the compiler's code for classes and statics calls:
// pure and deleted virtual functions, and the destruction of function-local
// statics at exit.
#include <stdlib.h>
#include <unistd.h>

#include "libc/cxx/cxx.h"
#include "libc/start/atexit_slots.h"

namespace libc {

[[noreturn]] static void end_with_line(const char *line, size_t length)
{
    ssize_t ignored = write(2, line, length);
    (void)ignored;
    abort();
}

struct cxx_exit_entry {
    void (*destroy)(void *);
    void *object;
};

// Each entry takes one of atexit's slots, so there are no more of them.
constinit cxx_exit_entry cxx_exit_entries[ATEXIT_SLOTS] = {};
constinit int cxx_exit_count = 0;

// Registered with atexit once for every entry.  exit runs its handlers last
// registered first, so the n-th run of this handler from the top of the
// table meets the n-th newest entry: the entries run in the reverse order
// of registration, each at its place among the other atexit handlers.
static void destroy_newest_static()
{
    if (cxx_exit_count == 0)
        return;
    cxx_exit_entry entry = cxx_exit_entries[--cxx_exit_count];
    if (entry.destroy != nullptr)
        entry.destroy(entry.object);
}

}  // namespace libc

using namespace libc;

extern "C" {

[[gnu::weak]] constinit void *__dso_handle = nullptr;

[[gnu::weak]] void __cxa_pure_virtual(void)
{
    static constexpr char line[] = "pure virtual function called\n";
    end_with_line(line, sizeof line - 1);
}

[[gnu::weak]] void __cxa_deleted_virtual(void)
{
    static constexpr char line[] = "deleted virtual function called\n";
    end_with_line(line, sizeof line - 1);
}

[[gnu::weak]] int __cxa_atexit(void (*destroy)(void *), void *object, void *)
{
    if (cxx_exit_count >= ATEXIT_SLOTS || atexit(destroy_newest_static) != 0)
        return -1;
    cxx_exit_entries[cxx_exit_count++] = {destroy, object};
    return 0;
}

}  // extern "C"
