// Thread attributes.  No thread is ever started with them, but each is
// kept and checked as POSIX gives it.
#include <errno.h>
#include <limits.h>
#include <pthread.h>
#include <sched.h>

namespace {

constexpr size_t DEFAULT_STACK_SIZE = 8 * 1024 * 1024;

}  // namespace

extern "C" {

[[gnu::weak]] int pthread_attr_init(pthread_attr_t *attr)
{
    *attr = {PTHREAD_CREATE_JOINABLE, PTHREAD_INHERIT_SCHED, SCHED_OTHER, 0,
             PTHREAD_SCOPE_SYSTEM, PAGE_SIZE, nullptr, DEFAULT_STACK_SIZE};
    return 0;
}

[[gnu::weak]] int pthread_attr_destroy(pthread_attr_t *) { return 0; }

[[gnu::weak]] int pthread_attr_getdetachstate(const pthread_attr_t *attr, int *state)
{
    *state = attr->__detachstate;
    return 0;
}

[[gnu::weak]] int pthread_attr_setdetachstate(pthread_attr_t *attr, int state)
{
    if (state != PTHREAD_CREATE_JOINABLE && state != PTHREAD_CREATE_DETACHED)
        return EINVAL;
    attr->__detachstate = state;
    return 0;
}

[[gnu::weak]] int pthread_attr_getguardsize(const pthread_attr_t *attr, size_t *size)
{
    *size = attr->__guardsize;
    return 0;
}

[[gnu::weak]] int pthread_attr_setguardsize(pthread_attr_t *attr, size_t size)
{
    attr->__guardsize = size;
    return 0;
}

[[gnu::weak]] int pthread_attr_getinheritsched(const pthread_attr_t *attr, int *inherit)
{
    *inherit = attr->__inheritsched;
    return 0;
}

[[gnu::weak]] int pthread_attr_setinheritsched(pthread_attr_t *attr, int inherit)
{
    if (inherit != PTHREAD_INHERIT_SCHED && inherit != PTHREAD_EXPLICIT_SCHED)
        return EINVAL;
    attr->__inheritsched = inherit;
    return 0;
}

[[gnu::weak]] int pthread_attr_getschedparam(const pthread_attr_t *attr, struct sched_param *param)
{
    param->sched_priority = attr->__schedpriority;
    return 0;
}

[[gnu::weak]] int pthread_attr_setschedparam(pthread_attr_t *attr, const struct sched_param *param)
{
    int policy = attr->__schedpolicy;
    if (param->sched_priority < sched_get_priority_min(policy) ||
        param->sched_priority > sched_get_priority_max(policy))
        return EINVAL;
    attr->__schedpriority = param->sched_priority;
    return 0;
}

[[gnu::weak]] int pthread_attr_getschedpolicy(const pthread_attr_t *attr, int *policy)
{
    *policy = attr->__schedpolicy;
    return 0;
}

[[gnu::weak]] int pthread_attr_setschedpolicy(pthread_attr_t *attr, int policy)
{
    if (policy != SCHED_OTHER && policy != SCHED_FIFO && policy != SCHED_RR)
        return EINVAL;
    attr->__schedpolicy = policy;
    return 0;
}

[[gnu::weak]] int pthread_attr_getscope(const pthread_attr_t *attr, int *scope)
{
    *scope = attr->__scope;
    return 0;
}

// Threads would be scheduled by the system, as on Linux.
[[gnu::weak]] int pthread_attr_setscope(pthread_attr_t *attr, int scope)
{
    if (scope == PTHREAD_SCOPE_PROCESS)
        return ENOTSUP;
    if (scope != PTHREAD_SCOPE_SYSTEM)
        return EINVAL;
    attr->__scope = scope;
    return 0;
}

[[gnu::weak]] int pthread_attr_getstack(const pthread_attr_t *attr, void **addr, size_t *size)
{
    *addr = attr->__stackaddr;
    *size = attr->__stacksize;
    return 0;
}

[[gnu::weak]] int pthread_attr_setstack(pthread_attr_t *attr, void *addr, size_t size)
{
    if (size < PTHREAD_STACK_MIN)
        return EINVAL;
    attr->__stackaddr = addr;
    attr->__stacksize = size;
    return 0;
}

[[gnu::weak]] int pthread_attr_getstacksize(const pthread_attr_t *attr, size_t *size)
{
    *size = attr->__stacksize;
    return 0;
}

[[gnu::weak]] int pthread_attr_setstacksize(pthread_attr_t *attr, size_t size)
{
    if (size < PTHREAD_STACK_MIN)
        return EINVAL;
    attr->__stacksize = size;
    return 0;
}

}  // extern "C"
