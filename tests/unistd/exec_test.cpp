// The PATH search of execvp and execvpe, and the list forms, as the kernel
// sees them.  Every execve is made to fail by a fault rule naming the path
// it must carry, with an error of its own, so the log's results show which
// paths were tried and in what order.
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "libc/sys/syscall.h"
#include "tests/harness/harness.h"

using namespace libc;

namespace {

char prog[] = "prog";
char one[] = "one";
char *args[] = {prog, one, nullptr};
char entry[] = "ONLY=1";
char *own_env[] = {entry, nullptr};

void fail_path(const char *path, const char *error)
{
    char rule[256];
    snprintf(rule, sizeof rule, "execve:path=%s:error=%s", path, error);
    CHECK(th::inject(rule));
}

// The execve calls seen since the reset: their results, all injected, all
// with the given vectors.
void check_execs(const long *results, long count, char *const *argv, char *const *envp)
{
    CHECK_EQ(th::calls_count(), count);
    CHECK_EQ(th::count_calls(SYS_execve), count);
    for (long i = 0; i < count; ++i) {
        th::set_case(i);
        hk_call_record seen;
        CHECK(th::find_call(SYS_execve, i, seen));
        CHECK_EQ(seen.result, results[i]);
        CHECK_EQ(seen.injected, 1);
        CHECK_EQ(seen.args[1], reinterpret_cast<long>(argv));
        CHECK_EQ(seen.args[2], reinterpret_cast<long>(envp));
    }
}

}  // namespace

TEST(execvp_tries_each_directory_in_order)
{
    // An empty entry stands for the current directory: the bare name.
    CHECK_EQ(setenv("PATH", "/tmp/a:/tmp/b::/tmp/c", 1), 0);
    fail_path("/tmp/a/prog", "ENOENT");
    fail_path("/tmp/b/prog", "ENOTDIR");
    fail_path("prog", "ELOOP");
    fail_path("/tmp/c/prog", "ENAMETOOLONG");
    th::calls_reset();
    errno = 0;
    CHECK_EQ(execvp("prog", args), -1);
    CHECK_EQ(errno, ENOENT);
    const long results[] = {-ENOENT, -ENOTDIR, -ELOOP, -ENAMETOOLONG};
    check_execs(results, 4, args, environ);
}

TEST(execvp_reports_a_refused_file_once_nothing_runs)
{
    CHECK_EQ(setenv("PATH", "/tmp/a:/tmp/b:/tmp/c", 1), 0);
    fail_path("/tmp/a/prog", "ENOENT");
    fail_path("/tmp/b/prog", "EACCES");
    fail_path("/tmp/c/prog", "ENOENT");
    th::calls_reset();
    errno = 0;
    CHECK_EQ(execvp("prog", args), -1);
    CHECK_EQ(errno, EACCES);
    const long results[] = {-ENOENT, -EACCES, -ENOENT};
    check_execs(results, 3, args, environ);
}

TEST(execvp_stops_at_a_file_found_that_cannot_run)
{
    // No shell takes a file that is not a program.
    struct {
        const char *name;
        int error;
    } rows[] = {{"ENOEXEC", ENOEXEC}, {"E2BIG", E2BIG}, {"EIO", EIO}, {"EFAULT", EFAULT}};
    CHECK_EQ(setenv("PATH", "/tmp/a:/tmp/b", 1), 0);
    for (const auto &row : rows) {
        th::set_case(row.name);
        th::inject_clear();
        fail_path("/tmp/a/prog", "ENOENT");
        fail_path("/tmp/b/prog", row.name);
        th::calls_reset();
        errno = 0;
        CHECK_EQ(execvp("prog", args), -1);
        CHECK_EQ(errno, row.error);
        const long results[] = {-ENOENT, -long(row.error)};
        check_execs(results, 2, args, environ);
    }
}

TEST(execvp_without_path_searches_bin_then_usr_bin)
{
    CHECK_EQ(unsetenv("PATH"), 0);
    fail_path("/bin/prog", "ENOENT");
    fail_path("/usr/bin/prog", "ENOTDIR");
    th::calls_reset();
    CHECK_EQ(execvp("prog", args), -1);
    CHECK_EQ(errno, ENOENT);
    const long results[] = {-ENOENT, -ENOTDIR};
    check_execs(results, 2, args, environ);
}

TEST(names_with_a_slash_are_not_searched)
{
    CHECK_EQ(setenv("PATH", "/tmp/a", 1), 0);
    CHECK(th::inject("execve:error=EACCES"));
    const char *names[] = {"./prog", "/tmp/x/prog", "sub/prog", "prog/"};
    for (const char *name : names) {
        th::set_case(name);
        th::calls_reset();
        CHECK_EQ(execvpe(name, args, own_env), -1);
        CHECK_EQ(errno, EACCES);
        hk_call_record seen;
        CHECK_EQ(th::calls_count(), 1);
        CHECK(th::find_call(SYS_execve, 0, seen));
        CHECK_EQ(seen.args[0], reinterpret_cast<long>(name));
        CHECK_EQ(seen.args[2], reinterpret_cast<long>(own_env));
    }
}

TEST(execvpe_passes_its_own_environment_to_every_try)
{
    CHECK_EQ(setenv("PATH", "/tmp/a:/tmp/b", 1), 0);
    fail_path("/tmp/a/prog", "ENOENT");
    fail_path("/tmp/b/prog", "ENOENT");
    th::calls_reset();
    CHECK_EQ(execvpe("prog", args, own_env), -1);
    const long results[] = {-ENOENT, -ENOENT};
    check_execs(results, 2, args, own_env);
}

TEST(names_that_cannot_be_found_make_no_call)
{
    char long_name[300];
    memset(long_name, 'n', sizeof long_name - 1);
    long_name[sizeof long_name - 1] = '\0';
    struct {
        const char *label;
        const char *name;
        int error;
    } rows[] = {{"empty", "", ENOENT}, {"longer than NAME_MAX", long_name, ENAMETOOLONG}};
    CHECK(th::inject("execve:error=EIO"));
    for (const auto &row : rows) {
        th::set_case(row.label);
        th::calls_reset();
        errno = 0;
        CHECK_EQ(execvp(row.name, args), -1);
        CHECK_EQ(errno, row.error);
        CHECK_EQ(th::calls_count(), 0);
    }
}

TEST(a_directory_too_long_for_a_name_is_skipped)
{
    static char path[5000];
    memset(path, 'd', 4500);
    strcpy(path + 4500, ":/tmp/b");
    CHECK_EQ(setenv("PATH", path, 1), 0);
    fail_path("/tmp/b/prog", "ENOTDIR");
    th::calls_reset();
    CHECK_EQ(execvp("prog", args), -1);
    CHECK_EQ(errno, ENOENT);
    const long results[] = {-ENOTDIR};
    check_execs(results, 1, args, environ);
}

TEST(list_forms_pass_their_environment)
{
    CHECK_EQ(setenv("PATH", "/tmp/a:/tmp/b", 1), 0);
    CHECK(th::inject("execve:error=ENOENT"));
    th::calls_reset();
    CHECK_EQ(execl("/tmp/a/prog", "prog", "x", nullptr), -1);
    CHECK_EQ(execle("/tmp/a/prog", "prog", nullptr, own_env), -1);
    CHECK_EQ(execlp("prog", "prog", "x", "y", nullptr), -1);
    CHECK_EQ(errno, ENOENT);
    CHECK_EQ(th::count_calls(SYS_execve), 4);
    hk_call_record seen;
    CHECK(th::find_call(SYS_execve, 0, seen));
    CHECK_EQ(seen.args[2], reinterpret_cast<long>(environ));
    CHECK(th::find_call(SYS_execve, 1, seen));
    CHECK_EQ(seen.args[2], reinterpret_cast<long>(own_env));
    CHECK(th::find_call(SYS_execve, 3, seen));
    CHECK_EQ(seen.args[2], reinterpret_cast<long>(environ));
}
