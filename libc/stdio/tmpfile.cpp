// tmpfile: a stream on a fresh file that has no name.  The file is
// created exclusively under /tmp and unlinked at once, so it lives only as
// long as its descriptor and nothing is left behind, whatever follows.
#include <errno.h>
#include <stdio.h>
#include <unistd.h>

#include "libc/stdlib/tempname.h"

namespace libc {

// Closes fd without letting close change the errno of the failure
// being reported.
static FILE *fail_closing(int fd)
{
    int saved = errno;
    close(fd);
    errno = saved;
    return nullptr;
}

}  // namespace libc

extern "C" {

[[gnu::weak]] FILE *tmpfile(void)
{
    char name[] = "/tmp/tmpfXXXXXX";
    int fd = libc::tmpname_open(name, 0, 0);
    if (fd < 0)
        return nullptr;
    if (unlink(name) < 0)
        return libc::fail_closing(fd);
    FILE *stream = fdopen(fd, "w+");
    if (stream == nullptr)
        return libc::fail_closing(fd);
    return stream;
}

}  // extern "C"
