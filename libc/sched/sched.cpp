// Scheduling of the one thread: SCHED_OTHER at priority 0, unchangeable.
#include <errno.h>
#include <sched.h>
#include <unistd.h>

#include "libc/sys/syscall.h"

using namespace libc;

namespace {

bool is_self(pid_t pid) { return pid == 0 || pid == getpid(); }

}  // namespace

extern "C" {

// A zero-length sleep lets the OS run another process.
[[gnu::weak]] int sched_yield(void)
{
    sys_raw1(SYS_sleep_ms, 0);
    return 0;
}

[[gnu::weak]] int sched_get_priority_max(int policy)
{
    switch (policy) {
    case SCHED_OTHER: case SCHED_BATCH: case SCHED_IDLE: return 0;
    case SCHED_FIFO: case SCHED_RR: return 99;
    }
    return sys_fail(EINVAL);
}

[[gnu::weak]] int sched_get_priority_min(int policy)
{
    switch (policy) {
    case SCHED_OTHER: case SCHED_BATCH: case SCHED_IDLE: return 0;
    case SCHED_FIFO: case SCHED_RR: return 1;
    }
    return sys_fail(EINVAL);
}

[[gnu::weak]] int sched_getparam(pid_t pid, struct sched_param *param)
{
    if (pid < 0 || param == nullptr)
        return sys_fail(EINVAL);
    if (!is_self(pid))
        return sys_fail(ENOSYS);
    param->sched_priority = 0;
    return 0;
}

[[gnu::weak]] int sched_getscheduler(pid_t pid)
{
    if (pid < 0)
        return sys_fail(EINVAL);
    return is_self(pid) ? SCHED_OTHER : sys_fail(ENOSYS);
}

[[gnu::weak]] int sched_setscheduler(pid_t pid, int policy, const struct sched_param *param)
{
    if (pid < 0 || param == nullptr || sched_get_priority_max(policy) < 0)
        return sys_fail(EINVAL);
    if (param->sched_priority < sched_get_priority_min(policy) ||
        param->sched_priority > sched_get_priority_max(policy))
        return sys_fail(EINVAL);
    if (is_self(pid) && policy == SCHED_OTHER)
        return 0;
    return sys_fail(ENOSYS);
}

[[gnu::weak]] int sched_setparam(pid_t pid, const struct sched_param *param)
{
    if (pid < 0 || param == nullptr)
        return sys_fail(EINVAL);
    if (is_self(pid) && param->sched_priority == 0)
        return 0;
    return sys_fail(is_self(pid) ? EINVAL : ENOSYS);
}

[[gnu::weak]] int sched_rr_get_interval(pid_t pid, struct timespec *)
{
    if (pid < 0)
        return sys_fail(EINVAL);
    return sys_fail(ENOSYS);
}

[[gnu::weak]] int __oslibc_cpu_count(size_t size, const cpu_set_t *set)
{
    int count = 0;
    for (size_t i = 0; i < size / sizeof(unsigned long); ++i)
        count += __builtin_popcountl(set->__bits[i]);
    return count;
}

[[gnu::weak]] int sched_getaffinity(pid_t pid, size_t size, cpu_set_t *set)
{
    if (pid < 0 || size < sizeof(unsigned long) || size % sizeof(unsigned long) != 0)
        return sys_fail(EINVAL);
    if (!is_self(pid))
        return sys_fail(ENOSYS);
    for (size_t i = 0; i < size / sizeof(unsigned long); ++i)
        set->__bits[i] = 0;
    set->__bits[0] = 1;
    return 0;
}

// Any set holding processor 0 leaves the process where it is.
[[gnu::weak]] int sched_setaffinity(pid_t pid, size_t size, const cpu_set_t *set)
{
    if (pid < 0 || size < sizeof(unsigned long))
        return sys_fail(EINVAL);
    if (!is_self(pid))
        return sys_fail(ENOSYS);
    return (set->__bits[0] & 1) != 0 ? 0 : sys_fail(EINVAL);
}

[[gnu::weak]] int sched_getcpu(void) { return 0; }

}  // extern "C"
