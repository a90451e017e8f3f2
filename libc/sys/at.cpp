// The directory-relative path calls.  The kernel resolves every path
// itself and has no directory-relative forms beyond renameat, so each of
// these is the plain call on the same path.  As with openat, the directory
// descriptor is not looked at: a relative path is taken as open takes it.
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace libc {

// False, with errno EINVAL, when flags hold a bit outside allowed.
static bool flags_within(int flags, int allowed)
{
    if ((flags & ~allowed) == 0)
        return true;
    errno = EINVAL;
    return false;
}

// The mode class (owner, group, others) that applies to the effective ids,
// as the low three bits: read 4, write 2, search or execute 1.
static unsigned effective_permissions(const struct stat &st)
{
    uid_t uid = geteuid();
    if (uid == 0) {
        // The superuser reads and writes anything, and executes what
        // anyone may execute.
        bool executable = S_ISDIR(st.st_mode) || (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0;
        return R_OK | W_OK | (executable ? X_OK : 0);
    }
    if (st.st_uid == uid)
        return (st.st_mode >> 6) & 7;
    if (st.st_gid == getegid())
        return (st.st_mode >> 3) & 7;
    return st.st_mode & 7;
}

// access with the effective ids.  The kernel's access checks the real
// ids, so when they differ the answer comes from the file's mode bits.
static int access_as_effective(const char *path, int mode)
{
    if (geteuid() == getuid() && getegid() == getgid())
        return access(path, mode);
    if ((mode & ~(R_OK | W_OK | X_OK)) != 0) {
        errno = EINVAL;
        return -1;
    }
    struct stat st;
    if (stat(path, &st) != 0)
        return -1;
    if ((static_cast<unsigned>(mode) & ~effective_permissions(st)) != 0) {
        errno = EACCES;
        return -1;
    }
    return 0;
}

}  // namespace libc

using namespace libc;

extern "C" {

// Without links told apart, both forms report what the path names.
[[gnu::weak]] int fstatat(int, const char *path, struct stat *st, int flags)
{
    if (!flags_within(flags, AT_SYMLINK_NOFOLLOW))
        return -1;
    return (flags & AT_SYMLINK_NOFOLLOW) != 0 ? lstat(path, st) : stat(path, st);
}

// chmod follows links and there is no way to tell a link from what it
// names, so a request to leave links alone cannot be honoured.
[[gnu::weak]] int fchmodat(int, const char *path, mode_t mode, int flags)
{
    if (!flags_within(flags, AT_SYMLINK_NOFOLLOW))
        return -1;
    if ((flags & AT_SYMLINK_NOFOLLOW) != 0) {
        errno = EOPNOTSUPP;
        return -1;
    }
    return chmod(path, mode);
}

[[gnu::weak]] int mkdirat(int, const char *path, mode_t mode) { return mkdir(path, mode); }

[[gnu::weak]] int mkfifoat(int, const char *path, mode_t mode) { return mkfifo(path, mode); }

[[gnu::weak]] int faccessat(int, const char *path, int mode, int flags)
{
    if (!flags_within(flags, AT_EACCESS))
        return -1;
    return (flags & AT_EACCESS) != 0 ? access_as_effective(path, mode) : access(path, mode);
}

[[gnu::weak]] int unlinkat(int, const char *path, int flags)
{
    if (!flags_within(flags, AT_REMOVEDIR))
        return -1;
    return (flags & AT_REMOVEDIR) != 0 ? rmdir(path) : unlink(path);
}

[[gnu::weak]] int renameat(int, const char *old, int, const char *new_path)
{
    return rename(old, new_path);
}

[[gnu::weak]] int fchownat(int, const char *path, uid_t uid, gid_t gid, int flags)
{
    if (!flags_within(flags, AT_SYMLINK_NOFOLLOW))
        return -1;
    return (flags & AT_SYMLINK_NOFOLLOW) != 0 ? lchown(path, uid, gid) : chown(path, uid, gid);
}

}  // extern "C"
