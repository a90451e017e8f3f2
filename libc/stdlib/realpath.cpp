// realpath: a canonical absolute name built from the text of a path alone.
// Empty and "." components vanish, ".." takes back the component before it,
// and a relative path starts at the root, the only working directory the
// library knows.  The name is returned only when stat finds the object.
#include <errno.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

namespace libc {

constexpr size_t REALPATH_SIZE = PATH_MAX;
// The built text, its trailing '/' included, leaves room for the terminator.
constexpr size_t REALPATH_MAX_BUILT = REALPATH_SIZE - 1;

static bool is_dot(const char *name, size_t n) { return n == 1 && name[0] == '.'; }

static bool is_dot_dot(const char *name, size_t n)
{
    return n == 2 && name[0] == '.' && name[1] == '.';
}

// The built length once its last component is taken back; the root stays.
static size_t drop_last_component(const char *built, size_t len)
{
    if (len == 1)
        return 1;
    --len;
    while (len > 1 && built[len - 1] != '/')
        --len;
    return len;
}

}  // namespace libc

using namespace libc;

extern "C" [[gnu::weak]] char *realpath(const char *path, char *resolved)
{
    if (path == nullptr || path[0] == '\0') {
        errno = EINVAL;
        return nullptr;
    }
    char *out = resolved;
    if (out == nullptr) {
        out = static_cast<char *>(malloc(REALPATH_SIZE));
        if (out == nullptr) {
            errno = ENOMEM;
            return nullptr;
        }
    }
    out[0] = '/';
    size_t len = 1;
    const char *p = path;
    for (;;) {
        while (*p == '/')
            ++p;
        if (*p == '\0')
            break;
        const char *name = p;
        while (*p != '\0' && *p != '/')
            ++p;
        size_t n = static_cast<size_t>(p - name);
        if (is_dot(name, n))
            continue;
        if (is_dot_dot(name, n)) {
            len = drop_last_component(out, len);
            continue;
        }
        if (n + 1 > REALPATH_MAX_BUILT - len) {
            out[len] = '\0';
            errno = ENAMETOOLONG;
            return nullptr;
        }
        memcpy(out + len, name, n);
        len += n;
        out[len++] = '/';
    }
    if (len > 1)
        out[len - 1] = '\0';
    else
        out[1] = '\0';
    struct stat st;
    if (stat(out, &st) != 0)
        return nullptr;
    return out;
}
