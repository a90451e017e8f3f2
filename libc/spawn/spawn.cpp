// posix_spawn over fork and execve.  The child reports a failure (of a
// file action, an attribute or the exec) as an errno value through a
// close-on-exec pipe and ends with status 127; a successful execve closes
// the pipe, so the parent reads nothing and knows the program started.
#include <errno.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "libc/sys/syscall.h"

struct __oslibc_spawn_action {
    enum { OPEN, CLOSE, DUP2 } kind;
    int fd;
    int other_fd;
    int flags;
    mode_t mode;
    char *path;
};

using namespace libc;

namespace {

using spawn_action = __oslibc_spawn_action;

int add_action(posix_spawn_file_actions_t *actions, const spawn_action &action)
{
    if (action.fd < 0 || action.fd >= sysconf(_SC_OPEN_MAX))
        return EBADF;
    if (actions->__count == actions->__capacity) {
        int capacity = actions->__capacity == 0 ? 4 : actions->__capacity * 2;
        auto *grown = static_cast<spawn_action *>(
            realloc(actions->__actions, static_cast<size_t>(capacity) * sizeof(spawn_action)));
        if (grown == nullptr)
            return ENOMEM;
        actions->__actions = grown;
        actions->__capacity = capacity;
    }
    actions->__actions[actions->__count++] = action;
    return 0;
}

// Keeps the report pipe clear of a descriptor an action is about to use.
int move_report_off(int report, int fd)
{
    if (report != fd)
        return report;
    int moved = fcntl(report, F_DUPFD_CLOEXEC, report + 1);
    close(report);
    return moved;
}

// The child's part: 0 never comes back from a successful exec; otherwise
// the errno value of what failed.
int run_child(int report, const char *path, bool search, const posix_spawn_file_actions_t *actions,
              const posix_spawnattr_t *attr, char *const argv[], char *const envp[], int *report_out)
{
    short flags = attr != nullptr ? attr->__flags : 0;
    if ((flags & POSIX_SPAWN_SETPGROUP) && attr->__pgroup != 0)
        return ENOSYS;
    if ((flags & POSIX_SPAWN_SETSCHEDULER) &&
        (attr->__policy != SCHED_OTHER || attr->__schedparam.sched_priority != 0))
        return ENOSYS;
    if ((flags & POSIX_SPAWN_SETSCHEDPARAM) && attr->__schedparam.sched_priority != 0)
        return ENOSYS;
    if ((flags & POSIX_SPAWN_RESETIDS) && (setgid(getgid()) != 0 || setuid(getuid()) != 0))
        return errno;
    for (int i = 0; actions != nullptr && i < actions->__count; ++i) {
        const spawn_action &a = actions->__actions[i];
        report = move_report_off(report, a.fd);
        *report_out = report;
        if (report < 0)
            return errno;
        if (a.kind == spawn_action::OPEN) {
            int fd = open(a.path, a.flags, a.mode);
            if (fd < 0)
                return errno;
            if (fd != a.fd) {
                if (dup2(fd, a.fd) < 0)
                    return errno;
                close(fd);
            }
        } else if (a.kind == spawn_action::CLOSE) {
            if (close(a.fd) != 0)
                return errno;
        } else if (a.other_fd == a.fd) {
            // A descriptor duplicated onto itself stays open across exec.
            int fd_flags = fcntl(a.fd, F_GETFD);
            if (fd_flags < 0 || fcntl(a.fd, F_SETFD, fd_flags & ~FD_CLOEXEC) < 0)
                return errno;
        } else if (dup2(a.other_fd, a.fd) < 0) {
            return errno;
        }
    }
    if (search)
        execvpe(path, argv, envp);
    else
        execve(path, argv, envp);
    return errno;
}

int spawn(pid_t *pid, const char *path, bool search, const posix_spawn_file_actions_t *actions,
          const posix_spawnattr_t *attr, char *const argv[], char *const envp[])
{
    if (envp == nullptr)
        envp = environ;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return errno;
    // The kernel's fork, without the pthread_atfork handlers.
    long child = sys_call0(SYS_fork);
    if (child < 0) {
        int error = errno;
        close(fds[0]);
        close(fds[1]);
        return error;
    }
    if (child == 0) {
        close(fds[0]);
        int report = fds[1];
        int error = run_child(report, path, search, actions, attr, argv, envp, &report);
        write(report, &error, sizeof error);
        _exit(127);
    }
    close(fds[1]);
    int error = 0;
    ssize_t got;
    do {
        got = read(fds[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    close(fds[0]);
    if (got != static_cast<ssize_t>(sizeof error))
        error = 0;
    if (error == 0 && pid != nullptr)
        *pid = static_cast<pid_t>(child);
    return error;
}

}  // namespace

extern "C" {

[[gnu::weak]] int posix_spawn(pid_t *pid, const char *path, const posix_spawn_file_actions_t *actions,
                              const posix_spawnattr_t *attr, char *const argv[], char *const envp[])
{
    return spawn(pid, path, false, actions, attr, argv, envp);
}

[[gnu::weak]] int posix_spawnp(pid_t *pid, const char *file, const posix_spawn_file_actions_t *actions,
                               const posix_spawnattr_t *attr, char *const argv[], char *const envp[])
{
    return spawn(pid, file, strchr(file, '/') == nullptr, actions, attr, argv, envp);
}

[[gnu::weak]] int posix_spawn_file_actions_init(posix_spawn_file_actions_t *actions)
{
    *actions = {0, 0, nullptr};
    return 0;
}

[[gnu::weak]] int posix_spawn_file_actions_destroy(posix_spawn_file_actions_t *actions)
{
    for (int i = 0; i < actions->__count; ++i)
        free(actions->__actions[i].path);
    free(actions->__actions);
    *actions = {0, 0, nullptr};
    return 0;
}

[[gnu::weak]] int posix_spawn_file_actions_addopen(posix_spawn_file_actions_t *actions, int fd,
                                                   const char *path, int flags, mode_t mode)
{
    char *copy = strdup(path);
    if (copy == nullptr)
        return ENOMEM;
    int error = add_action(actions, {spawn_action::OPEN, fd, -1, flags, mode, copy});
    if (error != 0)
        free(copy);
    return error;
}

[[gnu::weak]] int posix_spawn_file_actions_addclose(posix_spawn_file_actions_t *actions, int fd)
{
    return add_action(actions, {spawn_action::CLOSE, fd, -1, 0, 0, nullptr});
}

[[gnu::weak]] int posix_spawn_file_actions_adddup2(posix_spawn_file_actions_t *actions, int fd, int new_fd)
{
    if (fd < 0 || fd >= sysconf(_SC_OPEN_MAX))
        return EBADF;
    return add_action(actions, {spawn_action::DUP2, new_fd, fd, 0, 0, nullptr});
}

[[gnu::weak]] int posix_spawnattr_init(posix_spawnattr_t *attr)
{
    memset(attr, 0, sizeof *attr);
    attr->__policy = SCHED_OTHER;
    return 0;
}

[[gnu::weak]] int posix_spawnattr_destroy(posix_spawnattr_t *) { return 0; }

[[gnu::weak]] int posix_spawnattr_getflags(const posix_spawnattr_t *attr, short *flags)
{
    *flags = attr->__flags;
    return 0;
}

[[gnu::weak]] int posix_spawnattr_setflags(posix_spawnattr_t *attr, short flags)
{
    constexpr short KNOWN = POSIX_SPAWN_RESETIDS | POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF |
                            POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSCHEDPARAM | POSIX_SPAWN_SETSCHEDULER;
    if ((flags & ~KNOWN) != 0)
        return EINVAL;
    attr->__flags = flags;
    return 0;
}

[[gnu::weak]] int posix_spawnattr_getpgroup(const posix_spawnattr_t *attr, pid_t *pgroup)
{
    *pgroup = attr->__pgroup;
    return 0;
}

[[gnu::weak]] int posix_spawnattr_setpgroup(posix_spawnattr_t *attr, pid_t pgroup)
{
    attr->__pgroup = pgroup;
    return 0;
}

[[gnu::weak]] int posix_spawnattr_getschedparam(const posix_spawnattr_t *attr, struct sched_param *param)
{
    *param = attr->__schedparam;
    return 0;
}

[[gnu::weak]] int posix_spawnattr_setschedparam(posix_spawnattr_t *attr, const struct sched_param *param)
{
    attr->__schedparam = *param;
    return 0;
}

[[gnu::weak]] int posix_spawnattr_getschedpolicy(const posix_spawnattr_t *attr, int *policy)
{
    *policy = attr->__policy;
    return 0;
}

[[gnu::weak]] int posix_spawnattr_setschedpolicy(posix_spawnattr_t *attr, int policy)
{
    if (policy != SCHED_OTHER && policy != SCHED_FIFO && policy != SCHED_RR)
        return EINVAL;
    attr->__policy = policy;
    return 0;
}

[[gnu::weak]] int posix_spawnattr_getsigdefault(const posix_spawnattr_t *attr, sigset_t *signals)
{
    *signals = attr->__sigdefault;
    return 0;
}

[[gnu::weak]] int posix_spawnattr_setsigdefault(posix_spawnattr_t *attr, const sigset_t *signals)
{
    attr->__sigdefault = *signals;
    return 0;
}

[[gnu::weak]] int posix_spawnattr_getsigmask(const posix_spawnattr_t *attr, sigset_t *signals)
{
    *signals = attr->__sigmask;
    return 0;
}

[[gnu::weak]] int posix_spawnattr_setsigmask(posix_spawnattr_t *attr, const sigset_t *signals)
{
    attr->__sigmask = *signals;
    return 0;
}

}  // extern "C"
