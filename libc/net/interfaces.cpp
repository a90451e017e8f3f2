// Network interfaces: the OS names none.
#include <errno.h>
#include <net/if.h>
#include <stdlib.h>

#include "libc/sys/syscall.h"

using namespace libc;

extern "C" {

[[gnu::weak]] unsigned int if_nametoindex(const char *)
{
    errno = ENODEV;
    return 0;
}

[[gnu::weak]] char *if_indextoname(unsigned int, char *)
{
    errno = ENXIO;
    return nullptr;
}

[[gnu::weak]] struct if_nameindex *if_nameindex(void)
{
    errno = ENOSYS;
    return nullptr;
}

[[gnu::weak]] void if_freenameindex(struct if_nameindex *list) { free(list); }

}  // extern "C"
