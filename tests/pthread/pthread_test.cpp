// Threads in a process with one: what works, and what fails instead of
// waiting forever.
#include <errno.h>
#include <limits.h>
#include <pthread.h>
#include <sched.h>
#include <semaphore.h>
#include <unistd.h>

#include "libc/sys/syscall.h"
#include "tests/harness/harness.h"

namespace {

void *never_run(void *) { return nullptr; }

constinit int once_runs = 0;
constinit pthread_once_t nested_once = PTHREAD_ONCE_INIT;
constinit int nested_result = -1;

void count_once() { ++once_runs; }
void call_once_again() { nested_result = pthread_once(&nested_once, call_once_again); }

const timespec some_deadline = {1, 0};

}  // namespace

TEST(create_fails_with_eagain_and_self_is_the_process)
{
    pthread_t t = 77;
    CHECK_EQ(pthread_create(&t, nullptr, never_run, nullptr), EAGAIN);
    CHECK_EQ(t, 77u);
    CHECK_EQ(pthread_self(), static_cast<pthread_t>(getpid()));
    CHECK(pthread_equal(pthread_self(), pthread_self()));
    CHECK(!pthread_equal(pthread_self(), pthread_self() + 1));
    void *value;
    CHECK_EQ(pthread_join(pthread_self(), &value), EDEADLK);
    CHECK_EQ(pthread_join(pthread_self() + 1, &value), ESRCH);
    CHECK_EQ(pthread_detach(pthread_self() + 1), ESRCH);
    CHECK_EQ(pthread_detach(pthread_self()), 0);
}

TEST(mutex_types_relock_as_posix_gives_for_the_owner)
{
    struct row {
        int type;
        int relock;
        int trylock;
    } rows[] = {
        {PTHREAD_MUTEX_NORMAL, EDEADLK, EBUSY},
        {PTHREAD_MUTEX_ERRORCHECK, EDEADLK, EBUSY},
        {PTHREAD_MUTEX_RECURSIVE, 0, 0},
    };
    for (const row &r : rows) {
        th::set_case(r.type);
        pthread_mutexattr_t attr;
        CHECK_EQ(pthread_mutexattr_init(&attr), 0);
        CHECK_EQ(pthread_mutexattr_settype(&attr, r.type), 0);
        int type = -1;
        CHECK_EQ(pthread_mutexattr_gettype(&attr, &type), 0);
        CHECK_EQ(type, r.type);
        pthread_mutex_t m;
        CHECK_EQ(pthread_mutex_init(&m, &attr), 0);
        CHECK_EQ(pthread_mutex_unlock(&m), EPERM);
        CHECK_EQ(pthread_mutex_lock(&m), 0);
        CHECK_EQ(pthread_mutex_lock(&m), r.relock);
        CHECK_EQ(pthread_mutex_trylock(&m), r.trylock);
        CHECK_EQ(pthread_mutex_destroy(&m), EBUSY);
        int holds = r.type == PTHREAD_MUTEX_RECURSIVE ? 3 : 1;
        for (int i = 0; i < holds; ++i)
            CHECK_EQ(pthread_mutex_unlock(&m), 0);
        CHECK_EQ(pthread_mutex_unlock(&m), EPERM);
        CHECK_EQ(pthread_mutex_trylock(&m), 0);
        CHECK_EQ(pthread_mutex_unlock(&m), 0);
        CHECK_EQ(pthread_mutex_destroy(&m), 0);
    }
}

TEST(static_mutex_and_attribute_checks)
{
    pthread_mutex_t m = PTHREAD_MUTEX_INITIALIZER;
    CHECK_EQ(pthread_mutex_lock(&m), 0);
    CHECK_EQ(pthread_mutex_lock(&m), EDEADLK);
    CHECK_EQ(pthread_mutex_unlock(&m), 0);
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    CHECK_EQ(pthread_mutexattr_settype(&attr, 7), EINVAL);
    CHECK_EQ(pthread_mutexattr_setrobust(&attr, 2), EINVAL);
    CHECK_EQ(pthread_mutexattr_setrobust(&attr, PTHREAD_MUTEX_ROBUST), 0);
    CHECK_EQ(pthread_mutexattr_setpshared(&attr, 2), EINVAL);
    CHECK_EQ(pthread_mutexattr_setpshared(&attr, PTHREAD_PROCESS_SHARED), 0);
    CHECK_EQ(pthread_mutexattr_setprotocol(&attr, 3), EINVAL);
    CHECK_EQ(pthread_mutexattr_setprotocol(&attr, PTHREAD_PRIO_PROTECT), 0);
    CHECK_EQ(pthread_mutexattr_setprioceiling(&attr, 100), EINVAL);
    CHECK_EQ(pthread_mutexattr_setprioceiling(&attr, 10), 0);
    int v = 0;
    pthread_mutexattr_getrobust(&attr, &v);
    CHECK_EQ(v, PTHREAD_MUTEX_ROBUST);
    pthread_mutex_t robust;
    CHECK_EQ(pthread_mutex_init(&robust, &attr), 0);
    CHECK_EQ(pthread_mutex_getprioceiling(&robust, &v), 0);
    CHECK_EQ(v, 10);
    CHECK_EQ(pthread_mutex_lock(&robust), 0);
    CHECK_EQ(pthread_mutex_lock(&robust), EDEADLK);
    CHECK_EQ(pthread_mutex_consistent(&robust), EINVAL);
    CHECK_EQ(pthread_mutex_unlock(&robust), 0);
}

TEST(timed_waits_end_with_the_clocks_error_when_there_is_no_clock)
{
    timespec now;
    errno = 0;
    bool clock_works = clock_gettime(CLOCK_REALTIME, &now) == 0;
    int no_clock = errno;
    int expected = clock_works ? ETIMEDOUT : no_clock;
    pthread_mutex_t m = PTHREAD_MUTEX_INITIALIZER;
    pthread_cond_t c = PTHREAD_COND_INITIALIZER;
    CHECK_EQ(pthread_mutex_lock(&m), 0);
    errno = 1234;
    CHECK_EQ(pthread_mutex_timedlock(&m, &some_deadline), expected);
    CHECK_EQ(pthread_cond_timedwait(&c, &m, &some_deadline), expected);
    CHECK_EQ(errno, 1234);
    timespec bad = {0, 1000000000};
    CHECK_EQ(pthread_cond_timedwait(&c, &m, &bad), EINVAL);
    CHECK_EQ(pthread_mutex_timedlock(&m, &bad), EINVAL);
    // A lock that can be taken at once takes no notice of the deadline.
    pthread_mutex_t free_mutex = PTHREAD_MUTEX_INITIALIZER;
    CHECK_EQ(pthread_mutex_timedlock(&free_mutex, &bad), 0);
    CHECK_EQ(pthread_mutex_unlock(&m), 0);
}

TEST(condition_wait_fails_with_edeadlk_and_signals_do_nothing)
{
    pthread_condattr_t ca;
    CHECK_EQ(pthread_condattr_init(&ca), 0);
    CHECK_EQ(pthread_condattr_setclock(&ca, CLOCK_MONOTONIC), 0);
    CHECK_EQ(pthread_condattr_setclock(&ca, CLOCK_PROCESS_CPUTIME_ID), EINVAL);
    clockid_t clock = -1;
    pthread_condattr_getclock(&ca, &clock);
    CHECK_EQ(clock, CLOCK_MONOTONIC);
    pthread_cond_t c;
    CHECK_EQ(pthread_cond_init(&c, &ca), 0);
    pthread_mutexattr_t ma;
    pthread_mutexattr_init(&ma);
    pthread_mutexattr_settype(&ma, PTHREAD_MUTEX_ERRORCHECK);
    pthread_mutex_t m;
    pthread_mutex_init(&m, &ma);
    CHECK_EQ(pthread_cond_wait(&c, &m), EPERM);
    CHECK_EQ(pthread_mutex_lock(&m), 0);
    CHECK_EQ(pthread_cond_signal(&c), 0);
    CHECK_EQ(pthread_cond_broadcast(&c), 0);
    CHECK_EQ(pthread_cond_wait(&c, &m), EDEADLK);
    // The mutex is still held after the failed wait.
    CHECK_EQ(pthread_mutex_unlock(&m), 0);
    CHECK_EQ(pthread_cond_destroy(&c), 0);
}

TEST(rwlocks_count_readers_and_exclude_a_writer)
{
    pthread_rwlock_t l = PTHREAD_RWLOCK_INITIALIZER;
    CHECK_EQ(pthread_rwlock_unlock(&l), EPERM);
    CHECK_EQ(pthread_rwlock_rdlock(&l), 0);
    CHECK_EQ(pthread_rwlock_tryrdlock(&l), 0);
    CHECK_EQ(pthread_rwlock_trywrlock(&l), EBUSY);
    CHECK_EQ(pthread_rwlock_wrlock(&l), EDEADLK);
    CHECK_EQ(pthread_rwlock_destroy(&l), EBUSY);
    CHECK_EQ(pthread_rwlock_unlock(&l), 0);
    CHECK_EQ(pthread_rwlock_unlock(&l), 0);
    CHECK_EQ(pthread_rwlock_wrlock(&l), 0);
    CHECK_EQ(pthread_rwlock_rdlock(&l), EDEADLK);
    CHECK_EQ(pthread_rwlock_tryrdlock(&l), EBUSY);
    timespec bad = {0, -1};
    CHECK_EQ(pthread_rwlock_timedrdlock(&l, &bad), EINVAL);
    CHECK_EQ(pthread_rwlock_unlock(&l), 0);
    CHECK_EQ(pthread_rwlock_timedwrlock(&l, &bad), 0);
    CHECK_EQ(pthread_rwlock_unlock(&l), 0);
    CHECK_EQ(pthread_rwlock_destroy(&l), 0);
}

TEST(spin_locks_and_barriers)
{
    pthread_spinlock_t s;
    CHECK_EQ(pthread_spin_init(&s, 5), EINVAL);
    CHECK_EQ(pthread_spin_init(&s, PTHREAD_PROCESS_PRIVATE), 0);
    CHECK_EQ(pthread_spin_lock(&s), 0);
    CHECK_EQ(pthread_spin_trylock(&s), EBUSY);
    CHECK_EQ(pthread_spin_lock(&s), EDEADLK);
    CHECK_EQ(pthread_spin_unlock(&s), 0);
    CHECK_EQ(pthread_spin_unlock(&s), EPERM);
    CHECK_EQ(pthread_spin_trylock(&s), 0);
    CHECK_EQ(pthread_spin_unlock(&s), 0);

    pthread_barrier_t b;
    CHECK_EQ(pthread_barrier_init(&b, nullptr, 0), EINVAL);
    CHECK_EQ(pthread_barrier_init(&b, nullptr, 1), 0);
    CHECK_EQ(pthread_barrier_wait(&b), PTHREAD_BARRIER_SERIAL_THREAD);
    CHECK_EQ(pthread_barrier_wait(&b), PTHREAD_BARRIER_SERIAL_THREAD);
    CHECK_EQ(pthread_barrier_init(&b, nullptr, 2), 0);
    CHECK_EQ(pthread_barrier_wait(&b), EDEADLK);
}

TEST(once_runs_once_and_a_nested_call_does_not_hang)
{
    pthread_once_t once = PTHREAD_ONCE_INIT;
    CHECK_EQ(pthread_once(&once, count_once), 0);
    CHECK_EQ(pthread_once(&once, count_once), 0);
    CHECK_EQ(once_runs, 1);
    CHECK_EQ(pthread_once(&nested_once, call_once_again), 0);
    CHECK_EQ(nested_result, EDEADLK);
}

TEST(keys_hold_one_value_each_until_deleted)
{
    pthread_key_t a, b;
    CHECK_EQ(pthread_key_create(&a, nullptr), 0);
    CHECK_EQ(pthread_key_create(&b, nullptr), 0);
    CHECK_NE(a, b);
    int x = 1, y = 2;
    CHECK(pthread_getspecific(a) == nullptr);
    CHECK_EQ(pthread_setspecific(a, &x), 0);
    CHECK_EQ(pthread_setspecific(b, &y), 0);
    CHECK(pthread_getspecific(a) == &x);
    CHECK(pthread_getspecific(b) == &y);
    CHECK_EQ(pthread_key_delete(a), 0);
    CHECK_EQ(pthread_key_delete(a), EINVAL);
    CHECK_EQ(pthread_setspecific(a, &x), EINVAL);
    CHECK(pthread_getspecific(a) == nullptr);
    // A key made again starts with no value.
    pthread_key_t c;
    CHECK_EQ(pthread_key_create(&c, nullptr), 0);
    CHECK(pthread_getspecific(c) == nullptr);
    pthread_key_delete(b);
    pthread_key_delete(c);
    // The table is PTHREAD_KEYS_MAX keys, then EAGAIN.
    pthread_key_t keys[PTHREAD_KEYS_MAX];
    int made = 0;
    while (made < PTHREAD_KEYS_MAX && pthread_key_create(&keys[made], nullptr) == 0)
        ++made;
    CHECK_EQ(made, PTHREAD_KEYS_MAX);
    pthread_key_t extra;
    CHECK_EQ(pthread_key_create(&extra, nullptr), EAGAIN);
    for (int i = 0; i < made; ++i)
        pthread_key_delete(keys[i]);
}

TEST(attributes_keep_what_is_set_and_refuse_bad_values)
{
    pthread_attr_t a;
    CHECK_EQ(pthread_attr_init(&a), 0);
    int v = -1;
    pthread_attr_getdetachstate(&a, &v);
    CHECK_EQ(v, PTHREAD_CREATE_JOINABLE);
    CHECK_EQ(pthread_attr_setdetachstate(&a, 9), EINVAL);
    CHECK_EQ(pthread_attr_setdetachstate(&a, PTHREAD_CREATE_DETACHED), 0);
    pthread_attr_getdetachstate(&a, &v);
    CHECK_EQ(v, PTHREAD_CREATE_DETACHED);
    CHECK_EQ(pthread_attr_setstacksize(&a, PTHREAD_STACK_MIN - 1), EINVAL);
    CHECK_EQ(pthread_attr_setstacksize(&a, 65536), 0);
    size_t size = 0;
    pthread_attr_getstacksize(&a, &size);
    CHECK_EQ(size, 65536u);
    CHECK_EQ(pthread_attr_setscope(&a, PTHREAD_SCOPE_PROCESS), ENOTSUP);
    CHECK_EQ(pthread_attr_setschedpolicy(&a, 42), EINVAL);
    CHECK_EQ(pthread_attr_setschedpolicy(&a, SCHED_FIFO), 0);
    sched_param p = {50};
    CHECK_EQ(pthread_attr_setschedparam(&a, &p), 0);
    p.sched_priority = 0;
    CHECK_EQ(pthread_attr_setschedparam(&a, &p), EINVAL);
    CHECK_EQ(pthread_attr_destroy(&a), 0);
}

TEST(scheduling_is_other_at_zero)
{
    int policy = -1;
    sched_param p = {7};
    CHECK_EQ(pthread_getschedparam(pthread_self(), &policy, &p), 0);
    CHECK_EQ(policy, SCHED_OTHER);
    CHECK_EQ(p.sched_priority, 0);
    CHECK_EQ(pthread_setschedparam(pthread_self(), SCHED_OTHER, &p), 0);
    p.sched_priority = 5;
    CHECK_EQ(pthread_setschedparam(pthread_self(), SCHED_FIFO, &p), ENOTSUP);
    CHECK_EQ(sched_getscheduler(0), SCHED_OTHER);
    CHECK_EQ(sched_get_priority_max(SCHED_FIFO), 99);
    CHECK_EQ(sched_get_priority_min(SCHED_RR), 1);
    errno = 0;
    CHECK_EQ(sched_get_priority_max(77), -1);
    CHECK_EQ(errno, EINVAL);
    errno = 0;
    CHECK_EQ(sched_setscheduler(0, SCHED_FIFO, &p), -1);
    CHECK_EQ(errno, ENOSYS);
    th::calls_reset();
    CHECK_EQ(sched_yield(), 0);
    CHECK_EQ(th::count_calls(libc::SYS_sleep_ms), 1);
    cpu_set_t set;
    CHECK_EQ(sched_getaffinity(0, sizeof set, &set), 0);
    CHECK_EQ(CPU_COUNT(&set), 1);
    CHECK(CPU_ISSET(0, &set));
    CPU_ZERO(&set);
    CPU_SET(3, &set);
    errno = 0;
    CHECK_EQ(sched_setaffinity(0, sizeof set, &set), -1);
    CHECK_EQ(errno, EINVAL);
    CPU_SET(0, &set);
    CHECK_EQ(sched_setaffinity(0, sizeof set, &set), 0);
    CHECK_EQ(pthread_setconcurrency(-1), EINVAL);
    CHECK_EQ(pthread_setconcurrency(4), 0);
    CHECK_EQ(pthread_getconcurrency(), 4);
}

TEST(unnamed_semaphores_count_and_a_wait_on_zero_fails)
{
    sem_t s;
    errno = 0;
    CHECK_EQ(sem_init(&s, 0, static_cast<unsigned>(SEM_VALUE_MAX) + 1), -1);
    CHECK_EQ(errno, EINVAL);
    CHECK_EQ(sem_init(&s, 0, 2), 0);
    int v = -1;
    CHECK_EQ(sem_wait(&s), 0);
    CHECK_EQ(sem_trywait(&s), 0);
    sem_getvalue(&s, &v);
    CHECK_EQ(v, 0);
    errno = 0;
    CHECK_EQ(sem_trywait(&s), -1);
    CHECK_EQ(errno, EAGAIN);
    errno = 0;
    CHECK_EQ(sem_wait(&s), -1);
    CHECK_EQ(errno, EDEADLK);
    timespec bad = {0, 2000000000};
    errno = 0;
    CHECK_EQ(sem_timedwait(&s, &bad), -1);
    CHECK_EQ(errno, EINVAL);
    CHECK_EQ(sem_post(&s), 0);
    CHECK_EQ(sem_timedwait(&s, &bad), 0);
    sem_t full;
    sem_init(&full, 1, SEM_VALUE_MAX);
    errno = 0;
    CHECK_EQ(sem_post(&full), -1);
    CHECK_EQ(errno, EOVERFLOW);
    errno = 0;
    CHECK(sem_open("/named", O_CREAT, 0600, 1) == SEM_FAILED);
    CHECK_EQ(errno, ENOSYS);
    errno = 0;
    CHECK_EQ(sem_unlink("/named"), -1);
    CHECK_EQ(errno, ENOSYS);
}

TEST(clock_waits_and_names)
{
    pthread_mutex_t m = PTHREAD_MUTEX_INITIALIZER;
    CHECK_EQ(pthread_mutex_clocklock(&m, CLOCK_PROCESS_CPUTIME_ID, &some_deadline), EINVAL);
    CHECK_EQ(pthread_mutex_clocklock(&m, CLOCK_MONOTONIC, &some_deadline), 0);
    pthread_cond_t c = PTHREAD_COND_INITIALIZER;
    timespec bad = {0, -5};
    CHECK_EQ(pthread_cond_clockwait(&c, &m, CLOCK_MONOTONIC, &bad), EINVAL);
    CHECK_EQ(pthread_cond_clockwait(&c, &m, 99, &some_deadline), EINVAL);
    pthread_rwlock_t l = PTHREAD_RWLOCK_INITIALIZER;
    CHECK_EQ(pthread_rwlock_clockwrlock(&l, CLOCK_MONOTONIC, &some_deadline), 0);
    CHECK_EQ(pthread_rwlock_clockrdlock(&l, CLOCK_MONOTONIC, &bad), EINVAL);
    sem_t s;
    sem_init(&s, 0, 1);
    CHECK_EQ(sem_clockwait(&s, CLOCK_MONOTONIC, &bad), 0);
    errno = 0;
    CHECK_EQ(sem_clockwait(&s, 42, &some_deadline), -1);
    CHECK_EQ(errno, EINVAL);
    char name[16] = "x";
    CHECK_EQ(pthread_getname_np(pthread_self(), name, sizeof name), 0);
    CHECK_STR(name, "");
    CHECK_EQ(pthread_setname_np(pthread_self(), "worker-one"), 0);
    CHECK_EQ(pthread_getname_np(pthread_self(), name, sizeof name), 0);
    CHECK_STR(name, "worker-one");
    CHECK_EQ(pthread_getname_np(pthread_self(), name, 4), ERANGE);
    CHECK_EQ(pthread_setname_np(pthread_self(), "a name far too long"), ERANGE);
    CHECK_EQ(pthread_setname_np(pthread_self() + 1, "x"), ESRCH);
}
