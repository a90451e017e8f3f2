// The mkstemp and mkdtemp families and mktemp over one locating, one
// filling and one creating step.
#include <errno.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/random.h>
#include <sys/stat.h>

#include "libc/stdlib/tempname.h"

namespace libc {

constexpr int TMPNAME_LENGTH = 6;
constexpr int TMPNAME_ATTEMPTS = 100;
constexpr uint32_t TMPNAME_SEED_MIX = 0x9E3779B9u;
// Bits of the caller's flags the exclusive create decides itself.
constexpr int TMPNAME_CLEARED_FLAGS = O_ACCMODE | O_CREAT | O_EXCL | O_TRUNC;
constexpr int TMPNAME_OPEN_FLAGS = O_RDWR | O_CREAT | O_EXCL;
constexpr unsigned TMPNAME_MODE = 0600;
constexpr unsigned TMPNAME_DIRECTORY_MODE = 0700;

static_assert(TMPNAME_CLEARED_FLAGS == 0x2C3 && TMPNAME_OPEN_FLAGS == 0xC2);

constinit const char tmpname_alphabet[63] =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
constinit uint32_t tmpname_state = 0;

static uint32_t xorshift_step(uint32_t x)
{
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
}

// Six bytes from the fallback generator, continuing from tmpname_state.
static void fallback_bytes(unsigned char *bytes)
{
    uint32_t x = tmpname_state;
    if (x == 0) {
        // The address of a 4-byte-aligned local XOR an odd constant is never
        // 0, so the state cannot start at the generator's fixed point.
        uint32_t local = 0;
        x = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&local)) ^ TMPNAME_SEED_MIX;
    }
    for (int i = 0; i < TMPNAME_LENGTH; ++i) {
        x = xorshift_step(x);
        bytes[i] = static_cast<unsigned char>(x);
    }
    tmpname_state = x;
}

char *tmpname_locate(char *tmpl, int suffixlen)
{
    if (tmpl == nullptr || suffixlen < 0) {
        errno = EINVAL;
        return nullptr;
    }
    // In size_t, so no suffix length can wrap the comparison.
    size_t n = strlen(tmpl);
    size_t needed = static_cast<size_t>(suffixlen) + TMPNAME_LENGTH;
    if (n < needed) {
        errno = EINVAL;
        return nullptr;
    }
    char *p = tmpl + (n - needed);
    for (int i = 0; i < TMPNAME_LENGTH; ++i) {
        if (p[i] != 'X') {
            errno = EINVAL;
            return nullptr;
        }
    }
    return p;
}

void tmpname_fill(char *p)
{
    unsigned char bytes[TMPNAME_LENGTH];
    if (getrandom(bytes, TMPNAME_LENGTH, 0) != TMPNAME_LENGTH)
        fallback_bytes(bytes);
    for (int i = 0; i < TMPNAME_LENGTH; ++i)
        p[i] = tmpname_alphabet[bytes[i] % 62];
}

int tmpname_create(char *tmpl, int suffixlen, tmpname_attempt attempt, int flags)
{
    char *x = tmpname_locate(tmpl, suffixlen);
    if (x == nullptr)
        return -1;
    for (int i = 0; i < TMPNAME_ATTEMPTS; ++i) {
        tmpname_fill(x);
        int result = attempt(tmpl, flags);
        if (result >= 0)
            return result;
        if (errno != EEXIST)
            return -1;
    }
    errno = EEXIST;
    return -1;
}

static int create_file(const char *name, int flags)
{
    return open(name, flags, TMPNAME_MODE);
}

static int create_directory(const char *name, int)
{
    return mkdir(name, TMPNAME_DIRECTORY_MODE);
}

int tmpname_open(char *tmpl, int suffixlen, int flags)
{
    int open_flags = (flags & ~TMPNAME_CLEARED_FLAGS) | TMPNAME_OPEN_FLAGS;
    return tmpname_create(tmpl, suffixlen, create_file, open_flags);
}

}  // namespace libc

using namespace libc;

extern "C" {

[[gnu::weak]] int mkostemps(char *tmpl, int suffixlen, int flags)
{
    return tmpname_open(tmpl, suffixlen, flags);
}

[[gnu::weak]] int mkstemps(char *tmpl, int suffixlen) { return tmpname_open(tmpl, suffixlen, 0); }

[[gnu::weak]] int mkostemp(char *tmpl, int flags) { return tmpname_open(tmpl, 0, flags); }

[[gnu::weak]] int mkstemp(char *tmpl) { return tmpname_open(tmpl, 0, 0); }

[[gnu::weak]] char *mkdtemp(char *tmpl)
{
    if (tmpname_create(tmpl, 0, create_directory, 0) < 0)
        return nullptr;
    return tmpl;
}

[[gnu::weak]] char *mktemp(char *tmpl)
{
    char *x = tmpname_locate(tmpl, 0);
    if (x != nullptr)
        tmpname_fill(x);
    else if (tmpl != nullptr)
        tmpl[0] = '\0';
    return tmpl;
}

}  // extern "C"
