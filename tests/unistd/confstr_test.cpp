// confstr: the one configuration text, whole or cut to the buffer, and
// the size it needs.
#include <errno.h>
#include <string.h>
#include <unistd.h>

#include "tests/harness/harness.h"

TEST(the_search_path_is_cut_to_the_buffer)
{
    struct {
        size_t size;
        const char *kept;
    } const rows[] = {
        {64, "/bin:/usr/bin"}, {14, "/bin:/usr/bin"}, {13, "/bin:/usr/bi"},
        {5, "/bin"},           {2, "/"},              {1, ""},
    };
    for (const auto &row : rows) {
        th::set_case(long(row.size));
        char buf[80];
        memset(buf, 'x', sizeof buf);
        CHECK_EQ(confstr(_CS_PATH, buf, row.size), size_t(14));
        CHECK_STR(buf, row.kept);
        CHECK_EQ(buf[row.size], 'x');
    }
}

TEST(without_a_buffer_only_the_size_is_given)
{
    char untouched = 'x';
    CHECK_EQ(confstr(_CS_PATH, nullptr, 0), size_t(14));
    CHECK_EQ(confstr(_CS_PATH, &untouched, 0), size_t(14));
    CHECK_EQ(untouched, 'x');
}

TEST(unknown_names_give_zero_and_einval)
{
    const int names[] = {-1, 1, 3, 1000};
    for (int name : names) {
        th::set_case(name);
        char buf[8] = "keep";
        errno = 0;
        CHECK_EQ(confstr(name, buf, sizeof buf), size_t(0));
        CHECK_EQ(errno, EINVAL);
        CHECK_STR(buf, "keep");
    }
}
