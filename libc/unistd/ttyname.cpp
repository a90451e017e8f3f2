// Terminal names.  The kernel tells a terminal from other files but names
// none, so a terminal's name cannot be given.
#include <errno.h>
#include <unistd.h>

namespace libc {

// ENOTTY for a descriptor that is not a terminal, else ENOSYS; errno is
// left as it was.
static int terminal_name_error(int fd)
{
    int saved = errno;
    int terminal = isatty(fd);
    errno = saved;
    return terminal ? ENOSYS : ENOTTY;
}

}  // namespace libc

using namespace libc;

extern "C" {

[[gnu::weak]] char *ttyname(int fd)
{
    errno = terminal_name_error(fd);
    return nullptr;
}

[[gnu::weak]] int ttyname_r(int fd, char *, size_t) { return terminal_name_error(fd); }

}  // extern "C"
