// The checked variants that _FORTIFY_SOURCE makes the compiler call: each
// takes the size of the buffer the compiler could see ((size_t)-1 when it
// could not) and ends the program with one line and status 134 before a
// call that would write past it; otherwise it does what the plain function
// does.  The flag of the formatting forms asks for checks of the format
// itself; the library's formats store nothing through their arguments
// (%n is echoed), so there is nothing more to check.
#include <limits.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "libc/fortify/fortify_fail.h"

namespace libc {

[[noreturn]] static void buffer_overflow()
{
    fortify_fail("*** buffer overflow detected ***: terminated\n");
}

static void check_fits(size_t n, size_t buffer_size)
{
    if (n > buffer_size)
        buffer_overflow();
}

// The formatted text and its terminator must fit BUFFER_SIZE bytes: the
// text is made within them, and a longer one ends the program after only
// those bytes were written.
static int format_within(char *str, size_t buffer_size, const char *format, va_list ap)
{
    if (buffer_size == static_cast<size_t>(-1))
        return vsprintf(str, format, ap);
    int n = vsnprintf(str, buffer_size, format, ap);
    if (n >= 0 && static_cast<size_t>(n) >= buffer_size)
        buffer_overflow();
    return n;
}

}  // namespace libc

using libc::check_fits;

extern "C" {

[[gnu::weak]] void *__memcpy_chk(void *dst, const void *src, size_t n, size_t dstlen)
{
    check_fits(n, dstlen);
    return memcpy(dst, src, n);
}

[[gnu::weak]] void *__memmove_chk(void *dst, const void *src, size_t n, size_t dstlen)
{
    check_fits(n, dstlen);
    return memmove(dst, src, n);
}

[[gnu::weak]] void *__memset_chk(void *s, int c, size_t n, size_t slen)
{
    check_fits(n, slen);
    return memset(s, c, n);
}

[[gnu::weak]] char *__strcpy_chk(char *dst, const char *src, size_t dstlen)
{
    check_fits(strlen(src) + 1, dstlen);
    return strcpy(dst, src);
}

[[gnu::weak]] char *__stpcpy_chk(char *dst, const char *src, size_t dstlen)
{
    check_fits(strlen(src) + 1, dstlen);
    return stpcpy(dst, src);
}

[[gnu::weak]] char *__strncpy_chk(char *dst, const char *src, size_t n, size_t dstlen)
{
    check_fits(n, dstlen);
    return strncpy(dst, src, n);
}

[[gnu::weak]] char *__stpncpy_chk(char *dst, const char *src, size_t n, size_t dstlen)
{
    check_fits(n, dstlen);
    return stpncpy(dst, src, n);
}

[[gnu::weak]] char *__strcat_chk(char *dst, const char *src, size_t dstlen)
{
    size_t kept = strnlen(dst, dstlen);
    check_fits(kept + strlen(src) + 1, dstlen);
    return strcat(dst, src);
}

[[gnu::weak]] char *__strncat_chk(char *dst, const char *src, size_t n, size_t dstlen)
{
    size_t kept = strnlen(dst, dstlen);
    check_fits(kept + strnlen(src, n) + 1, dstlen);
    return strncat(dst, src, n);
}

[[gnu::weak]] int __vsprintf_chk(char *str, int, size_t strlen, const char *format, va_list ap)
{
    return libc::format_within(str, strlen, format, ap);
}

[[gnu::weak]] int __sprintf_chk(char *str, int, size_t strlen, const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    int n = libc::format_within(str, strlen, format, ap);
    va_end(ap);
    return n;
}

[[gnu::weak]] int __vsnprintf_chk(char *str, size_t size, int, size_t strlen, const char *format,
                                  va_list ap)
{
    check_fits(size, strlen);
    return vsnprintf(str, size, format, ap);
}

[[gnu::weak]] int __snprintf_chk(char *str, size_t size, int, size_t strlen, const char *format,
                                 ...)
{
    check_fits(size, strlen);
    va_list ap;
    va_start(ap, format);
    int n = vsnprintf(str, size, format, ap);
    va_end(ap);
    return n;
}

[[gnu::weak]] int __vprintf_chk(int, const char *format, va_list ap)
{
    return vprintf(format, ap);
}

[[gnu::weak]] int __printf_chk(int, const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    int n = vprintf(format, ap);
    va_end(ap);
    return n;
}

[[gnu::weak]] int __vfprintf_chk(FILE *stream, int, const char *format, va_list ap)
{
    return vfprintf(stream, format, ap);
}

[[gnu::weak]] int __fprintf_chk(FILE *stream, int, const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    int n = vfprintf(stream, format, ap);
    va_end(ap);
    return n;
}

[[gnu::weak]] int __vdprintf_chk(int fd, int, const char *format, va_list ap)
{
    return vdprintf(fd, format, ap);
}

[[gnu::weak]] int __dprintf_chk(int fd, int, const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    int n = vdprintf(fd, format, ap);
    va_end(ap);
    return n;
}

[[gnu::weak]] char *__fgets_chk(char *s, size_t slen, int n, FILE *stream)
{
    if (n > 0)
        check_fits(static_cast<size_t>(n), slen);
    return fgets(s, n, stream);
}

// Without a known size there is nothing to check: a count that overflows
// is then the plain fread's own failure.
[[gnu::weak]] size_t __fread_chk(void *ptr, size_t ptrlen, size_t size, size_t nmemb, FILE *stream)
{
    if (ptrlen == static_cast<size_t>(-1))
        return fread(ptr, size, nmemb, stream);
    size_t bytes;
    if (__builtin_mul_overflow(size, nmemb, &bytes))
        libc::buffer_overflow();
    check_fits(bytes, ptrlen);
    return fread(ptr, size, nmemb, stream);
}

[[gnu::weak]] ssize_t __read_chk(int fd, void *buf, size_t n, size_t buflen)
{
    check_fits(n, buflen);
    return read(fd, buf, n);
}

[[gnu::weak]] ssize_t __pread_chk(int fd, void *buf, size_t n, off_t off, size_t buflen)
{
    check_fits(n, buflen);
    return pread(fd, buf, n, off);
}

[[gnu::weak]] char *__getcwd_chk(char *buf, size_t size, size_t buflen)
{
    if (buf != nullptr)
        check_fits(size, buflen);
    return getcwd(buf, size);
}

[[gnu::weak]] ssize_t __readlink_chk(const char *path, char *buf, size_t size, size_t buflen)
{
    check_fits(size, buflen);
    return readlink(path, buf, size);
}

[[gnu::weak]] int __ttyname_r_chk(int fd, char *buf, size_t size, size_t buflen)
{
    check_fits(size, buflen);
    return ttyname_r(fd, buf, size);
}

[[gnu::weak]] int __gethostname_chk(char *name, size_t size, size_t buflen)
{
    check_fits(size, buflen);
    return gethostname(name, size);
}

[[gnu::weak]] int __getlogin_r_chk(char *buf, size_t size, size_t buflen)
{
    check_fits(size, buflen);
    return getlogin_r(buf, size);
}

[[gnu::weak]] size_t __confstr_chk(int name, char *buf, size_t size, size_t buflen)
{
    if (buf != nullptr)
        check_fits(size, buflen);
    return confstr(name, buf, size);
}

// realpath writes up to PATH_MAX bytes into a buffer the caller gives.
[[gnu::weak]] char *__realpath_chk(const char *path, char *resolved, size_t resolvedlen)
{
    if (resolved != nullptr)
        check_fits(PATH_MAX, resolvedlen);
    return realpath(path, resolved);
}

}  // extern "C"
