// posix_spawn and posix_spawnp: the program starts with the file actions
// applied, and every failure, the exec's among them, comes back as the
// result.
#include <errno.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "libc/sys/syscall.h"
#include "tests/harness/harness.h"

namespace {

constexpr const char TARGET[] = "/spawn-dir/spawn_target";

// What the target wrote to the pipe it was given as descriptor 1.
void read_output(int fd, char *out, size_t size)
{
    size_t got = 0;
    for (ssize_t r; got + 1 < size && (r = read(fd, out + got, size - 1 - got)) > 0;)
        got += static_cast<size_t>(r);
    out[got] = '\0';
}

// Spawns with the pipe's write end as the child's standard output (and
// the given extra actions first); the child's output, or the error.
int spawn_and_read(bool search, const char *path, posix_spawn_file_actions_t *extra,
                   const posix_spawnattr_t *attr, char *out, size_t size)
{
    int fds[2];
    CHECK_EQ(pipe(fds), 0);
    posix_spawn_file_actions_t local;
    posix_spawn_file_actions_t *actions = extra;
    if (actions == nullptr) {
        posix_spawn_file_actions_init(&local);
        actions = &local;
    }
    posix_spawn_file_actions_adddup2(actions, fds[1], 1);
    posix_spawn_file_actions_addclose(actions, fds[0]);
    char arg0[] = "spawn_target", arg1[] = "one", arg2[] = "two";
    char *argv[] = {arg0, arg1, arg2, nullptr};
    char env0[] = "SPAWNED=yes";
    char *envp[] = {env0, nullptr};
    pid_t pid = 0;
    int error = search ? posix_spawnp(&pid, path, actions, attr, argv, envp)
                       : posix_spawn(&pid, path, actions, attr, argv, envp);
    close(fds[1]);
    if (error == 0) {
        CHECK_GT(pid, 0);
        read_output(fds[0], out, size);
    }
    close(fds[0]);
    posix_spawn_file_actions_destroy(actions);
    return error;
}

}  // namespace

TEST(the_program_starts_with_its_arguments_environment_and_actions)
{
    char out[128];
    CHECK_EQ(spawn_and_read(false, TARGET, nullptr, nullptr, out, sizeof out), 0);
    CHECK_STR(out, "one two yes no-fd5");
    // An open action puts a file at descriptor 5 for the child alone.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    CHECK_EQ(posix_spawn_file_actions_addopen(&actions, 5, "/tmp/spawn-file", O_WRONLY | O_CREAT, 0600), 0);
    CHECK_EQ(spawn_and_read(false, TARGET, &actions, nullptr, out, sizeof out), 0);
    CHECK_STR(out, "one two yes fd5");
    CHECK_EQ(access("/tmp/spawn-file", F_OK), 0);
    CHECK_EQ(fcntl(5, F_GETFD), -1);
}

TEST(posix_spawnp_searches_path)
{
    CHECK_EQ(setenv("PATH", "/tmp/none:/spawn-dir", 1), 0);
    char out[128];
    CHECK_EQ(spawn_and_read(true, "spawn_target", nullptr, nullptr, out, sizeof out), 0);
    CHECK_STR(out, "one two yes no-fd5");
    CHECK_EQ(spawn_and_read(true, "no_such_program", nullptr, nullptr, out, sizeof out), ENOENT);
}

TEST(failures_come_back_as_the_result)
{
    char out[128];
    CHECK_EQ(spawn_and_read(false, "/spawn-dir/missing", nullptr, nullptr, out, sizeof out), ENOENT);
    CHECK_EQ(spawn_and_read(false, "/tmp", nullptr, nullptr, out, sizeof out), EACCES);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 6, "/tmp/missing/file", O_RDONLY, 0);
    CHECK_EQ(spawn_and_read(false, TARGET, &actions, nullptr, out, sizeof out), ENOENT);
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, 9);
    CHECK_EQ(spawn_and_read(false, TARGET, &actions, nullptr, out, sizeof out), EBADF);
    CHECK_EQ(posix_spawn_file_actions_addclose(&actions, -1), EBADF);
    posix_spawn_file_actions_destroy(&actions);
    // The fork's own failure.
    CHECK(th::inject("fork:error=EAGAIN"));
    CHECK_EQ(spawn_and_read(false, TARGET, nullptr, nullptr, out, sizeof out), EAGAIN);
}

TEST(attributes_that_can_hold_are_met_and_others_fail)
{
    posix_spawnattr_t attr;
    CHECK_EQ(posix_spawnattr_init(&attr), 0);
    CHECK_EQ(posix_spawnattr_setflags(&attr, 0x4000), EINVAL);
    CHECK_EQ(posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF |
                                                 POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_RESETIDS),
             0);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    posix_spawnattr_setsigmask(&attr, &set);
    sigset_t back;
    posix_spawnattr_getsigmask(&attr, &back);
    CHECK(sigismember(&back, SIGINT));
    char out[128];
    CHECK_EQ(spawn_and_read(false, TARGET, nullptr, &attr, out, sizeof out), 0);
    CHECK_STR(out, "one two yes no-fd5");
    posix_spawnattr_setpgroup(&attr, 4242);
    CHECK_EQ(spawn_and_read(false, TARGET, nullptr, &attr, out, sizeof out), ENOSYS);
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSCHEDULER);
    CHECK_EQ(posix_spawnattr_setschedpolicy(&attr, 9), EINVAL);
    posix_spawnattr_setschedpolicy(&attr, SCHED_FIFO);
    CHECK_EQ(spawn_and_read(false, TARGET, nullptr, &attr, out, sizeof out), ENOSYS);
    posix_spawnattr_destroy(&attr);
}
