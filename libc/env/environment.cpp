// getenv and the functions that change the environment.  Changes are made
// only to the library's own table; strings live in env_area, whose space is
// never given back, or are callers' strings handed over by putenv.
#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "libc/env/env.h"

namespace libc {

constinit int env_owned = 0;
constinit char *env_table[ENV_ENTRIES + 1] = {};
constinit char env_area[ENV_AREA_SIZE] = {};
constinit size_t env_area_used = 0;

int env_find(const char *name, size_t len)
{
    if (environ == nullptr)
        return -1;
    for (int i = 0; environ[i] != nullptr; ++i)
        if (strncmp(environ[i], name, len) == 0 && environ[i][len] == '=')
            return i;
    return -1;
}

// Hands out len bytes of env_area; null when they do not fit.
static char *area_take(size_t len)
{
    if (len > ENV_AREA_SIZE - env_area_used)
        return nullptr;
    char *at = env_area + env_area_used;
    env_area_used += len;
    return at;
}

int env_take_ownership()
{
    // A program may point environ at a vector of its own after the copy was
    // made; that vector is copied like the start-up one, so that changes
    // never write into (or past the end of) the program's array.
    if (env_owned == 1 && environ == env_table)
        return 0;
    char **source = environ;
    int count = 0;
    if (source != nullptr) {
        for (; count < ENV_ENTRIES && source[count] != nullptr; ++count) {
            size_t len = strlen(source[count]) + 1;
            char *copy = area_take(len);
            if (copy == nullptr)
                return -1;
            memcpy(copy, source[count], len);
            env_table[count] = copy;
        }
    }
    env_table[count] = nullptr;
    environ = env_table;
    env_owned = 1;
    return 0;
}

}  // namespace libc

using namespace libc;

namespace {

bool is_valid_name(const char *name)
{
    return name != nullptr && name[0] != '\0' && strchr(name, '=') == nullptr;
}

int fail(int error)
{
    errno = error;
    return -1;
}

int count_entries()
{
    int k = 0;
    while (environ[k] != nullptr)
        ++k;
    return k;
}

// Sets entry i, or appends the entry when i is -1 and there is room for it.
int store_entry(int i, char *entry)
{
    if (i >= 0) {
        environ[i] = entry;
        return 0;
    }
    int k = count_entries();
    if (k + 1 > ENV_ENTRIES_ADDED)
        return fail(ENOMEM);
    environ[k] = entry;
    environ[k + 1] = nullptr;
    return 0;
}

}  // namespace

[[gnu::weak]] char *getenv(const char *name)
{
    if (environ == nullptr || name == nullptr)
        return nullptr;
    size_t len = strlen(name);
    int i = env_find(name, len);
    if (i < 0)
        return nullptr;
    return environ[i] + len + 1;
}

[[gnu::weak]] char *secure_getenv(const char *name)
{
    if (name == nullptr)
        return nullptr;
    if (getuid() != geteuid() || getgid() != getegid())
        return nullptr;
    return getenv(name);
}

[[gnu::weak]] int setenv(const char *name, const char *value, int overwrite)
{
    if (!is_valid_name(name))
        return fail(EINVAL);
    if (value == nullptr)
        value = "";
    if (env_take_ownership() != 0)
        return fail(ENOMEM);
    size_t name_len = strlen(name);
    int i = env_find(name, name_len);
    if (i >= 0 && overwrite == 0)
        return 0;
    size_t value_len = strlen(value);
    char *entry = area_take(name_len + value_len + 2);
    if (entry == nullptr)
        return fail(ENOMEM);
    memcpy(entry, name, name_len);
    entry[name_len] = '=';
    memcpy(entry + name_len + 1, value, value_len + 1);
    return store_entry(i, entry);
}

[[gnu::weak]] int unsetenv(const char *name)
{
    if (!is_valid_name(name))
        return fail(EINVAL);
    if (env_take_ownership() != 0)
        return fail(ENOMEM);
    int i = env_find(name, strlen(name));
    if (i < 0)
        return 0;
    do {
        environ[i] = environ[i + 1];
        ++i;
    } while (environ[i - 1] != nullptr);
    return 0;
}

[[gnu::weak]] int putenv(char *string)
{
    if (string == nullptr || string[0] == '=')
        return fail(EINVAL);
    const char *equals = strchr(string, '=');
    if (equals == nullptr)
        return fail(EINVAL);
    if (env_take_ownership() != 0)
        return fail(ENOMEM);
    return store_entry(env_find(string, static_cast<size_t>(equals - string)), string);
}

[[gnu::weak]] int clearenv(void)
{
    if (env_take_ownership() != 0)
        return fail(ENOMEM);
    env_table[0] = nullptr;
    return 0;
}
