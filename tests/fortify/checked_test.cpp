// The checked variants within their bounds: a call that just fits its
// buffer does what the plain function does, and an unknown size
// ((size_t)-1) is never a reason to stop.
#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "tests/harness/harness.h"

static const size_t UNKNOWN = static_cast<size_t>(-1);

TEST(memory_calls_that_just_fit_their_buffer)
{
    char buf[8];
    CHECK(__memcpy_chk(buf, "0123456", 8, sizeof buf) == buf);
    CHECK_EQ(strcmp(buf, "0123456"), 0);
    CHECK(__memmove_chk(buf + 1, buf, 7, sizeof buf - 1) == buf + 1);
    CHECK_EQ(memcmp(buf, "00123456", 8), 0);
    CHECK(__memset_chk(buf, 'x', 8, sizeof buf) == buf);
    CHECK_EQ(memcmp(buf, "xxxxxxxx", 8), 0);
    CHECK(__memcpy_chk(buf, "ab", 3, UNKNOWN) == buf);
    CHECK_EQ(strcmp(buf, "ab"), 0);
}

TEST(string_calls_that_just_fit_their_buffer)
{
    char buf[8];
    CHECK(__strcpy_chk(buf, "1234567", sizeof buf) == buf);
    CHECK(__stpcpy_chk(buf, "1234567", sizeof buf) == buf + 7);
    CHECK(__strncpy_chk(buf, "12", 8, sizeof buf) == buf);
    CHECK_EQ(memcmp(buf, "12\0\0\0\0\0\0", 8), 0);
    CHECK(__stpncpy_chk(buf, "123", 8, sizeof buf) == buf + 3);
    CHECK(__strcat_chk(buf, "4567", sizeof buf) == buf);
    CHECK_EQ(strcmp(buf, "1234567"), 0);
    strcpy(buf, "123");
    CHECK(__strncat_chk(buf, "456789", 4, sizeof buf) == buf);
    CHECK_EQ(strcmp(buf, "1234567"), 0);
}

TEST(formatting_calls_that_just_fit_their_buffer)
{
    char buf[8];
    CHECK_EQ(__sprintf_chk(buf, 1, sizeof buf, "%s%d", "abc", 1234), 7);
    CHECK_EQ(strcmp(buf, "abc1234"), 0);
    CHECK_EQ(__sprintf_chk(buf, 1, UNKNOWN, "%d", 42), 2);
    CHECK_EQ(strcmp(buf, "42"), 0);
    // snprintf may cut its text: only the size given is checked.
    CHECK_EQ(__snprintf_chk(buf, sizeof buf, 1, sizeof buf, "%s", "a longer text"), 13);
    CHECK_EQ(strcmp(buf, "a longe"), 0);
    CHECK_EQ(__snprintf_chk(buf, 4, 1, sizeof buf, "%.3d", 7), 1);
    CHECK_EQ(strcmp(buf, "7"), 0);
}

TEST(input_calls_that_just_fit_their_buffer)
{
    int fds[2];
    CHECK_EQ(pipe(fds), 0);
    CHECK_EQ(write(fds[1], "line one\nrest", 13), 13);
    CHECK_EQ(close(fds[1]), 0);
    char buf[9];
    CHECK_EQ(__read_chk(fds[0], buf, 4, sizeof buf), 4);
    CHECK_EQ(memcmp(buf, "line", 4), 0);
    FILE *in = fdopen(fds[0], "r");
    CHECK(in != nullptr);
    CHECK(__fgets_chk(buf, sizeof buf, sizeof buf, in) == buf);
    CHECK_EQ(strcmp(buf, " one\n"), 0);
    CHECK_EQ(__fread_chk(buf, sizeof buf, 2, 2, in), 2u);
    CHECK_EQ(memcmp(buf, "rest", 4), 0);
    // A count that overflows is the plain fread's failure when the
    // buffer's size is unknown.
    errno = 0;
    CHECK_EQ(__fread_chk(buf, UNKNOWN, 0x8000000000000001ul, 2, in), 0u);
    CHECK_EQ(errno, EOVERFLOW);
    CHECK_EQ(ferror(in), 1);
    CHECK_EQ(fclose(in), 0);
    char path[PATH_MAX];
    CHECK(__realpath_chk("/tmp/../tmp", path, sizeof path) == path);
    CHECK_EQ(strcmp(path, "/tmp"), 0);
    CHECK(__getcwd_chk(buf, 2, sizeof buf) == buf);
    CHECK_EQ(strcmp(buf, "/"), 0);
}
