// The program name _start keeps: getprogname is the part of argv[0] after
// its last '/', or "" when argc is 0; setprogname replaces it.  Each run
// names what argv[0] holds in PROGNAME_EXPECT.
#include <stdlib.h>
#include <string.h>

#include "tests/harness/harness.h"

TEST(getprogname_is_the_last_part_of_argv0)
{
    const char *expected = getenv("PROGNAME_EXPECT");
    CHECK(expected != nullptr);
    if (expected == nullptr)
        return;
    CHECK_STR(getprogname(), expected);
    if (th::start_argc > 0)
        CHECK(getprogname() >= th::start_argv[0] &&
              getprogname() < th::start_argv[0] + strlen(th::start_argv[0]) + 1);
}

TEST(setprogname_keeps_the_callers_text)
{
    const char *before = getprogname();
    static const char *const names[][2] = {
        {"/usr/bin/tool", "tool"}, {"plain", "plain"}, {"dir/", ""}, {"", ""}};
    for (const auto &row : names) {
        th::set_case(row[0]);
        setprogname(row[0]);
        CHECK_STR(getprogname(), row[1]);
    }
    setprogname(nullptr);
    CHECK_STR(getprogname(), "");
    setprogname(before);
    CHECK(getprogname() == before);
}
