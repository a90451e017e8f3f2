// User and group identity.  The kernel knows a real and an effective id;
// the saved id is reported equal to the effective one and the
// supplementary groups are the effective group alone.
#include <errno.h>
#include <unistd.h>

#include "libc/sys/syscall.h"

using namespace libc;

extern "C" {

[[gnu::weak]] uid_t getuid(void) { return static_cast<uid_t>(sys_raw0(SYS_getuid)); }

[[gnu::weak]] uid_t geteuid(void) { return static_cast<uid_t>(sys_raw0(SYS_geteuid)); }

[[gnu::weak]] gid_t getgid(void) { return static_cast<gid_t>(sys_raw0(SYS_getgid)); }

[[gnu::weak]] gid_t getegid(void) { return static_cast<gid_t>(sys_raw0(SYS_getegid)); }

[[gnu::weak]] int setuid(uid_t uid) { return static_cast<int>(sys_call1(SYS_setuid, sys_arg(uid))); }

[[gnu::weak]] int setgid(gid_t gid) { return static_cast<int>(sys_call1(SYS_setgid, sys_arg(gid))); }

[[gnu::weak]] int getresuid(uid_t *r, uid_t *e, uid_t *s)
{
    if (r == nullptr || e == nullptr || s == nullptr) {
        errno = EFAULT;
        return -1;
    }
    *r = getuid();
    *e = geteuid();
    *s = *e;
    return 0;
}

[[gnu::weak]] int getresgid(gid_t *r, gid_t *e, gid_t *s)
{
    if (r == nullptr || e == nullptr || s == nullptr) {
        errno = EFAULT;
        return -1;
    }
    *r = getgid();
    *e = getegid();
    *s = *e;
    return 0;
}

[[gnu::weak]] int getgroups(int size, gid_t list[])
{
    if (size < 0) {
        errno = EINVAL;
        return -1;
    }
    if (size == 0)
        return 1;
    if (list == nullptr) {
        errno = EFAULT;
        return -1;
    }
    list[0] = getegid();
    return 1;
}

}  // extern "C"
