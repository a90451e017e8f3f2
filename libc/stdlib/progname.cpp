// The program's name: BSD's getprogname and setprogname over the argv[0]
// that _start kept.
#include <stdlib.h>

#include "libc/start/program_name.h"

using namespace libc;

[[gnu::weak]] const char *getprogname(void)
{
    const char *path = program_path;
    if (path == nullptr)
        return "";
    const char *name = path;
    for (const char *p = path; *p != '\0'; ++p) {
        if (*p == '/')
            name = p + 1;
    }
    return name;
}

// The caller's string is kept, not copied.
[[gnu::weak]] void setprogname(const char *name) { program_path = name; }
