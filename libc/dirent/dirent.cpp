// Directory streams.  The kernel has no call that reads a directory, so
// none can be opened: opendir and fdopendir report what is wrong with
// their argument, if anything, and otherwise ENOSYS.  Every function that
// takes a stream therefore never has a valid one.
#include <dirent.h>
#include <errno.h>
#include <string.h>
#include <sys/stat.h>

namespace libc {
namespace {

DIR *refuse_directory(const struct stat &status)
{
    errno = S_ISDIR(status.st_mode) ? ENOSYS : ENOTDIR;
    return nullptr;
}

}  // namespace
}  // namespace libc

using namespace libc;

extern "C" {

[[gnu::weak]] DIR *opendir(const char *path)
{
    struct stat status = {};
    if (stat(path, &status) != 0)
        return nullptr;
    return refuse_directory(status);
}

[[gnu::weak]] DIR *fdopendir(int fd)
{
    struct stat status = {};
    if (fstat(fd, &status) != 0)
        return nullptr;
    return refuse_directory(status);
}

[[gnu::weak]] struct dirent *readdir(DIR *)
{
    errno = EBADF;
    return nullptr;
}

[[gnu::weak]] int readdir_r(DIR *, struct dirent *, struct dirent **result)
{
    if (result != nullptr)
        *result = nullptr;
    return EBADF;
}

[[gnu::weak]] int closedir(DIR *)
{
    errno = EBADF;
    return -1;
}

[[gnu::weak]] void rewinddir(DIR *) {}

[[gnu::weak]] long telldir(DIR *)
{
    errno = EBADF;
    return -1;
}

[[gnu::weak]] void seekdir(DIR *, long) {}

[[gnu::weak]] int dirfd(DIR *)
{
    errno = EINVAL;
    return -1;
}

[[gnu::weak]] int scandir(const char *path, struct dirent ***,
                          int (*)(const struct dirent *),
                          int (*)(const struct dirent **, const struct dirent **))
{
    DIR *dir = opendir(path);
    if (dir == nullptr)
        return -1;
    closedir(dir);
    errno = ENOSYS;
    return -1;
}

// The C locale collates by byte value.
[[gnu::weak]] int alphasort(const struct dirent **a, const struct dirent **b)
{
    return strcmp((*a)->d_name, (*b)->d_name);
}

}  // extern "C"
