// confstr: the configuration-defined texts.  The only one is the search
// path that finds the standard utilities, the same the exec p forms use
// when PATH is unset.
#include <errno.h>
#include <string.h>
#include <unistd.h>

#include "libc/unistd/standard_path.h"

using namespace libc;

extern "C" {

[[gnu::weak]] size_t confstr(int name, char *buf, size_t size)
{
    if (name != _CS_PATH) {
        errno = EINVAL;
        return 0;
    }
    size_t length = sizeof STANDARD_PATH - 1;
    if (buf != nullptr && size > 0) {
        size_t kept = length < size - 1 ? length : size - 1;
        memcpy(buf, STANDARD_PATH, kept);
        buf[kept] = '\0';
    }
    return length + 1;
}

}  // extern "C"
