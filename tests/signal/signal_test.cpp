// Signal sets work on the numbers 1 to 64; delivery fails with ENOSYS and
// never reaches the kernel; psignal's line on descriptor 2.
#include <errno.h>
#include <limits.h>
#include <signal.h>
#include <string.h>
#include <unistd.h>

#include "tests/harness/harness.h"

TEST(set_functions_accept_one_to_64_and_refuse_the_rest)
{
    const struct {
        int sig;
        bool valid;
    } rows[] = {
        {1, true},   {SIGABRT, true}, {31, true},  {32, true},       {63, true}, {64, true},
        {0, false},  {65, false},     {-1, false}, {INT_MIN, false}, {INT_MAX, false},
    };
    for (const auto &r : rows) {
        th::set_case(r.sig);
        sigset_t set;
        CHECK_EQ(sigemptyset(&set), 0);
        errno = 0;
        if (r.valid) {
            CHECK_EQ(sigismember(&set, r.sig), 0);
            CHECK_EQ(sigaddset(&set, r.sig), 0);
            CHECK_EQ(sigismember(&set, r.sig), 1);
            for (int other = 1; other <= 64; ++other)
                if (other != r.sig)
                    CHECK_EQ(sigismember(&set, other), 0);
            CHECK_EQ(sigdelset(&set, r.sig), 0);
            CHECK_EQ(sigismember(&set, r.sig), 0);
            CHECK_EQ(errno, 0);
        } else {
            CHECK_EQ(sigaddset(&set, r.sig), -1);
            CHECK_EQ(errno, EINVAL);
            errno = 0;
            CHECK_EQ(sigdelset(&set, r.sig), -1);
            CHECK_EQ(errno, EINVAL);
            errno = 0;
            CHECK_EQ(sigismember(&set, r.sig), -1);
            CHECK_EQ(errno, EINVAL);
        }
    }
}

TEST(fill_holds_every_signal_and_empty_none)
{
    sigset_t set;
    CHECK_EQ(sigfillset(&set), 0);
    for (int sig = 1; sig <= 64; ++sig)
        CHECK_EQ(sigismember(&set, sig), 1);
    CHECK_EQ(sigdelset(&set, SIGINT), 0);
    CHECK_EQ(sigismember(&set, SIGINT), 0);
    CHECK_EQ(sigismember(&set, SIGQUIT), 1);
    CHECK_EQ(sigemptyset(&set), 0);
    for (int sig = 1; sig <= 64; ++sig)
        CHECK_EQ(sigismember(&set, sig), 0);
}

namespace {
void handler(int) {}
}  // namespace

TEST(delivery_fails_with_enosys_and_makes_no_call)
{
    const struct {
        const char *label;
        long (*call)();
    } rows[] = {
        {"sigaction", [] {
             struct sigaction act = {};
             act.sa_handler = handler;
             return long(sigaction(SIGINT, &act, nullptr));
         }},
        {"sigprocmask", [] {
             sigset_t set;
             sigemptyset(&set);
             return long(sigprocmask(SIG_BLOCK, &set, nullptr));
         }},
        {"sigsuspend", [] {
             sigset_t set;
             sigemptyset(&set);
             return long(sigsuspend(&set));
         }},
        {"sigpending", [] {
             sigset_t set;
             return long(sigpending(&set));
         }},
        {"sigaltstack", [] { return long(sigaltstack(nullptr, nullptr)); }},
        {"siginterrupt", [] { return long(siginterrupt(SIGINT, 1)); }},
        {"sigqueue", [] {
             union sigval value = {};
             return long(sigqueue(1, SIGUSR1, value));
         }},
        {"kill", [] { return long(kill(1, SIGTERM)); }},
        {"kill 0", [] { return long(kill(1, 0)); }},
        {"killpg", [] { return long(killpg(1, SIGHUP)); }},
        {"raise", [] { return long(raise(SIGTERM)); }},
        {"raise 0", [] { return long(raise(0)); }},
    };
    for (const auto &r : rows) {
        th::set_case(r.label);
        th::calls_reset();
        errno = 0;
        CHECK_EQ(r.call(), -1L);
        CHECK_EQ(errno, ENOSYS);
        CHECK_EQ(th::calls_count(), 0);
    }

    th::set_case("signal");
    th::calls_reset();
    errno = 0;
    CHECK(signal(SIGINT, handler) == SIG_ERR);
    CHECK_EQ(errno, ENOSYS);
    CHECK(signal(SIGTERM, SIG_IGN) == SIG_ERR);
    CHECK_EQ(th::calls_count(), 0);

    th::set_case("error-number results");
    errno = 0;
    sigset_t set;
    sigemptyset(&set);
    int sig = 0;
    CHECK_EQ(sigwait(&set, &sig), ENOSYS);
    CHECK_EQ(pthread_sigmask(SIG_SETMASK, &set, nullptr), ENOSYS);
    CHECK_EQ(pthread_kill(0, SIGTERM), ENOSYS);
    CHECK_EQ(errno, 0);
    CHECK_EQ(th::calls_count(), 0);
}

TEST(psignal_writes_the_description_to_descriptor_2)
{
    const struct {
        int sig;
        const char *prefix;
        const char *line;
    } rows[] = {
        {SIGSEGV, "prog", "prog: Segmentation fault\n"},
        {SIGABRT, "", "Aborted\n"},
        {SIGINT, nullptr, "Interrupt\n"},
        {SIGSYS, "x", "x: Bad system call\n"},
        {SIGHUP, "x", "x: Hangup\n"},
        {40, "rt", "rt: Real-time signal 6\n"},
        {SIGRTMIN, "rt", "rt: Real-time signal 0\n"},
        {SIGRTMAX, "rt", "rt: Real-time signal 30\n"},
        {0, "z", "z: Unknown signal 0\n"},
        {65, nullptr, "Unknown signal 65\n"},
        {-3, nullptr, "Unknown signal -3\n"},
    };
    for (const auto &r : rows) {
        th::set_case(r.line);
        int fds[2];
        CHECK_EQ(pipe(fds), 0);
        int saved = dup(2);
        dup2(fds[1], 2);
        psignal(r.sig, r.prefix);
        dup2(saved, 2);
        close(saved);
        close(fds[1]);
        char got[64] = {};
        long n = 0;
        for (long r2; n < 63 && (r2 = read(fds[0], got + n, 63 - n)) > 0;)
            n += r2;
        close(fds[0]);
        CHECK_STR(got, r.line);
    }
}
