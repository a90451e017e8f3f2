// strsignal: the Linux texts for 1 to 31, numbered real-time signals for
// 34 to 64 and "Unknown signal N" otherwise, in one static buffer.
#include <errno.h>
#include <limits.h>
#include <string.h>

#include "tests/harness/harness.h"

TEST(strsignal_names_the_linux_numbers)
{
    struct {
        int sig;
        const char *text;
    } cases[] = {
        {1, "Hangup"},
        {2, "Interrupt"},
        {9, "Killed"},
        {11, "Segmentation fault"},
        {13, "Broken pipe"},
        {31, "Bad system call"},
        {32, "Unknown signal 32"},
        {33, "Unknown signal 33"},
        {34, "Real-time signal 0"},
        {64, "Real-time signal 30"},
        {65, "Unknown signal 65"},
        {0, "Unknown signal 0"},
        {-1, "Unknown signal -1"},
        {INT_MIN, "Unknown signal -2147483648"},
        {INT_MAX, "Unknown signal 2147483647"},
    };
    for (auto &c : cases) {
        th::set_case(c.sig);
        errno = 0;
        CHECK_STR(strsignal(c.sig), c.text);
        CHECK_EQ(errno, 0);
    }
    CHECK_EQ(th::calls_count(), 0);
}

TEST(strsignal_rewrites_one_static_buffer)
{
    char *first = strsignal(INT_MIN);
    char *second = strsignal(1);
    CHECK(first == second);
    CHECK_STR(first, "Hangup");
    CHECK(strsignal(40) == first);
    CHECK_STR(first, "Real-time signal 6");
}
