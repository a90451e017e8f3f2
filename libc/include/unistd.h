#ifndef _UNISTD_H
#define _UNISTD_H

#include <features.h>
#include <stddef.h>
#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

#define STDIN_FILENO 0
#define STDOUT_FILENO 1
#define STDERR_FILENO 2

#ifndef SEEK_SET
#define SEEK_SET 0
#define SEEK_CUR 1
#define SEEK_END 2
#endif

/* ---- start-up and termination ---- */
extern char **environ;
__attribute__((noreturn)) void _exit(int status);

/* ---- file and descriptor calls ---- */
#define F_OK 0
#define X_OK 1
#define W_OK 2
#define R_OK 4

ssize_t read(int fd, void *buf, size_t n);
ssize_t write(int fd, const void *buf, size_t n);
ssize_t pread(int fd, void *buf, size_t n, off_t off);
ssize_t pwrite(int fd, const void *buf, size_t n, off_t off);
int close(int fd);
off_t lseek(int fd, off_t off, int whence);
int dup(int fd);
int dup2(int oldfd, int newfd);
int pipe(int fds[2]);
#if __OSLIBC_GNU
int dup3(int oldfd, int newfd, int flags);
int pipe2(int fds[2], int flags);
#endif
int access(const char *path, int mode);
int unlink(const char *path);
int rmdir(const char *path);
/* The directory descriptor is not looked at (see AT_FDCWD in fcntl.h). */
int faccessat(int dirfd, const char *path, int mode, int flags);
int unlinkat(int dirfd, const char *path, int flags);
int fsync(int fd);
int fdatasync(int fd);
void sync(void);
int chown(const char *path, uid_t uid, gid_t gid);
int fchown(int fd, uid_t uid, gid_t gid);
int lchown(const char *path, uid_t uid, gid_t gid);
int isatty(int fd);
char *getcwd(char *buf, size_t size);
/* Locks through fcntl's record locks; F_TLOCK and F_TEST report a
 * conflicting lock with EACCES or EAGAIN. */
#define F_ULOCK 0
#define F_LOCK 1
#define F_TLOCK 2
#define F_TEST 3
int lockf(int fd, int cmd, off_t len);
/* AT_SYMLINK_NOFOLLOW makes it lchown; the directory descriptor is not
 * looked at. */
int fchownat(int dirfd, const char *path, uid_t uid, gid_t gid, int flags);
/* The kernel has no links, working directories other than the root, size
 * changes or terminal names: these fail with ENOSYS (ttyname and ttyname_r
 * with ENOTTY for a descriptor that is not a terminal). */
int link(const char *old, const char *new_path);
int linkat(int olddirfd, const char *old, int newdirfd, const char *new_path, int flags);
int symlink(const char *target, const char *path);
int symlinkat(const char *target, int dirfd, const char *path);
ssize_t readlink(const char *path, char *buf, size_t size);
ssize_t readlinkat(int dirfd, const char *path, char *buf, size_t size);
int chdir(const char *path);
int fchdir(int fd);
int truncate(const char *path, off_t length);
int ftruncate(int fd, off_t length);
char *ttyname(int fd);
int ttyname_r(int fd, char *buf, size_t size);

/* ---- process, identity, time calls ---- */
pid_t getpid(void);
pid_t getppid(void);
pid_t fork(void);
int execve(const char *path, char *const argv[], char *const envp[]);
int execv(const char *path, char *const argv[]);
/* The p forms look a name without '/' up in PATH ("/bin:/usr/bin" when
 * unset); a file that is not a program is not handed to a shell.  The l
 * forms take at most 16383 arguments before their null. */
int execvp(const char *file, char *const argv[]);
#if __OSLIBC_GNU
int execvpe(const char *file, char *const argv[], char *const envp[]);
#endif
int execl(const char *path, const char *arg, ...);
int execlp(const char *file, const char *arg, ...);
int execle(const char *path, const char *arg, ...);
unsigned sleep(unsigned seconds);
#if __OSLIBC_MISC || (__OSLIBC_XOPEN >= 500 && __OSLIBC_XOPEN < 700)
int usleep(useconds_t usec);
#endif
int pause(void);
unsigned alarm(unsigned seconds);
uid_t getuid(void);
uid_t geteuid(void);
gid_t getgid(void);
gid_t getegid(void);
int setuid(uid_t uid);
int setgid(gid_t gid);
#if __OSLIBC_GNU
int getresuid(uid_t *r, uid_t *e, uid_t *s);
int getresgid(gid_t *r, gid_t *e, gid_t *s);
#endif
int getgroups(int size, gid_t list[]);
/* An effective id other than the current one is set with setuid or
 * setgid, which change only the effective id for an unprivileged process;
 * a privileged process would lose its real id as well, so for it these
 * fail with ENOSYS. */
int seteuid(uid_t uid);
int setegid(gid_t gid);
/* There are no process groups or sessions: every process leads a group of
 * its own (getpgrp and getpgid(0) answer getpid()); the other calls fail
 * with ENOSYS. */
pid_t getpgrp(void);
pid_t getpgid(pid_t pid);
int setpgid(pid_t pid, pid_t pgid);
pid_t setsid(void);
pid_t getsid(pid_t pid);
pid_t tcgetpgrp(int fd);
int tcsetpgrp(int fd, pid_t pgrp);
/* No scheduling priorities, no host name, no executing a descriptor:
 * ENOSYS. */
int nice(int incr);
int gethostname(char *name, size_t size);
int fexecve(int fd, char *const argv[], char *const envp[]);
/* The login name is the LOGNAME environment variable's value. */
char *getlogin(void);
int getlogin_r(char *buf, size_t size);
/* Runs, in order, every function the kernel hands over for this process;
 * returns the kernel's first negative answer. */
long run_queued_calls(void);

/* ---- command-line options ---- */
extern char *optarg;
extern int optind, opterr, optopt;
int getopt(int argc, char *const argv[], const char *optstring);

/* ---- system limits ---- */
#define _POSIX_VERSION 200809L

#define _SC_ARG_MAX 0
#define _SC_CHILD_MAX 1
#define _SC_CLK_TCK 2
#define _SC_NGROUPS_MAX 3
#define _SC_OPEN_MAX 4
#define _SC_STREAM_MAX 5
#define _SC_TZNAME_MAX 6
#define _SC_JOB_CONTROL 7
#define _SC_VERSION 29
#define _SC_PAGESIZE 30
#define _SC_PAGE_SIZE _SC_PAGESIZE
#define _SC_LINE_MAX 43
#define _SC_IOV_MAX 60
#define _SC_THREADS 67
#define _SC_NPROCESSORS_CONF 83
#define _SC_NPROCESSORS_ONLN 84
#define _SC_ATEXIT_MAX 87
#define _SC_HOST_NAME_MAX 180

#define _PC_LINK_MAX 0
#define _PC_MAX_CANON 1
#define _PC_MAX_INPUT 2
#define _PC_NAME_MAX 3
#define _PC_PATH_MAX 4
#define _PC_PIPE_BUF 5
#define _PC_CHOWN_RESTRICTED 6
#define _PC_NO_TRUNC 7
#define _PC_VDISABLE 8
#define _PC_FILESIZEBITS 13

long sysconf(int name);
long pathconf(const char *path, int name);
long fpathconf(int fd, int name);
#if __OSLIBC_MISC
int getpagesize(void);
#endif

#define _CS_PATH 0
size_t confstr(int name, char *buf, size_t size);

/* ---- byte order ---- */
void swab(const void *from, void *to, ssize_t n);

/* ---- checked variants, for _FORTIFY_SOURCE ---- */
ssize_t __read_chk(int fd, void *buf, size_t n, size_t buflen);
ssize_t __pread_chk(int fd, void *buf, size_t n, off_t off, size_t buflen);
char *__getcwd_chk(char *buf, size_t size, size_t buflen);
ssize_t __readlink_chk(const char *path, char *buf, size_t size, size_t buflen);
int __ttyname_r_chk(int fd, char *buf, size_t size, size_t buflen);
int __gethostname_chk(char *name, size_t size, size_t buflen);
int __getlogin_r_chk(char *buf, size_t size, size_t buflen);
size_t __confstr_chk(int name, char *buf, size_t size, size_t buflen);

#if __OSLIBC_MISC
/* A daemon needs its own session, and the OS has no setsid: ENOSYS. */
int daemon(int nochdir, int noclose);
#endif

#if __OSLIBC_FORTIFY
__OSLIBC_FORTIFY_FN ssize_t read(int fd, void *buf, size_t n)
{
    return __read_chk(fd, buf, n, __oslibc_bos0(buf));
}
__OSLIBC_FORTIFY_FN ssize_t pread(int fd, void *buf, size_t n, off_t off)
{
    return __pread_chk(fd, buf, n, off, __oslibc_bos0(buf));
}
__OSLIBC_FORTIFY_FN char *getcwd(char *buf, size_t size)
{
    return __getcwd_chk(buf, size, __oslibc_bos(buf));
}
__OSLIBC_FORTIFY_FN ssize_t readlink(const char *path, char *buf, size_t size)
{
    return __readlink_chk(path, buf, size, __oslibc_bos(buf));
}
__OSLIBC_FORTIFY_FN int ttyname_r(int fd, char *buf, size_t size)
{
    return __ttyname_r_chk(fd, buf, size, __oslibc_bos(buf));
}
__OSLIBC_FORTIFY_FN int gethostname(char *name, size_t size)
{
    return __gethostname_chk(name, size, __oslibc_bos(name));
}
__OSLIBC_FORTIFY_FN int getlogin_r(char *buf, size_t size)
{
    return __getlogin_r_chk(buf, size, __oslibc_bos(buf));
}
__OSLIBC_FORTIFY_FN size_t confstr(int name, char *buf, size_t size)
{
    return __confstr_chk(name, buf, size, __oslibc_bos(buf));
}
#endif

#ifdef __cplusplus
}
#endif

#endif
