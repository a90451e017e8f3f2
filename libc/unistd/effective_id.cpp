// Setting the effective ids alone.  For an unprivileged process the
// kernel's setuid and setgid change just the effective id, to the real or
// saved one, which is exactly what seteuid and setegid do.  A privileged
// process (effective user 0) would have its real and saved ids changed
// too, which cannot be undone, so that case is not offered.
#include <errno.h>
#include <unistd.h>

#include "libc/sys/syscall.h"

using namespace libc;

namespace libc {

constexpr unsigned NO_ID = static_cast<unsigned>(-1);
constexpr uid_t SUPERUSER = 0;

}  // namespace libc

extern "C" {

[[gnu::weak]] int seteuid(uid_t uid)
{
    if (uid == NO_ID)
        return sys_fail(EINVAL);
    uid_t effective = geteuid();
    if (uid == effective)
        return 0;
    if (effective == SUPERUSER)
        return sys_fail(ENOSYS);
    return setuid(uid);
}

[[gnu::weak]] int setegid(gid_t gid)
{
    if (gid == NO_ID)
        return sys_fail(EINVAL);
    if (gid == getegid())
        return 0;
    if (geteuid() == SUPERUSER)
        return sys_fail(ENOSYS);
    return setgid(gid);
}

}  // extern "C"
