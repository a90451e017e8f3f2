// The exec forms over execve: the PATH search of execvp and execvpe, and
// the list forms that build their argument vector on the stack.
#include <errno.h>
#include <limits.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "libc/unistd/standard_path.h"

namespace libc {

namespace {

// Arguments of the list forms, their closing null included (128 KiB of
// pointers on the stack at most).
constexpr size_t EXEC_LIST_MAX = 16384;

// A failure that only means "not in this directory": the search goes on.
bool try_next_directory(int error)
{
    return error == ENOENT || error == ENOTDIR || error == ENAMETOOLONG || error == ELOOP ||
           error == ESTALE || error == ENODEV || error == ETIMEDOUT;
}

// Each directory of PATH in order, an empty one meaning the current
// directory.  A file found but refused (EACCES) is remembered while the
// search goes on; any other failure of a file that was found ends it.
// There is no shell, so a file that is not a program (ENOEXEC) is not
// run as a script.
int exec_search(const char *file, char *const argv[], char *const envp[])
{
    if (file == nullptr || *file == '\0') {
        errno = ENOENT;
        return -1;
    }
    if (strchr(file, '/') != nullptr)
        return execve(file, argv, envp);
    size_t file_length = strlen(file);
    if (file_length > NAME_MAX) {
        errno = ENAMETOOLONG;
        return -1;
    }
    const char *path = getenv("PATH");
    if (path == nullptr)
        path = STANDARD_PATH;
    bool refused = false;
    char candidate[PATH_MAX];
    for (const char *start = path;; ++start) {
        const char *end = start + strcspn(start, ":");
        size_t dir_length = static_cast<size_t>(end - start);
        // A directory too long for a whole name is skipped like one that
        // does not hold the file.
        if (dir_length + 1 + file_length < sizeof candidate) {
            size_t n = 0;
            if (dir_length > 0) {
                memcpy(candidate, start, dir_length);
                n = dir_length;
                candidate[n++] = '/';
            }
            memcpy(candidate + n, file, file_length + 1);
            execve(candidate, argv, envp);
            if (errno == EACCES)
                refused = true;
            else if (!try_next_directory(errno))
                return -1;
        }
        if (*end == '\0')
            break;
        start = end;
    }
    errno = refused ? EACCES : ENOENT;
    return -1;
}

size_t count_list(const char *arg, va_list ap)
{
    size_t n = 0;
    while (arg != nullptr && n < EXEC_LIST_MAX) {
        ++n;
        arg = va_arg(ap, const char *);
    }
    return n;
}

enum list_kind { LIST_PATH, LIST_SEARCH, LIST_ENVIRONMENT };

// The list is counted on a copy of ap, then laid out in this frame, which
// lives until execve returns.  LIST_ENVIRONMENT takes envp after the null.
int exec_list(list_kind kind, const char *target, const char *arg, va_list ap)
{
    va_list counting;
    va_copy(counting, ap);
    size_t count = count_list(arg, counting);
    va_end(counting);
    if (count >= EXEC_LIST_MAX) {
        errno = E2BIG;
        return -1;
    }
    char **argv = static_cast<char **>(__builtin_alloca((count + 1) * sizeof(char *)));
    for (size_t i = 0; i < count; ++i) {
        argv[i] = const_cast<char *>(arg);
        arg = va_arg(ap, const char *);
    }
    argv[count] = nullptr;
    if (kind == LIST_SEARCH)
        return exec_search(target, argv, environ);
    char *const *envp = kind == LIST_ENVIRONMENT ? va_arg(ap, char *const *) : environ;
    return execve(target, argv, envp);
}

}  // namespace

}  // namespace libc

using namespace libc;

[[gnu::weak]] int execvp(const char *file, char *const argv[])
{
    return exec_search(file, argv, environ);
}

[[gnu::weak]] int execvpe(const char *file, char *const argv[], char *const envp[])
{
    return exec_search(file, argv, envp);
}

[[gnu::weak]] int execl(const char *path, const char *arg, ...)
{
    va_list ap;
    va_start(ap, arg);
    int result = exec_list(LIST_PATH, path, arg, ap);
    va_end(ap);
    return result;
}

[[gnu::weak]] int execlp(const char *file, const char *arg, ...)
{
    va_list ap;
    va_start(ap, arg);
    int result = exec_list(LIST_SEARCH, file, arg, ap);
    va_end(ap);
    return result;
}

[[gnu::weak]] int execle(const char *path, const char *arg, ...)
{
    va_list ap;
    va_start(ap, arg);
    int result = exec_list(LIST_ENVIRONMENT, path, arg, ap);
    va_end(ap);
    return result;
}
