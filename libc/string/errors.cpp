// Error numbers as text: perror's table, and the generic text that
// strerror and strerror_r build.
#include "libc/string/errors.h"

#include <errno.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

namespace libc {

namespace {
constexpr char UNKNOWN_ERROR[] = "Unknown error";
}

constinit const char *const error_texts[ERROR_TEXT_COUNT] = {
    "Success",                    // 0
    "Operation not permitted",    // EPERM
    "No such file or directory",  // ENOENT
    UNKNOWN_ERROR,                // 3
    "Interrupted system call",    // EINTR
    "I/O error",                  // EIO
    UNKNOWN_ERROR,                // 6
    UNKNOWN_ERROR,                // 7
    UNKNOWN_ERROR,                // 8
    "Bad file descriptor",        // EBADF
    UNKNOWN_ERROR,                // 10
    UNKNOWN_ERROR,                // 11
    "Out of memory",              // ENOMEM
    "Permission denied",          // EACCES
    "Bad address",                // EFAULT
    UNKNOWN_ERROR,                // 15
    UNKNOWN_ERROR,                // 16
    "File exists",                // EEXIST
    UNKNOWN_ERROR,                // 18
    UNKNOWN_ERROR,                // 19
    "Not a directory",            // ENOTDIR
    "Is a directory",             // EISDIR
    "Invalid argument",           // EINVAL
    UNKNOWN_ERROR,                // 23
    "Too many open files",        // EMFILE
    "Not a tty",                  // ENOTTY
    UNKNOWN_ERROR,                // 26
    UNKNOWN_ERROR,                // 27
    "No space left",              // ENOSPC
    UNKNOWN_ERROR,                // 29
    UNKNOWN_ERROR,                // 30
    UNKNOWN_ERROR,                // 31
    UNKNOWN_ERROR,                // 32
    UNKNOWN_ERROR,                // 33
    "Result too large",           // ERANGE
    UNKNOWN_ERROR,                // 35
    UNKNOWN_ERROR,                // 36
    UNKNOWN_ERROR,                // 37
    "Function not implemented",   // ENOSYS
};

constinit char strerror_buf[32] = {};

namespace {

// Appends within the buffer, leaving room for the terminator.
void append(size_t &n, char c)
{
    if (n < sizeof strerror_buf - 1)
        strerror_buf[n++] = c;
}

// "Success" for 0, else "Error " and the number in decimal; returns the
// length.  The longest text, for INT_MIN, has 17 characters.
size_t build_error_text(int errnum)
{
    size_t n = 0;
    if (errnum == 0) {
        for (const char *s = "Success"; *s != '\0'; ++s)
            append(n, *s);
    } else {
        for (const char *s = "Error "; *s != '\0'; ++s)
            append(n, *s);
        uint32_t magnitude = static_cast<uint32_t>(errnum);
        if (errnum < 0) {
            append(n, '-');
            magnitude = 0u - magnitude;
        }
        char reversed[10];
        int digits = 0;
        do {
            reversed[digits++] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        while (digits > 0)
            append(n, reversed[--digits]);
    }
    strerror_buf[n] = '\0';
    return n;
}

}  // namespace

}  // namespace libc

using namespace libc;

[[gnu::weak]] char *strerror(int errnum)
{
    build_error_text(errnum);
    return strerror_buf;
}

[[gnu::weak]] int strerror_r(int errnum, char *buf, size_t buflen)
{
    if (buf == nullptr || buflen == 0)
        return EINVAL;
    size_t length = build_error_text(errnum);
    size_t copied = length < buflen ? length : buflen - 1;
    for (size_t i = 0; i < copied; ++i)
        buf[i] = strerror_buf[i];
    buf[copied] = '\0';
    return copied == length ? 0 : ERANGE;
}

[[gnu::weak]] void perror(const char *s)
{
    if (s != nullptr && s[0] != '\0')
        dprintf(2, "%s: ", s);
    int number = errno;
    const char *text = static_cast<unsigned>(number) < ERROR_TEXT_COUNT ? error_texts[number]
                                                                         : UNKNOWN_ERROR;
    dprintf(2, "%s\n", text);
}
