// Process termination: the atexit and at_quick_exit tables and the
// functions that end the process through SYS_exit.  Only exit flushes the
// streams, after its handlers.
#include <stdlib.h>
#include <unistd.h>

#include "libc/start/atexit_slots.h"
#include "libc/sys/syscall.h"

namespace libc {

using exit_handler = void (*)(void);

constexpr int QUICK_EXIT_SLOTS = 32;

// Defined with the streams.  The reference is weak so that exit alone does
// not bring them into a program: one that never links them has no stream
// to flush, and the address is null.
[[gnu::weak]] int stream_flush_all();

constinit exit_handler atexit_handlers[ATEXIT_SLOTS] = {};
constinit int atexit_count = 0;
constinit exit_handler quick_exit_handlers[QUICK_EXIT_SLOTS] = {};
constinit int quick_exit_count = 0;

[[noreturn]] static void halt_forever()
{
    for (;;)
        asm volatile("hlt");
}

[[noreturn]] static void end_process(int status)
{
    sys_raw1(SYS_exit, sys_arg(status));
    halt_forever();
}

// Runs the table's handlers last registered first.  Each handler is taken
// off the table before it runs and the count is read afresh afterwards, so
// a handler may register another (it runs next) or call exit itself (the
// walk goes on from where it stands, and the outer one never resumes).
static void run_handlers(exit_handler *table, int &count)
{
    for (;;) {
        int n = count;
        if (n <= 0)
            break;
        int i = n - 1;
        while (i >= 0 && table[i] == nullptr)
            --i;
        if (i < 0) {
            count = 0;
            break;
        }
        count = i;
        table[i]();
    }
}

static int register_handler(exit_handler *table, int &count, int slots, exit_handler handler)
{
    if (count >= slots)
        return -1;
    table[count] = handler;
    ++count;
    return 0;
}

}  // namespace libc

using namespace libc;

extern "C" {

[[gnu::weak]] void exit(int status)
{
    run_handlers(atexit_handlers, atexit_count);
    if (stream_flush_all != nullptr)
        stream_flush_all();
    end_process(status);
}

[[gnu::weak]] int atexit(void (*handler)(void))
{
    return register_handler(atexit_handlers, atexit_count, ATEXIT_SLOTS, handler);
}

[[gnu::weak]] void quick_exit(int status)
{
    run_handlers(quick_exit_handlers, quick_exit_count);
    end_process(status);
}

[[gnu::weak]] int at_quick_exit(void (*handler)(void))
{
    if (handler == nullptr)
        return -1;
    return register_handler(quick_exit_handlers, quick_exit_count, QUICK_EXIT_SLOTS, handler);
}

[[gnu::weak]] void _Exit(int status) { end_process(status); }

[[gnu::weak]] void _exit(int status) { end_process(status); }

[[gnu::weak]] void abort(void) { end_process(134); }

}  // extern "C"
