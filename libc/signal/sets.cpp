// Signal sets: one bit for each of the signals 1 to 64.
#include <errno.h>
#include <signal.h>

#include "libc/sys/syscall.h"

namespace libc {
namespace {

constexpr int HIGHEST_SIGNAL = NSIG - 1;

bool valid_signal(int sig) { return sig >= 1 && sig <= HIGHEST_SIGNAL; }

unsigned long bit_of(int sig) { return 1UL << (sig - 1); }

}  // namespace
}  // namespace libc

using namespace libc;

extern "C" {

[[gnu::weak]] int sigemptyset(sigset_t *set)
{
    set->__bits[0] = 0;
    return 0;
}

[[gnu::weak]] int sigfillset(sigset_t *set)
{
    set->__bits[0] = ~0UL;
    return 0;
}

[[gnu::weak]] int sigaddset(sigset_t *set, int sig)
{
    if (!valid_signal(sig))
        return sys_fail(EINVAL);
    set->__bits[0] |= bit_of(sig);
    return 0;
}

[[gnu::weak]] int sigdelset(sigset_t *set, int sig)
{
    if (!valid_signal(sig))
        return sys_fail(EINVAL);
    set->__bits[0] &= ~bit_of(sig);
    return 0;
}

[[gnu::weak]] int sigismember(const sigset_t *set, int sig)
{
    if (!valid_signal(sig))
        return sys_fail(EINVAL);
    return (set->__bits[0] & bit_of(sig)) != 0 ? 1 : 0;
}

}  // extern "C"
