// The program's name: BSD's getprogname and setprogname over the argv[0]
// that _start kept.
#include <stdlib.h>
#include <string.h>

#include "libc/start/program_name.h"

using namespace libc;

[[gnu::weak]] const char *getprogname(void)
{
    const char *path = program_path;
    if (path == nullptr)
        return "";
    const char *slash = strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}

// The caller's string is kept, not copied.
[[gnu::weak]] void setprogname(const char *name) { program_path = name; }
