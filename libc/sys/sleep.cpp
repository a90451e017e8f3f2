// Sleeping and the alarm clock.  The kernel sleeps in milliseconds.
#include <unistd.h>

#include "libc/sys/syscall.h"

using namespace libc;

static void sleep_ms(unsigned long ms) { sys_raw1(SYS_sleep_ms, sys_arg(ms)); }

extern "C" {

[[gnu::weak]] unsigned sleep(unsigned seconds)
{
    sleep_ms(static_cast<unsigned long>(seconds) * 1000);
    return 0;
}

// A sleep shorter than a millisecond still sleeps one.
[[gnu::weak]] int usleep(useconds_t usec)
{
    unsigned long ms = usec / 1000;
    if (usec > 0 && ms == 0)
        ms = 1;
    sleep_ms(ms);
    return 0;
}

[[gnu::weak]] int pause(void)
{
    for (;;)
        sleep_ms(100);
}

[[gnu::weak]] unsigned alarm(unsigned seconds)
{
    return static_cast<unsigned>(sys_raw1(SYS_alarm, sys_arg(seconds)));
}

}  // extern "C"
