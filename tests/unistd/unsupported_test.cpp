// Interfaces whose kernel call the OS lacks: each fails with -1 and ENOSYS
// before reaching the kernel.  Process groups, terminal names and the
// effective-id calls answer what can be known and fail for the rest.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>
#include <utime.h>

#include "libc/sys/syscall.h"
#include "tests/harness/harness.h"

using namespace libc;

namespace {

// The results of int, ssize_t and pid_t calls are widened to long, so one check against -1L serves
// every row. The call is a plain function pointer, so a row's lambda can't capture and must take
// its buffers from namespace scope.
struct unsupported_case {
    const char *name;
    long (*call)();
};

char buffer[64];
// Holds only the terminating null, so it serves fexecve as both an empty argument list and an
// empty environment.
char *const no_args[] = {nullptr};
const struct timespec no_times[2] = {};
const struct utimbuf no_utimbuf = {};
struct utsname names;

// A new row needs no other change, as the loop below takes each one. mknod's character, regular
// and block types belong here, while the types it refuses with EINVAL have their own test. The id
// in getpgid_other stands for another process, since getpgid answers for the caller.
constexpr unsupported_case UNSUPPORTED[] = {
    {"link", [] { return long(link("/tmp/a", "/tmp/b")); }},
    {"linkat", [] { return long(linkat(AT_FDCWD, "/tmp/a", AT_FDCWD, "/tmp/b", 0)); }},
    {"symlink", [] { return long(symlink("/tmp/a", "/tmp/b")); }},
    {"symlinkat", [] { return long(symlinkat("/tmp/a", AT_FDCWD, "/tmp/b")); }},
    {"readlink", [] { return long(readlink("/tmp/a", buffer, sizeof buffer)); }},
    {"readlinkat", [] { return long(readlinkat(AT_FDCWD, "/tmp/a", buffer, sizeof buffer)); }},
    {"chdir", [] { return long(chdir("/")); }},
    {"fchdir", [] { return long(fchdir(0)); }},
    {"truncate", [] { return long(truncate("/tmp/a", 0)); }},
    {"ftruncate", [] { return long(ftruncate(1, 10)); }},
    {"nice", [] { return long(nice(1)); }},
    {"gethostname", [] { return long(gethostname(buffer, sizeof buffer)); }},
    {"fexecve", [] { return long(fexecve(0, no_args, no_args)); }},
    {"setpgid", [] { return long(setpgid(0, 0)); }},
    {"setsid", [] { return long(setsid()); }},
    {"getsid", [] { return long(getsid(0)); }},
    {"tcgetpgrp", [] { return long(tcgetpgrp(0)); }},
    {"tcsetpgrp", [] { return long(tcsetpgrp(0, 1)); }},
    {"getpgid_other", [] { return long(getpgid(0x7ffffff0)); }},
    {"utimensat", [] { return long(utimensat(AT_FDCWD, "/tmp/a", no_times, 0)); }},
    {"futimens", [] { return long(futimens(1, no_times)); }},
    {"utime", [] { return long(utime("/tmp/a", &no_utimbuf)); }},
    {"uname", [] { return long(uname(&names)); }},
    {"mknod_char", [] { return long(mknod("/tmp/a", S_IFCHR | 0600, 0x0501)); }},
    {"mknod_regular", [] { return long(mknod("/tmp/a", S_IFREG | 0600, 0)); }},
    {"mknodat_block", [] { return long(mknodat(AT_FDCWD, "/tmp/a", S_IFBLK | 0600, 1)); }},
};

// The calls a case may make on the way: getpid to tell its own process
// from another; nothing that acts.
long acting_calls()
{
    // Counts since the last calls_reset, so reset before the call under test. One getpid gives 1 -
    // 1 = 0, and one getpid plus one other call gives 1.
    return th::calls_count() - th::count_calls(SYS_getpid);
}

}  // namespace

TEST(unsupported_calls_fail_with_enosys_without_reaching_the_kernel)
{
    for (const unsupported_case &row : UNSUPPORTED) {
        th::set_case(row.name);
        th::calls_reset();
        // Without this, ENOSYS left by the previous row would hide a call that returns -1 but
        // never sets errno.
        errno = 0;
        CHECK_EQ(row.call(), -1L);
        CHECK_EQ(errno, ENOSYS);
        CHECK_EQ(acting_calls(), 0L);
    }
}

TEST(every_process_leads_its_own_group)
{
    // Zero and the process's own id are two ways to name the caller, and both must give the id
    // getpid returns. A negative id is an invalid argument, unlike another process's id, which
    // gets ENOSYS in the table above.
    pid_t own = getpid();
    CHECK_EQ(getpgrp(), own);
    CHECK_EQ(getpgid(0), own);
    CHECK_EQ(getpgid(own), own);
    errno = 0;
    CHECK_EQ(getpgid(-1), -1);
    CHECK_EQ(errno, EINVAL);
}

TEST(mknod_refuses_types_it_does_not_know)
{
    // The last value matches none of the S_IF type constants, so it covers a type that is simply
    // undefined.
    const mode_t types[] = {S_IFDIR, S_IFLNK, 0150000};
    for (mode_t type : types) {
        th::set_case(long(type));
        th::calls_reset();
        errno = 0;
        CHECK_EQ(mknod("/tmp/unsupported-node", type | 0600, 0), -1);
        CHECK_EQ(errno, EINVAL);
        // Stricter than acting_calls: even a getpid would fail here, because the type must be
        // refused before any call.
        CHECK_EQ(th::calls_count(), 0L);
    }
}

TEST(terminal_names_fail_with_enotty_for_other_files_and_enosys_for_terminals)
{
    int fds[2];
    // A pipe gives open descriptors that are not terminals, so the failure is ENOTTY and not a bad
    // descriptor.
    CHECK_EQ(pipe(fds), 0);
    errno = 0;
    CHECK(ttyname(fds[0]) == nullptr);
    CHECK_EQ(errno, ENOTTY);
    // ttyname_r returns its error and leaves errno alone. Seven is neither ENOTTY nor ENOSYS, so
    // an overwrite would show.
    errno = 7;
    CHECK_EQ(ttyname_r(fds[0], buffer, sizeof buffer), ENOTTY);
    CHECK_EQ(errno, 7);

    // A descriptor the kernel takes for a terminal.
    CHECK(th::inject("tcgetattr:retval=0"));
    errno = 0;
    CHECK(ttyname(fds[1]) == nullptr);
    CHECK_EQ(errno, ENOSYS);
    errno = 7;
    CHECK_EQ(ttyname_r(fds[1], buffer, sizeof buffer), ENOSYS);
    CHECK_EQ(errno, 7);
    // Dropped before the test ends, so that later terminal checks get real answers again.
    th::inject_clear();
    close(fds[0]);
    close(fds[1]);
}

TEST(effective_ids_change_only_where_setuid_would_change_nothing_else)
{
    uid_t euid = geteuid();
    gid_t egid = getegid();
    th::calls_reset();
    // Setting the id already held succeeds with no setuid or setgid. Only those two are counted,
    // so looking up the current ids is allowed.
    CHECK_EQ(seteuid(euid), 0);
    CHECK_EQ(setegid(egid), 0);
    CHECK_EQ(th::count_calls(SYS_setuid) + th::count_calls(SYS_setgid), 0L);

    errno = 0;
    // The cast gives the all-ones id, which is refused as invalid whoever runs the test.
    CHECK_EQ(seteuid(static_cast<uid_t>(-1)), -1);
    CHECK_EQ(errno, EINVAL);
    errno = 0;
    CHECK_EQ(setegid(static_cast<gid_t>(-1)), -1);
    CHECK_EQ(errno, EINVAL);

    th::calls_reset();
    if (euid == 0) {
        // The superuser would lose its real id too.
        errno = 0;
        CHECK_EQ(seteuid(4321), -1);
        CHECK_EQ(errno, ENOSYS);
        errno = 0;
        CHECK_EQ(setegid(4321), -1);
        CHECK_EQ(errno, ENOSYS);
        CHECK_EQ(th::count_calls(SYS_setuid) + th::count_calls(SYS_setgid), 0L);
    } else {
        // An unprivileged change is setuid's own, refused by the kernel
        // for an id the process does not hold.
        errno = 0;
        // With euid 1000 this asks for 1001. The test relies on that not being the real or saved
        // id, or the kernel would allow it.
        CHECK_EQ(seteuid(euid + 1), -1);
        CHECK_EQ(errno, EPERM);
        hk_call_record seen;
        // Finds the first setuid since the reset, proving that EPERM came after a real call
        // carrying the requested id.
        CHECK(th::find_call(SYS_setuid, 0, seen));
        CHECK_EQ(seen.args[0], long(euid + 1));
    }
}
