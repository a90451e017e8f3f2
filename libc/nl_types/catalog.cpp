// Message catalogs: the library has none.
#include <errno.h>
#include <nl_types.h>

extern "C" {

[[gnu::weak]] nl_catd catopen(const char *, int)
{
    errno = ENOENT;
    return reinterpret_cast<nl_catd>(-1);
}

// No catalog is ever open, so every message is the caller's default.
[[gnu::weak]] char *catgets(nl_catd, int, int, const char *text)
{
    errno = EBADF;
    return const_cast<char *>(text);
}

[[gnu::weak]] int catclose(nl_catd)
{
    errno = EBADF;
    return -1;
}

}  // extern "C"
