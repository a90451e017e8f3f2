// Every wrapper against the kernel's view: the call number, the argument
// registers (int arguments sign-extended, unsigned ones zero-extended,
// pointers and sizes unchanged) and the result convention it applies.
// A fault rule stands in for the kernel's answer, so no call takes effect.
#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdio.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include "libc/sys/syscall.h"
#include "tests/harness/harness.h"

using namespace libc;

namespace {

// These objects live at namespace scope because the lambdas in the table cannot capture anything.
// Their fixed addresses also let a row name the same pointer twice, as the argument passed and as
// the register value expected.
constinit char path_a[] = "/tmp/wrappers-a";
constinit char path_b[] = "/tmp/wrappers-b";
constinit unsigned char buffer[16] = {};
constinit int fds[2] = {};
constinit struct stat status = {};
constinit int old_state = 0;
// The list ends with a null pointer, as execve requires, and is passed on by address.
constinit char *argv_list[] = {path_a, nullptr};
constinit char *envp_list[] = {path_b, nullptr};

// Gives a pointer the form it has in a recorded register, so it can stand beside plain numbers in
// args.
long ptr(const void *p) { return reinterpret_cast<long>(p); }

// Marks rows where errno must keep the value set before the call. Error numbers are positive, so
// -1 cannot be mistaken for one.
constexpr int UNCHANGED = -1;

// One row describes one wrapper call: the rule that supplies the answer, the call to make, and
// what must then be seen in the record, the result and errno.
struct row {
    const char *label;
    // The name before the colon is the kernel call's, which may differ from the wrapper's: rmdir
    // is answered by an unlink rule and sleep by a sleep_ms rule.
    const char *rule;
    // Every result is cast to long so that wrappers with different return types fit one signature.
    // Wrappers that return nothing give 0 instead.
    long (*call)();
    // The call number expected in the record, not always one named after the wrapper: lstat goes
    // out as SYS_stat and rename as SYS_renameat.
    long nr;
    // How many of the recorded registers are compared. isatty lists only its descriptor, because
    // the other argument is a buffer of its own whose address the row cannot know.
    int nargs;
    // Full register values after widening. The mode 0x80000644u has its top bit set on purpose:
    // widened as signed it would show as 0xFFFFFFFF80000644 and fail the comparison. Four entries
    // are enough, since rename passes the most.
    long args[4];
    // The result after conversion to the wrapper's return type and then to long. An answer of -2
    // from getuid becomes 0xFFFFFFFE because the type is unsigned, while -3 from getpid stays -3.
    long result;
    int errno_after;
};

}  // namespace

TEST(every_wrapper_issues_its_call_with_widened_arguments)
{
    // The sleep row needs 5000000 * 1000 = 5000000000, which does not fit in 32 bits, so the
    // product must be formed in a wider type. For usleep, 4294967295 / 1000 gives 4294967. Rows
    // with a negative answer and UNCHANGED cover wrappers that do not set errno. pthread_cancel
    // returns its error directly: ESRCH comes back as a positive number, and -5000, outside the
    // error range, becomes EINVAL.
    const row rows[] = {
        {"read", "read:error=EBADF", [] { return long(read(-4, buffer, 16)); }, SYS_read, 3,
         {-4, ptr(buffer), 16}, -1, EBADF},
        {"write", "write:error=ENOSPC", [] { return long(write(-4, buffer, 16)); }, SYS_write, 3,
         {-4, ptr(buffer), 16}, -1, ENOSPC},
        {"close", "close:error=EBADF", [] { return long(close(-5)); }, SYS_close, 1, {-5}, -1,
         EBADF},
        {"lseek", "lseek:error=EINVAL", [] { return long(lseek(-7, -3, SEEK_END)); }, SYS_lseek, 3,
         {-7, -3, SEEK_END}, -1, EINVAL},
        {"lseek result", "lseek:retval=0x100000000", [] { return long(lseek(3, 0, SEEK_CUR)); },
         SYS_lseek, 3, {3, 0, SEEK_CUR}, 0x100000000L, UNCHANGED},
        {"dup", "dup:error=EMFILE", [] { return long(dup(-6)); }, SYS_dup, 1, {-6}, -1, EMFILE},
        {"dup2", "dup2:error=EBADF", [] { return long(dup2(-1, -2)); }, SYS_dup2, 2, {-1, -2}, -1,
         EBADF},
        {"dup3", "dup3:error=EINVAL", [] { return long(dup3(-1, -2, -3)); }, SYS_dup3, 3,
         {-1, -2, -3}, -1, EINVAL},
        {"pipe", "pipe:error=EMFILE", [] { return long(pipe(fds)); }, SYS_pipe, 1, {ptr(fds)}, -1,
         EMFILE},
        {"pipe2", "pipe2:error=EMFILE", [] { return long(pipe2(fds, -1)); }, SYS_pipe2, 2,
         {ptr(fds), -1}, -1, EMFILE},
        {"fsync", "fsync:error=EIO", [] { return long(fsync(-8)); }, SYS_fsync, 1, {-8}, -1, EIO},
        {"fdatasync", "fdatasync:error=EIO", [] { return long(fdatasync(-9)); }, SYS_fdatasync, 1,
         {-9}, -1, EIO},
        {"sync", "sync:retval=-5", [] { sync(); return 0L; }, SYS_sync, 0, {}, 0, UNCHANGED},
        {"stat", "stat:error=ENOENT", [] { return long(stat(path_a, &status)); }, SYS_stat, 2,
         {ptr(path_a), ptr(&status)}, -1, ENOENT},
        {"lstat", "stat:error=ENOENT", [] { return long(lstat(path_a, &status)); }, SYS_stat, 2,
         {ptr(path_a), ptr(&status)}, -1, ENOENT},
        {"fstat", "fstat:error=EBADF", [] { return long(fstat(-3, &status)); }, SYS_fstat, 2,
         {-3, ptr(&status)}, -1, EBADF},
        {"chmod", "chmod:error=EPERM", [] { return long(chmod(path_a, 0x80000644u)); }, SYS_chmod,
         2, {ptr(path_a), 0x80000644L}, -1, EPERM},
        {"fchmod", "fchmod:error=EPERM", [] { return long(fchmod(-2, 0xFFFFFFFFu)); }, SYS_fchmod,
         2, {-2, 0xFFFFFFFFL}, -1, EPERM},
        {"mkdir", "mkdir:error=EEXIST", [] { return long(mkdir(path_a, 0x80000755u)); }, SYS_mkdir,
         2, {ptr(path_a), 0x80000755L}, -1, EEXIST},
        {"mkfifo", "mkfifo:error=EEXIST", [] { return long(mkfifo(path_a, 0x80000600u)); },
         SYS_mkfifo, 2, {ptr(path_a), 0x80000600L}, -1, EEXIST},
        {"umask", "umask:retval=-2", [] { return long(umask(0xFFFFFFFFu)); }, SYS_umask, 1,
         {0xFFFFFFFFL}, 0xFFFFFFFEL, UNCHANGED},
        {"access", "access:error=EACCES", [] { return long(access(path_a, -1)); }, SYS_access, 2,
         {ptr(path_a), -1}, -1, EACCES},
        {"unlink", "unlink:error=ENOENT", [] { return long(unlink(path_a)); }, SYS_unlink, 1,
         {ptr(path_a)}, -1, ENOENT},
        {"rmdir", "unlink:error=ENOTDIR", [] { return long(rmdir(path_a)); }, SYS_unlink, 1,
         {ptr(path_a)}, -1, ENOTDIR},
        {"rename", "renameat:error=ENOENT", [] { return long(rename(path_a, path_b)); },
         SYS_renameat, 4, {-100, ptr(path_a), -100, ptr(path_b)}, -1, ENOENT},
        {"chown", "chown:error=EPERM", [] { return long(chown(path_a, 0xFFFFFFFFu, 0xFFFFFFFEu)); },
         SYS_chown, 3, {ptr(path_a), 0xFFFFFFFFL, 0xFFFFFFFEL}, -1, EPERM},
        {"fchown", "fchown:error=EPERM", [] { return long(fchown(-1, 0x80000000u, 7u)); },
         SYS_fchown, 3, {-1, 0x80000000L, 7}, -1, EPERM},
        {"lchown", "lchown:error=EPERM", [] { return long(lchown(path_b, 5u, 0xFFFFFFFFu)); },
         SYS_lchown, 3, {ptr(path_b), 5, 0xFFFFFFFFL}, -1, EPERM},
        {"open", "open:error=EACCES", [] { return long(open(path_a, O_WRONLY | O_CREAT, 0x80000644u)); },
         SYS_open, 3, {ptr(path_a), O_WRONLY | O_CREAT, 0x80000644L}, -1, EACCES},
        {"fcntl", "fcntl:error=EBADF", [] { return long(fcntl(-3, F_SETLK, -1L)); }, SYS_fcntl, 3,
         {-3, F_SETLK, -1}, -1, EBADF},
        {"isatty", "tcgetattr:retval=0", [] { return long(isatty(-1)); }, SYS_tcgetattr, 1, {-1}, 1,
         UNCHANGED},
        {"getpid", "getpid:retval=-3", [] { return long(getpid()); }, SYS_getpid, 0, {}, -3,
         UNCHANGED},
        {"getppid", "getppid:retval=-4", [] { return long(getppid()); }, SYS_getppid, 0, {}, -4,
         UNCHANGED},
        {"getuid", "getuid:retval=-2", [] { return long(getuid()); }, SYS_getuid, 0, {},
         0xFFFFFFFEL, UNCHANGED},
        {"geteuid", "geteuid:retval=-3", [] { return long(geteuid()); }, SYS_geteuid, 0, {},
         0xFFFFFFFDL, UNCHANGED},
        {"getgid", "getgid:retval=-4", [] { return long(getgid()); }, SYS_getgid, 0, {},
         0xFFFFFFFCL, UNCHANGED},
        {"getegid", "getegid:retval=-5", [] { return long(getegid()); }, SYS_getegid, 0, {},
         0xFFFFFFFBL, UNCHANGED},
        {"setuid", "setuid:error=EPERM", [] { return long(setuid(0xFFFFFFF0u)); }, SYS_setuid, 1,
         {0xFFFFFFF0L}, -1, EPERM},
        {"setgid", "setgid:error=EPERM", [] { return long(setgid(0xFFFFFFF1u)); }, SYS_setgid, 1,
         {0xFFFFFFF1L}, -1, EPERM},
        {"alarm", "alarm:retval=-4", [] { return long(alarm(0xFFFFFFFFu)); }, SYS_alarm, 1,
         {0xFFFFFFFFL}, 0xFFFFFFFCL, UNCHANGED},
        {"sleep", "sleep_ms:error=EINTR", [] { return long(sleep(5000000u)); }, SYS_sleep_ms, 1,
         {5000000000L}, 0, UNCHANGED},
        {"usleep", "sleep_ms:error=EINTR", [] { return long(usleep(0xFFFFFFFFu)); }, SYS_sleep_ms,
         1, {4294967L}, 0, UNCHANGED},
        {"getrandom", "getrandom:error=EAGAIN", [] { return long(getrandom(buffer, 16, 0x80000001u)); },
         SYS_getrandom, 3, {ptr(buffer), 16, 0x80000001L}, -1, EAGAIN},
        {"fork", "fork:error=ENOMEM", [] { return long(fork()); }, SYS_fork, 0, {}, -1, ENOMEM},
        {"execve", "execve:error=ENOENT", [] { return long(execve(path_a, argv_list, envp_list)); },
         SYS_execve, 3, {ptr(path_a), ptr(argv_list), ptr(envp_list)}, -1, ENOENT},
        {"pthread_cancel", "cancel:error=ESRCH", [] { return long(pthread_cancel(0xFFFFFFFFu)); },
         SYS_cancel, 1, {0xFFFFFFFFL}, ESRCH, UNCHANGED},
        {"pthread_cancel out of range", "cancel:retval=-5000", [] { return long(pthread_cancel(1)); },
         SYS_cancel, 1, {1}, EINVAL, UNCHANGED},
        {"pthread_testcancel", "testcancel:error=EINTR", [] { pthread_testcancel(); return 0L; },
         SYS_testcancel, 0, {}, 0, UNCHANGED},
        {"pthread_setcancelstate", "setcancelstate:error=EPERM",
         [] { return long(pthread_setcancelstate(1, &old_state)); }, SYS_setcancelstate, 2,
         {1, ptr(&old_state)}, EPERM, UNCHANGED},
    };
    for (const row &r : rows) {
        th::set_case(r.label);
        // The rule must be in place before the call. Without it close, fork or execve would really
        // be carried out.
        CHECK(th::inject(r.rule));
        th::calls_reset();
        errno = 777;
        long result = r.call();
        // errno is copied at once, before the harness calls and checks that follow have a chance
        // to change it.
        int errno_after = errno;
        // Several rows share one kernel call, such as the two for cancel, so a rule must not last
        // into the next row.
        th::inject_clear();
        CHECK_EQ(result, r.result);
        CHECK_EQ(errno_after, r.errno_after == UNCHANGED ? 777 : r.errno_after);
        // A wrapper that tried again or asked for something extra would show up as a second call.
        CHECK_EQ(th::calls_count(), 1);
        hk_call_record seen;
        CHECK(th::call_at(0, seen));
        CHECK_EQ(seen.nr, r.nr);
        // This confirms that the answer came from the rule and not from the kernel, so the result
        // above really tests the conversion.
        CHECK_EQ(seen.injected, 1);
        // Registers past nargs are not compared. A row with 0, such as sync, checks just the call
        // number, the count and the results.
        for (int i = 0; i < r.nargs; ++i)
            CHECK_EQ(seen.args[i], r.args[i]);
    }
}
