// Copies of strings in memory taken from malloc.
#include <stdlib.h>
#include <string.h>

namespace libc {

static char *duplicate(const char *s, size_t n)
{
    char *copy = static_cast<char *>(malloc(n + 1));
    if (!copy)
        return nullptr;
    memcpy(copy, s, n);
    copy[n] = 0;
    return copy;
}

}  // namespace libc

extern "C" {

[[gnu::weak]] char *strdup(const char *s)
{
    return libc::duplicate(s, strlen(s));
}

[[gnu::weak]] char *strndup(const char *s, size_t n)
{
    return libc::duplicate(s, strnlen(s, n));
}

}  // extern "C"
