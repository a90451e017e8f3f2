// The user accounting database, which the OS does not keep.
#include <errno.h>
#include <utmpx.h>

extern "C" {

[[gnu::weak]] void setutxent(void) {}
[[gnu::weak]] void endutxent(void) {}
[[gnu::weak]] struct utmpx *getutxent(void) { return nullptr; }
[[gnu::weak]] struct utmpx *getutxid(const struct utmpx *) { return nullptr; }
[[gnu::weak]] struct utmpx *getutxline(const struct utmpx *) { return nullptr; }

[[gnu::weak]] struct utmpx *pututxline(const struct utmpx *)
{
    errno = ENOSYS;
    return nullptr;
}

}  // extern "C"
