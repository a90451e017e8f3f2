// daemon: a background process needs a session of its own, which the OS
// cannot make (setsid), so it fails before forking rather than leave a
// child that still belongs to the terminal's session.
#include <errno.h>
#include <unistd.h>

#include "libc/sys/syscall.h"

extern "C" [[gnu::weak]] int daemon(int, int) { return libc::sys_fail(ENOSYS); }
