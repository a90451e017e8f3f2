// The system's limits as sysconf, pathconf and fpathconf report them.  The
// values with a name in <limits.h> come from there; the others are the
// OS's own: ARG_MAX and OPEN_MAX vary with the machine, so a safe value is
// given, and -1 (errno untouched) means no limit or an option not offered.
#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "libc/start/atexit_slots.h"

namespace libc {

namespace {

constexpr long NO_LIMIT = -1;
constexpr long UNKNOWN_NAME = -2;

constexpr long ARG_BYTES = 131072;
constexpr long OPEN_FILES = 1024;
constexpr long CLOCK_TICKS = 100;
constexpr long LINKS = 127;
constexpr long FILE_SIZE_BITS = 64;

long system_value(int name)
{
    switch (name) {
    case _SC_ARG_MAX: return ARG_BYTES;
    case _SC_CHILD_MAX: return NO_LIMIT;  // no table of children to fill
    case _SC_CLK_TCK: return CLOCK_TICKS;
    case _SC_NGROUPS_MAX: return NGROUPS_MAX;
    case _SC_OPEN_MAX: return OPEN_FILES;
    case _SC_STREAM_MAX: return FOPEN_MAX;
    case _SC_TZNAME_MAX: return NO_LIMIT;
    case _SC_JOB_CONTROL: return NO_LIMIT;  // no signals
    case _SC_VERSION: return _POSIX_VERSION;
    case _SC_PAGESIZE: return PAGESIZE;
    case _SC_LINE_MAX: return LINE_MAX;
    case _SC_IOV_MAX: return IOV_MAX;
    case _SC_THREADS: return NO_LIMIT;  // no threads
    case _SC_NPROCESSORS_CONF: return 1;
    case _SC_NPROCESSORS_ONLN: return 1;
    case _SC_ATEXIT_MAX: return ATEXIT_SLOTS;
    case _SC_HOST_NAME_MAX: return HOST_NAME_MAX;
    default: return UNKNOWN_NAME;
    }
}

long file_value(int name)
{
    switch (name) {
    case _PC_LINK_MAX: return LINKS;
    case _PC_MAX_CANON: return MAX_CANON;
    case _PC_MAX_INPUT: return MAX_INPUT;
    case _PC_NAME_MAX: return NAME_MAX;
    case _PC_PATH_MAX: return PATH_MAX;
    case _PC_PIPE_BUF: return PIPE_BUF;
    case _PC_CHOWN_RESTRICTED: return 1;
    case _PC_NO_TRUNC: return 1;
    case _PC_VDISABLE: return 0;
    case _PC_FILESIZEBITS: return FILE_SIZE_BITS;
    default: return UNKNOWN_NAME;
    }
}

long known_or_invalid(long value)
{
    if (value == UNKNOWN_NAME) {
        errno = EINVAL;
        return -1;
    }
    return value;
}

}  // namespace

}  // namespace libc

using namespace libc;

[[gnu::weak]] long sysconf(int name) { return known_or_invalid(system_value(name)); }

// The name is checked first, then the file, which must exist.
[[gnu::weak]] long pathconf(const char *path, int name)
{
    long value = file_value(name);
    if (value == UNKNOWN_NAME)
        return known_or_invalid(value);
    struct stat st;
    if (stat(path, &st) != 0)
        return -1;
    return value;
}

[[gnu::weak]] long fpathconf(int fd, int name)
{
    long value = file_value(name);
    if (value == UNKNOWN_NAME)
        return known_or_invalid(value);
    struct stat st;
    if (fstat(fd, &st) != 0)
        return -1;
    return value;
}

[[gnu::weak]] int getpagesize(void) { return PAGESIZE; }
