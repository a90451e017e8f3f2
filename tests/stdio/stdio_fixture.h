// Helpers shared by the stream tests: files made and read back with the
// plain descriptor calls, and the transfers the kernel saw on a descriptor.
#ifndef TESTS_STDIO_STDIO_FIXTURE_H
#define TESTS_STDIO_STDIO_FIXTURE_H

#include <fcntl.h>
#include <stddef.h>
#include <unistd.h>

#include "libc/sys/syscall.h"
#include "tests/harness/harness.h"

namespace fx {

// Creates (or truncates) path holding the n bytes of data.
inline void make_file(const char *path, const char *data, size_t n)
{
    int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    CHECK_GE(fd, 0);
    if (fd < 0)
        return;
    if (n > 0)
        CHECK_EQ(write(fd, data, n), (ssize_t)n);
    close(fd);
}

inline void make_file(const char *path, const char *text) { make_file(path, text, th::length(text)); }

// Reads up to cap - 1 bytes of path into out, terminates them and returns
// the count (-1 when the file cannot be opened).
inline long read_file(const char *path, char *out, size_t cap)
{
    int fd = open(path, O_RDONLY);
    if (fd < 0)
        return -1;
    long total = 0;
    for (;;) {
        ssize_t got = read(fd, out + total, cap - 1 - total);
        if (got <= 0)
            break;
        total += got;
    }
    out[total] = '\0';
    close(fd);
    return total;
}

// Calls with number nr whose first argument is fd, since the last reset.
inline long calls_on(long nr, long fd)
{
    long n = 0;
    hk_call_record r;
    for (long i = 0; th::find_call(nr, i, r); ++i)
        if (r.args[0] == fd)
            ++n;
    return n;
}

inline long writes_on(long fd) { return calls_on(libc::SYS_write, fd); }
inline long reads_on(long fd) { return calls_on(libc::SYS_read, fd); }

// The nth (0-based) call with number nr on fd; false when there is none.
inline bool call_on(long nr, long fd, long nth, hk_call_record &out)
{
    hk_call_record r;
    for (long i = 0; th::find_call(nr, i, r); ++i) {
        if (r.args[0] != fd)
            continue;
        if (nth-- == 0) {
            out = r;
            return true;
        }
    }
    return false;
}

// The byte counts the kernel was asked to write on fd, in order; returns
// how many writes there were (at most cap are stored).
inline long write_sizes(long fd, long *sizes, long cap)
{
    long n = 0;
    hk_call_record r;
    for (long i = 0; th::find_call(libc::SYS_write, i, r); ++i) {
        if (r.args[0] != fd)
            continue;
        if (n < cap)
            sizes[n] = r.args[2];
        ++n;
    }
    return n;
}

// Points descriptor target at a fresh file at path, keeping the old one
// for restore_fd.  Returns the saved descriptor.
inline int redirect_fd(int target, const char *path)
{
    int saved = dup(target);
    int fd = open(path, O_RDWR | O_CREAT | O_TRUNC, 0644);
    CHECK_GE(fd, 0);
    CHECK_EQ(dup2(fd, target), target);
    close(fd);
    return saved;
}

inline void restore_fd(int target, int saved)
{
    if (saved >= 0) {
        dup2(saved, target);
        close(saved);
    }
}

}  // namespace fx

#endif
