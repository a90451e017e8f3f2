// Resource limits, usage and priorities: what the library itself knows.
#include <errno.h>
#include <sys/resource.h>
#include <unistd.h>

#include "libc/mem/heap.h"
#include "libc/sys/syscall.h"

using namespace libc;

namespace {

// The limit of resource, or false for a resource that does not exist.
bool known_limit(int resource, rlim_t *value)
{
    switch (resource) {
    case RLIMIT_NOFILE: *value = static_cast<rlim_t>(sysconf(_SC_OPEN_MAX)); return true;
    case RLIMIT_DATA: *value = heap_size(); return true;
    }
    *value = RLIM_INFINITY;
    return resource >= 0 && resource < RLIMIT_NLIMITS;
}

bool is_self(int which, id_t who) { return which == PRIO_PROCESS && (who == 0 || who == static_cast<id_t>(getpid())); }

}  // namespace

extern "C" {

[[gnu::weak]] int getrlimit(int resource, struct rlimit *limit)
{
    rlim_t value;
    if (!known_limit(resource, &value))
        return sys_fail(EINVAL);
    limit->rlim_cur = value;
    limit->rlim_max = value;
    return 0;
}

[[gnu::weak]] int setrlimit(int resource, const struct rlimit *limit)
{
    rlim_t value;
    if (!known_limit(resource, &value) || limit->rlim_cur > limit->rlim_max)
        return sys_fail(EINVAL);
    if (limit->rlim_max > value)
        return sys_fail(EPERM);
    if (limit->rlim_cur == value && limit->rlim_max == value)
        return 0;
    return sys_fail(ENOSYS);
}

[[gnu::weak]] int getrusage(int who, struct rusage *)
{
    if (who != RUSAGE_SELF && who != RUSAGE_CHILDREN && who != RUSAGE_THREAD)
        return sys_fail(EINVAL);
    return sys_fail(ENOSYS);
}

// nice() cannot change it, so the caller's priority is always 0.
[[gnu::weak]] int getpriority(int which, id_t who)
{
    if (which != PRIO_PROCESS && which != PRIO_PGRP && which != PRIO_USER)
        return sys_fail(EINVAL);
    return is_self(which, who) ? 0 : sys_fail(ENOSYS);
}

[[gnu::weak]] int setpriority(int which, id_t who, int priority)
{
    if (which != PRIO_PROCESS && which != PRIO_PGRP && which != PRIO_USER)
        return sys_fail(EINVAL);
    return is_self(which, who) && priority == 0 ? 0 : sys_fail(ENOSYS);
}

}  // extern "C"
