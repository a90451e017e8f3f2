// The login name: the OS has no record of a login session, so the name is
// the LOGNAME the environment carries.  Without one (or with an empty one)
// there is no login name: ENXIO, as for a process without a terminal.
#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

extern "C" {

[[gnu::weak]] char *getlogin(void)
{
    char *name = getenv("LOGNAME");
    if (name == nullptr || name[0] == '\0') {
        errno = ENXIO;
        return nullptr;
    }
    return name;
}

[[gnu::weak]] int getlogin_r(char *buf, size_t size)
{
    const char *name = getenv("LOGNAME");
    if (name == nullptr || name[0] == '\0')
        return ENXIO;
    size_t length = strlen(name);
    if (length + 1 > size)
        return ERANGE;
    memcpy(buf, name, length + 1);
    return 0;
}

}  // extern "C"
