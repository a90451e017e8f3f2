// Captures what a descriptor receives: the descriptor is pointed at a
// scratch file for the span of a check and restored afterwards.
#ifndef TESTS_FORMAT_CAPTURE_H
#define TESTS_FORMAT_CAPTURE_H

#include <fcntl.h>
#include <stddef.h>
#include <unistd.h>

#include "tests/harness/harness.h"

namespace fmt_test {

constexpr long CALL_WRITE = 1;  // the OS's number for write

struct capture {
    int fd;
    int saved;  // a copy of the descriptor as it was, or -1 when it was closed
    const char *path;
};

// Points fd at a fresh file and clears the kernel's call log.
inline capture capture_begin(int fd, const char *path)
{
    capture c = {fd, dup(fd), path};
    int file = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(file, fd);
    close(file);
    th::calls_reset();
    return c;
}

// Restores the descriptor and returns what the file received, terminated.
inline size_t capture_end(capture &c, char *out, size_t capacity)
{
    if (c.saved >= 0) {
        dup2(c.saved, c.fd);
        close(c.saved);
    } else {
        close(c.fd);
    }
    int file = open(c.path, O_RDONLY);
    size_t n = 0;
    for (;;) {
        ssize_t got = read(file, out + n, capacity - 1 - n);
        if (got <= 0)
            break;
        n += static_cast<size_t>(got);
    }
    close(file);
    out[n] = '\0';
    return n;
}

// The kernel saw exactly `count` write calls since the log was cleared,
// each of one byte on fd, each with the given result.
inline void check_one_byte_writes(int fd, long count, long result)
{
    CHECK_EQ(th::count_calls(CALL_WRITE), count);
    for (long i = 0; i < count; ++i) {
        hk_call_record call;
        th::set_case(i);
        CHECK(th::find_call(CALL_WRITE, i, call));
        CHECK_EQ(call.args[0], fd);
        CHECK_EQ(call.args[2], 1);
        CHECK_EQ(call.result, result);
    }
    th::set_case(nullptr);
}

}  // namespace fmt_test

#endif
