// Process, identity, time and thread calls with logic of their own.
#include <errno.h>
#include <pthread.h>
#include <stdlib.h>
#include <sys/random.h>
#include <sys/wait.h>
#include <unistd.h>

#include "libc/sys/syscall.h"
#include "tests/harness/harness.h"

using namespace libc;

namespace {

// The functions run_queued_calls has called, in order, by argument.
constinit long ran[8] = {};
// Index of the next free slot in ran. Both are shared by the queue tests, so each of those sets
// this to 0 before it runs the loop.
constinit int ran_count = 0;

// Stores the argument as a number instead of following it as a pointer. Calls after the eighth are
// dropped so that the array cannot overflow.
void note(void *arg)
{
    if (ran_count < 8)
        ran[ran_count++] = reinterpret_cast<long>(arg);
}

// Packs a small number into the pointer argument that note turns back into a long; the pointer is
// never dereferenced.
void *as_arg(long v) { return reinterpret_cast<void *>(v); }

// Reads exactly n bytes unless the pipe ends first.
long read_all(int fd, void *buf, long n)
{
    long got = 0;
    while (got < n) {
        // A pipe may hand over fewer bytes than asked for, so each read continues where the last
        // one stopped. An end or an error breaks the loop, and the caller notices by comparing the
        // returned count with n.
        long r = read(fd, static_cast<char *>(buf) + got, n - got);
        if (r <= 0)
            break;
        got += r;
    }
    return got;
}

}  // namespace

TEST(sleep_asks_for_milliseconds)
{
    // The made-up answer keeps the test from really sleeping. The rule names no particular call,
    // so it holds for all three rounds.
    CHECK(th::inject("sleep_ms:retval=0"));
    unsigned seconds[] = {2, 0, 1};
    for (unsigned s : seconds) {
        th::set_case(s);
        th::calls_reset();
        CHECK_EQ(sleep(s), 0u);
        hk_call_record seen;
        CHECK_EQ(th::calls_count(), 1);
        CHECK(th::find_call(SYS_sleep_ms, 0, seen));
        // Two seconds become 2000, and zero seconds still make a call with 0.
        CHECK_EQ(seen.args[0], long(s) * 1000);
    }
}

TEST(usleep_rounds_down_to_milliseconds_but_never_to_zero)
{
    CHECK(th::inject("sleep_ms:retval=0"));
    // The division drops the remainder, so 1999 gives 1 and 2500 gives 2. Values from 1 to 999
    // would give 0 and are raised to 1, while a true 0 stays 0.
    struct {
        unsigned usec;
        long ms;
    } rows[] = {{0, 0},    {1, 1},    {999, 1},  {1000, 1},  {1001, 1},
                {1999, 1}, {2000, 2}, {2500, 2}, {1000000, 1000}};
    for (const auto &row : rows) {
        th::set_case(long(row.usec));
        th::calls_reset();
        CHECK_EQ(usleep(row.usec), 0);
        hk_call_record seen;
        CHECK_EQ(th::calls_count(), 1);
        CHECK(th::find_call(SYS_sleep_ms, 0, seen));
        CHECK_EQ(seen.args[0], row.ms);
    }
}

TEST(getresuid_and_getresgid_check_every_pointer_first)
{
    unsigned a = 11, b = 22, c = 33;
    struct {
        const char *label;
        unsigned *r, *e, *s;
    } rows[] = {
        {"real", nullptr, &b, &c},
        {"effective", &a, nullptr, &c},
        {"saved", &a, &b, nullptr},
        {"all", nullptr, nullptr, nullptr},
    };
    for (const auto &row : rows) {
        th::set_case(row.label);
        th::calls_reset();
        errno = 0;
        CHECK_EQ(getresuid(row.r, row.e, row.s), -1);
        CHECK_EQ(errno, EFAULT);
        errno = 0;
        CHECK_EQ(getresgid(row.r, row.e, row.s), -1);
        CHECK_EQ(errno, EFAULT);
        CHECK_EQ(th::calls_count(), 0);
        // The sum stays at 11 + 22 + 33 = 66 only if nothing was stored. One bad pointer must stop
        // the call before the good ones are written.
        CHECK_EQ(a + b + c, 66u);
    }
}

TEST(getresuid_and_getresgid_report_the_saved_id_as_the_effective_one)
{
    // Four different answers make a swap between real and effective, or between user and group,
    // visible.
    CHECK(th::inject("getuid:retval=1001"));
    CHECK(th::inject("geteuid:retval=2002"));
    CHECK(th::inject("getgid:retval=3003"));
    CHECK(th::inject("getegid:retval=4004"));
    uid_t r = 0, e = 0, s = 0;
    th::calls_reset();
    CHECK_EQ(getresuid(&r, &e, &s), 0);
    CHECK_EQ(r, 1001u);
    CHECK_EQ(e, 2002u);
    // The saved id repeats the effective one without a third call, which is why the count below is
    // 2.
    CHECK_EQ(s, 2002u);
    CHECK_EQ(th::calls_count(), 2);
    CHECK_EQ(th::count_calls(SYS_getuid), 1);
    CHECK_EQ(th::count_calls(SYS_geteuid), 1);

    gid_t gr = 0, ge = 0, gs = 0;
    th::calls_reset();
    CHECK_EQ(getresgid(&gr, &ge, &gs), 0);
    CHECK_EQ(gr, 3003u);
    CHECK_EQ(ge, 4004u);
    CHECK_EQ(gs, 4004u);
    CHECK_EQ(th::calls_count(), 2);
    CHECK_EQ(th::count_calls(SYS_getgid), 1);
    CHECK_EQ(th::count_calls(SYS_getegid), 1);

    // Without the rules the answers are the kernel's own.
    th::inject_clear();
    CHECK_EQ(getresuid(&r, &e, &s), 0);
    CHECK_EQ(r, getuid());
    CHECK_EQ(e, geteuid());
    CHECK_EQ(s, e);
}

TEST(getgroups_reports_the_effective_group_alone)
{
    CHECK(th::inject("getegid:retval=4321"));
    // The rows fix the order of the checks. A negative size is refused with EINVAL even when the
    // list is null too, and size 0 answers 1 without looking at the list. The kernel is asked only
    // when there is a list to fill.
    struct {
        const char *label;
        int size;
        bool null_list;
        int result;
        int errno_after;  // -1: left as it was
        long calls;
    } rows[] = {
        {"count only", 0, true, 1, -1, 0},
        {"count only with a list", 0, false, 1, -1, 0},
        {"null list", 4, true, -1, EFAULT, 0},
        {"negative size", -1, false, -1, EINVAL, 0},
        {"negative size, null list", -1, true, -1, EINVAL, 0},
        {"room for four", 4, false, 1, -1, 1},
        {"room for one", 1, false, 1, -1, 1},
    };
    for (const auto &row : rows) {
        th::set_case(row.label);
        gid_t list[4] = {7, 7, 7, 7};
        th::calls_reset();
        errno = 777;
        CHECK_EQ(getgroups(row.size, row.null_list ? nullptr : list), row.result);
        CHECK_EQ(errno, row.errno_after < 0 ? 777 : row.errno_after);
        CHECK_EQ(th::calls_count(), row.calls);
        CHECK_EQ(th::count_calls(SYS_getegid), row.calls);
        // One entry is written at most: with room for four, list[0] becomes 4321 and list[1] keeps
        // its 7.
        CHECK_EQ(list[0], row.calls == 1 ? 4321u : 7u);
        CHECK_EQ(list[1], 7u);
    }
}

TEST(execv_passes_the_environment_as_it_stands)
{
    char *args[] = {const_cast<char *>("no-such-program"), nullptr};
    // The program must not exist, because a successful execv would replace the test run itself.
    const char *missing = "/tmp/no-such-program";

    CHECK_EQ(setenv("EXECV_PROBE", "1", 1), 0);
    // The table is read after setenv, which may have moved it to make room for the new entry.
    char **after_setenv = environ;
    th::calls_reset();
    errno = 0;
    CHECK_EQ(execv(missing, args), -1);
    CHECK_EQ(errno, ENOENT);
    hk_call_record seen;
    CHECK(th::find_call(SYS_execve, 0, seen));
    CHECK_EQ(seen.args[0], reinterpret_cast<long>(missing));
    CHECK_EQ(seen.args[1], reinterpret_cast<long>(args));
    CHECK_EQ(seen.args[2], reinterpret_cast<long>(after_setenv));

    // A table put in place by hand is read at the moment of the call.
    char *own[] = {const_cast<char *>("ONLY=1"), nullptr};
    char **saved = environ;
    environ = own;
    th::calls_reset();
    CHECK_EQ(execv(missing, args), -1);
    // own is a local array, so environ has to point back at the old table before this test
    // returns.
    environ = saved;
    CHECK(th::find_call(SYS_execve, 0, seen));
    CHECK_EQ(seen.args[2], reinterpret_cast<long>(own));
}

TEST(fork_returns_in_both_processes)
{
    // The child sends its own id and its parent's id through this pipe, and the parent compares
    // them with what fork returned.
    int fds[2];
    CHECK_EQ(pipe(fds), 0);
    pid_t parent = getpid();
    pid_t child = fork();
    // A 0 in the process that called fork is a failure, not the child: it
    // must not end the run.
    if (child == 0 && getpid() != parent) {
        // The child reports what it sees and ends without running the
        // remaining cases.
        pid_t seen[2] = {getpid(), getppid()};
        write(fds[1], seen, sizeof seen);
        _exit(0);
    }
    CHECK_GT(child, 0);
    CHECK_NE(child, parent);
    // The parent's write end has to go before the reads. While it stays open the pipe still has a
    // writer, and the last read would wait forever instead of returning 0.
    close(fds[1]);
    pid_t reported[2] = {0, 0};
    CHECK_EQ(read_all(fds[0], reported, sizeof reported), long(sizeof reported));
    CHECK_EQ(reported[0], child);
    CHECK_EQ(reported[1], parent);
    // Once the child has ended the pipe has no writer left.
    char extra;
    CHECK_EQ(read(fds[0], &extra, 1), 0);
    close(fds[0]);
}

TEST(wait_and_waitpid_are_not_provided)
{
    // The value 5 shows that neither function writes a status when it fails.
    int status = 5;
    th::calls_reset();
    errno = 0;
    CHECK_EQ(wait(&status), -1);
    CHECK_EQ(errno, ENOSYS);
    errno = 0;
    CHECK_EQ(waitpid(-1, &status, WNOHANG), -1);
    CHECK_EQ(errno, ENOSYS);
    CHECK_EQ(status, 5);
    CHECK_EQ(th::calls_count(), 0);
}

TEST(run_queued_calls_runs_every_function_in_order)
{
    ran_count = 0;
    CHECK(th::queue_call(note, as_arg(1)));
    CHECK(th::queue_call(note, as_arg(2)));
    CHECK(th::queue_call(note, as_arg(3)));
    th::calls_reset();
    long result = run_queued_calls();
    // An empty queue is reported as a negative answer, and that is what ends the loop. Three
    // queued calls therefore take four next_call requests: three that deliver and one that ends
    // it.
    CHECK_LT(result, 0);
    CHECK_EQ(ran_count, 3);
    CHECK_EQ(ran[0], 1);
    CHECK_EQ(ran[1], 2);
    CHECK_EQ(ran[2], 3);

    CHECK_EQ(th::calls_count(), 4);
    hk_call_record seen;
    for (long i = 0; i < 4; ++i) {
        th::set_case(i);
        CHECK(th::call_at(i, seen));
        CHECK_EQ(seen.nr, SYS_next_call);
        CHECK_EQ(seen.args[0], 1);
        // The kernel needs two separate places to write to, so these addresses must be set and
        // must differ.
        CHECK_NE(seen.args[1], 0);
        CHECK_NE(seen.args[2], 0);
        CHECK_NE(seen.args[1], seen.args[2]);
    }
    // seen still holds the record of the last round, i = 3, whose answer is the one returned.
    CHECK_EQ(seen.result, result);
}

TEST(run_queued_calls_returns_the_first_negative_answer)
{
    ran_count = 0;
    CHECK(th::queue_call(note, as_arg(9)));
    // The rule replaces the first answer, so the loop must stop with -7 before it runs anything.
    CHECK(th::inject("next_call:retval=-7:when=1"));
    th::calls_reset();
    CHECK_EQ(run_queued_calls(), -7);
    CHECK_EQ(ran_count, 0);
    CHECK_EQ(th::calls_count(), 1);

    // The queued call is still there for the next loop.
    CHECK_LT(run_queued_calls(), 0);
    CHECK_EQ(ran_count, 1);
    CHECK_EQ(ran[0], 9);
}

TEST(run_queued_calls_skips_an_empty_function_word)
{
    // The second answer is non-negative but hands over nothing: the words
    // must start empty again on every round.
    ran_count = 0;
    CHECK(th::queue_call(note, as_arg(4)));
    CHECK(th::queue_call(note, as_arg(5)));
    CHECK(th::inject("next_call:retval=0:when=2"));
    th::calls_reset();
    CHECK_LT(run_queued_calls(), 0);
    CHECK_EQ(ran_count, 2);
    CHECK_EQ(ran[0], 4);
    CHECK_EQ(ran[1], 5);
    // The four answers are: run with 4, the made-up 0 with nothing to run, run with 5, and the
    // negative end. A leftover function word would have run 4 twice and made ran_count 3.
    CHECK_EQ(th::calls_count(), 4);
}

TEST(pthread_setcancelstate_checks_the_state_and_asks_the_kernel)
{
    // The last value is the smallest int, written as a subtraction because 2147483648 does not fit
    // in an int.
    int bad[] = {2, 5, -1, -2147483647 - 1};
    for (int state : bad) {
        th::set_case(state);
        int old = 99;
        th::calls_reset();
        errno = 777;
        // The error is the return value here, so errno must keep its 777.
        CHECK_EQ(pthread_setcancelstate(state, &old), EINVAL);
        CHECK_EQ(old, 99);
        CHECK_EQ(errno, 777);
        CHECK_EQ(th::calls_count(), 0);
    }

    // Disabling comes first, so the second call puts the thread back into its starting state. The
    // old values show that each call saw what the one before it had set.
    th::set_case("disable then enable");
    int old = 99;
    th::calls_reset();
    CHECK_EQ(pthread_setcancelstate(PTHREAD_CANCEL_DISABLE, &old), 0);
    hk_call_record seen;
    CHECK(th::find_call(SYS_setcancelstate, 0, seen));
    CHECK_EQ(seen.args[0], PTHREAD_CANCEL_DISABLE);
    CHECK_EQ(seen.args[1], reinterpret_cast<long>(&old));
    CHECK_EQ(old, PTHREAD_CANCEL_ENABLE);
    CHECK_EQ(pthread_setcancelstate(PTHREAD_CANCEL_ENABLE, &old), 0);
    CHECK_EQ(old, PTHREAD_CANCEL_DISABLE);
}

TEST(getrandom_fills_the_buffer)
{
    unsigned char buf[64] = {};
    th::calls_reset();
    long n = getrandom(buf, sizeof buf, GRND_NONBLOCK);
    CHECK_GT(n, 0);
    CHECK_LE(n, 64);
    // The buffer starts as zeros, so a nonzero byte must come from the call. The answer may be
    // short, so only the first n bytes are examined. A full 64 random bytes would all be zero once
    // in 2 to the power 512.
    bool any_set = false;
    for (long i = 0; i < n; ++i)
        any_set = any_set || buf[i] != 0;
    CHECK(any_set);
    hk_call_record seen;
    CHECK(th::find_call(SYS_getrandom, 0, seen));
    CHECK_EQ(seen.args[0], reinterpret_cast<long>(buf));
    CHECK_EQ(seen.args[1], 64);
    CHECK_EQ(seen.args[2], GRND_NONBLOCK);
}
