// Temporary names without a file: tmpnam, tempnam, and the terminal's
// name, ctermid.
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "libc/stdlib/tempname.h"

using namespace libc;

namespace {

constexpr int NAME_ATTEMPTS = 100;

// Fills the six 'X' before the template's end until the name is free;
// false (errno EEXIST) after NAME_ATTEMPTS taken names, or with the error
// of a lookup that fails otherwise.
bool fill_free_name(char *tmpl)
{
    char *x = tmpl + strlen(tmpl) - 6;
    int saved = errno;
    for (int i = 0; i < NAME_ATTEMPTS; ++i) {
        tmpname_fill(x);
        struct stat st;
        if (stat(tmpl, &st) != 0) {
            if (errno != ENOENT)
                return false;
            errno = saved;
            return true;
        }
    }
    errno = EEXIST;
    return false;
}

bool usable_directory(const char *dir)
{
    struct stat st;
    return dir != nullptr && *dir != '\0' && stat(dir, &st) == 0 && S_ISDIR(st.st_mode) &&
           access(dir, W_OK | X_OK) == 0;
}

}  // namespace

extern "C" {

[[gnu::weak]] char *tmpnam(char *s)
{
    static constinit char shared[L_tmpnam] = {};
    char name[] = "/tmp/tmpnXXXXXX";
    static_assert(sizeof name <= L_tmpnam);
    if (!fill_free_name(name))
        return nullptr;
    char *out = s != nullptr ? s : shared;
    memcpy(out, name, sizeof name);
    return out;
}

// The directory: TMPDIR, then dir, then P_tmpdir, then /tmp, the first
// that is a directory the caller may write; the prefix: at most five bytes.
[[gnu::weak]] char *tempnam(const char *dir, const char *prefix)
{
    const char *candidates[] = {secure_getenv("TMPDIR"), dir, P_tmpdir, "/tmp"};
    const char *chosen = nullptr;
    for (const char *c : candidates) {
        if (usable_directory(c)) {
            chosen = c;
            break;
        }
    }
    if (chosen == nullptr) {
        errno = ENOENT;
        return nullptr;
    }
    size_t dir_length = strlen(chosen);
    while (dir_length > 1 && chosen[dir_length - 1] == '/')
        --dir_length;
    size_t prefix_length = prefix != nullptr ? strnlen(prefix, 5) : 4;
    if (prefix == nullptr)
        prefix = "file";
    size_t size = dir_length + 1 + prefix_length + 6 + 1;
    char *name = static_cast<char *>(malloc(size));
    if (name == nullptr) {
        errno = ENOMEM;
        return nullptr;
    }
    memcpy(name, chosen, dir_length);
    name[dir_length] = '/';
    memcpy(name + dir_length + 1, prefix, prefix_length);
    memcpy(name + dir_length + 1 + prefix_length, "XXXXXX", 7);
    if (!fill_free_name(name)) {
        free(name);
        return nullptr;
    }
    return name;
}

[[gnu::weak]] char *ctermid(char *s)
{
    static constinit char shared[L_ctermid] = "/dev/tty";
    if (s == nullptr)
        return shared;
    memcpy(s, "/dev/tty", sizeof "/dev/tty");
    return s;
}

[[gnu::weak]] FILE *popen(const char *, const char *)
{
    errno = ENOSYS;
    return nullptr;
}

// No stream ever comes from popen, so there is no child to wait for.
[[gnu::weak]] int pclose(FILE *)
{
    errno = ECHILD;
    return -1;
}

}  // extern "C"
