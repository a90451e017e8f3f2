// Dynamic loading, which the OS does not do.
#include <dlfcn.h>

namespace libc {

// The text dlerror gives once, then null until the next failure.
constinit const char *dl_error_text = nullptr;

}  // namespace libc

using namespace libc;

extern "C" {

[[gnu::weak]] void *dlopen(const char *, int)
{
    dl_error_text = "dlopen: the OS loads no shared objects";
    return nullptr;
}

[[gnu::weak]] void *dlsym(void *, const char *)
{
    dl_error_text = "dlsym: the OS loads no shared objects, so no handle has symbols to look up";
    return nullptr;
}

[[gnu::weak]] int dlclose(void *)
{
    dl_error_text = "dlclose: the OS loads no shared objects, so no handle is open";
    return -1;
}

[[gnu::weak]] char *dlerror(void)
{
    const char *text = dl_error_text;
    dl_error_text = nullptr;
    return const_cast<char *>(text);
}

[[gnu::weak]] int dladdr(const void *, Dl_info *)
{
    dl_error_text = "dladdr: the OS loads no shared objects";
    return 0;
}

}  // extern "C"
