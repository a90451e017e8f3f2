// Path and file-status calls: status records, permissions, ownership,
// creating and removing names.
#include <errno.h>
#include <fcntl.h>
#include <stddef.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "libc/sys/syscall.h"

// The kernel fills the record; the library reads only the size.
static_assert(offsetof(struct stat, st_size) == 48, "st_size must sit at byte 48");
static_assert(sizeof(struct stat) <= 152, "the kernel writes at most 152 bytes");
static_assert(sizeof(((struct stat *)nullptr)->st_size) == 8, "st_size is a 64-bit count");

using namespace libc;

extern "C" {

[[gnu::weak]] int stat(const char *path, struct stat *st)
{
    return static_cast<int>(sys_call2(SYS_stat, sys_arg(path), sys_arg(st)));
}

// Links are not told apart from what they name.
[[gnu::weak]] int lstat(const char *path, struct stat *st) { return stat(path, st); }

[[gnu::weak]] int fstat(int fd, struct stat *st)
{
    return static_cast<int>(sys_call2(SYS_fstat, sys_arg(fd), sys_arg(st)));
}

[[gnu::weak]] int chmod(const char *path, mode_t mode)
{
    return static_cast<int>(sys_call2(SYS_chmod, sys_arg(path), sys_arg(mode)));
}

[[gnu::weak]] int fchmod(int fd, mode_t mode)
{
    return static_cast<int>(sys_call2(SYS_fchmod, sys_arg(fd), sys_arg(mode)));
}

[[gnu::weak]] int mkdir(const char *path, mode_t mode)
{
    return static_cast<int>(sys_call2(SYS_mkdir, sys_arg(path), sys_arg(mode)));
}

[[gnu::weak]] int mkfifo(const char *path, mode_t mode)
{
    return static_cast<int>(sys_call2(SYS_mkfifo, sys_arg(path), sys_arg(mode)));
}

[[gnu::weak]] mode_t umask(mode_t mask) { return static_cast<mode_t>(sys_raw1(SYS_umask, sys_arg(mask))); }

[[gnu::weak]] int access(const char *path, int mode)
{
    return static_cast<int>(sys_call2(SYS_access, sys_arg(path), sys_arg(mode)));
}

[[gnu::weak]] int unlink(const char *path) { return static_cast<int>(sys_call1(SYS_unlink, sys_arg(path))); }

// rmdir and unlink share the kernel's one removal call.
[[gnu::weak]] int rmdir(const char *path) { return static_cast<int>(sys_call1(SYS_unlink, sys_arg(path))); }

[[gnu::weak]] int remove(const char *path)
{
    if (path == nullptr) {
        errno = EINVAL;
        return -1;
    }
    // Only a failure leaves errno fresh; a success keeps whatever was there.
    int result = unlink(path);
    if (result != -1 || errno != EISDIR)
        return result;
    return rmdir(path);
}

[[gnu::weak]] int rename(const char *old, const char *new_path)
{
    if (old == nullptr || new_path == nullptr) {
        errno = EINVAL;
        return -1;
    }
    return static_cast<int>(sys_call4(SYS_renameat, sys_arg(AT_FDCWD), sys_arg(old),
                                      sys_arg(AT_FDCWD), sys_arg(new_path)));
}

[[gnu::weak]] int chown(const char *path, uid_t uid, gid_t gid)
{
    return static_cast<int>(sys_call3(SYS_chown, sys_arg(path), sys_arg(uid), sys_arg(gid)));
}

[[gnu::weak]] int fchown(int fd, uid_t uid, gid_t gid)
{
    return static_cast<int>(sys_call3(SYS_fchown, sys_arg(fd), sys_arg(uid), sys_arg(gid)));
}

[[gnu::weak]] int lchown(const char *path, uid_t uid, gid_t gid)
{
    return static_cast<int>(sys_call3(SYS_lchown, sys_arg(path), sys_arg(uid), sys_arg(gid)));
}

}  // extern "C"
