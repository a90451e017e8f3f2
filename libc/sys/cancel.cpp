// Thread cancellation requests, passed on to the kernel, and the loop that
// runs the functions the kernel hands over.  These calls report errors by
// result and leave errno alone.
#include <errno.h>
#include <pthread.h>
#include <unistd.h>

#include "libc/sys/syscall.h"

namespace libc {

// The kernel is never told the type; it lives here alone.
constinit int cancel_type = PTHREAD_CANCEL_DEFERRED;

}  // namespace libc

using namespace libc;

extern "C" {

[[gnu::weak]] int pthread_cancel(pthread_t thread) { return sys_errnum(sys_raw1(SYS_cancel, sys_arg(thread))); }

[[gnu::weak]] void pthread_testcancel(void) { sys_raw0(SYS_testcancel); }

[[gnu::weak]] int pthread_setcancelstate(int state, int *old)
{
    if (static_cast<unsigned>(state) > 1)
        return EINVAL;
    return sys_errnum(sys_raw2(SYS_setcancelstate, sys_arg(state), sys_arg(old)));
}

[[gnu::weak]] int pthread_setcanceltype(int type, int *old)
{
    if (static_cast<unsigned>(type) > 1)
        return EINVAL;
    if (old != nullptr)
        *old = cancel_type;
    cancel_type = type;
    return 0;
}

[[gnu::weak]] long run_queued_calls(void)
{
    for (;;) {
        void (*function)(void *) = nullptr;
        void *argument = nullptr;
        long result = sys_raw3(SYS_next_call, 1, sys_arg(&function), sys_arg(&argument));
        if (result < 0)
            return result;
        if (function != nullptr)
            function(argument);
    }
}

}  // extern "C"
