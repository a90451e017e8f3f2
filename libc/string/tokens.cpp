// Splitting strings in place: strtok, strtok_r, strsep and getsubopt.
#include <errno.h>
#include <stdlib.h>
#include <string.h>

#include "libc/string/bytes.h"

namespace libc {

// strtok's save pointer; null until the first call with a string.
constinit char *strtok_save = nullptr;

static void remember(char **saveptr, char *position)
{
    if (saveptr)
        *saveptr = position;
}

static char *next_token(char *s, const char *delim, char **saveptr)
{
    if (!s) {
        if (!saveptr || !*saveptr)
            return nullptr;
        s = *saveptr;
    }
    while (*s && in_set(static_cast<unsigned char>(*s), delim))
        ++s;
    if (*s == 0) {
        remember(saveptr, s);
        return nullptr;
    }
    char *token = s;
    while (*s && !in_set(static_cast<unsigned char>(*s), delim))
        ++s;
    if (*s) {
        *s = 0;
        remember(saveptr, s + 1);
    } else {
        remember(saveptr, s);
    }
    return token;
}

}  // namespace libc

extern "C" {

[[gnu::weak]] char *strtok_r(char *s, const char *delim, char **saveptr)
{
    return libc::next_token(s, delim, saveptr);
}

[[gnu::weak]] char *strtok(char *s, const char *delim)
{
    return libc::next_token(s, delim, &libc::strtok_save);
}

[[gnu::weak]] char *strsep(char **stringp, const char *delim)
{
    if (!stringp || !*stringp)
        return nullptr;
    char *token = *stringp;
    char *p = token;
    while (*p && !libc::in_set(static_cast<unsigned char>(*p), delim))
        ++p;
    if (*p) {
        *p = 0;
        *stringp = p + 1;
    } else {
        *stringp = nullptr;
    }
    return token;
}

// Takes the next item "name" or "name=value" off *optionp.  Once the
// options are used up every call returns -1 and leaves *optionp at the
// terminator, even when keylistp holds an empty name, so a loop calling
// until -1 always ends.
[[gnu::weak]] int getsubopt(char **optionp, char *const *keylistp, char **valuep)
{
    if (!optionp || !*optionp || !keylistp || !valuep) {
        errno = EINVAL;
        return -1;
    }
    char *name = *optionp;
    bool used_up = (*name == 0);
    char *value = nullptr;
    char *p = name;
    for (; *p && *p != ','; ++p) {
        if (*p == '=' && !value) {
            *p = 0;
            value = p + 1;
        }
    }
    if (*p == ',') {
        *p = 0;
        *optionp = p + 1;
    } else {
        *optionp = p;
    }
    *valuep = value ? value : name;
    if (used_up)
        return -1;
    for (int i = 0; keylistp[i]; ++i) {
        if (strcmp(name, keylistp[i]) == 0) {
            *valuep = value;
            return i;
        }
    }
    return -1;
}

}  // extern "C"
