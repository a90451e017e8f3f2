// POSIX basename and dirname.  Both cut path in place: trailing slashes go,
// and the answer is a part of path, or "." for a null or empty path or a
// name without a directory.
#include <libgen.h>
#include <string.h>

namespace libc {

namespace {

constinit char dot[2] = ".";

char *current_directory()
{
    dot[0] = '.';
    dot[1] = '\0';
    return dot;
}

// The length once trailing slashes are gone; a path of slashes keeps one.
unsigned long without_trailing_slashes(const char *path)
{
    unsigned long n = strlen(path);
    while (n > 1 && path[n - 1] == '/')
        --n;
    return n;
}

}  // namespace

}  // namespace libc

using namespace libc;

[[gnu::weak]] char *basename(char *path)
{
    if (path == nullptr || path[0] == '\0')
        return current_directory();
    unsigned long end = without_trailing_slashes(path);
    path[end] = '\0';
    if (end == 1)
        return path;  // "/" or a one-character name
    unsigned long start = end;
    while (start > 0 && path[start - 1] != '/')
        --start;
    return path + start;
}

[[gnu::weak]] char *dirname(char *path)
{
    if (path == nullptr || path[0] == '\0')
        return current_directory();
    unsigned long end = without_trailing_slashes(path);
    while (end > 0 && path[end - 1] != '/')
        --end;
    if (end == 0)
        return current_directory();
    while (end > 1 && path[end - 1] == '/')
        --end;
    path[end] = '\0';
    return path;
}
