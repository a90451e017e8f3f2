#include "guest/call_table.h"
#include "trace/summary.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string table(std::vector<hk::CallTally> tallies, const char *prefix = "")
{
    char text[4096];
    size_t n = hk::format_call_summary(tallies.data(), tallies.size(), prefix, text, sizeof text);
    EXPECT_EQ(n, std::string(text).size());
    return text;
}

TEST(Summary, SortedByTimeWithErrorsAndATotal)
{
    std::string t = table({{hk::os::read, 3, 0, 1000},
                           {hk::os::write, 10, 2, 300000},
                           {hk::os::getpid, 0, 0, 0},  // never called: no line
                           {hk::os::open, 4, 1, 100000},
                           {7777, 1, 1, 0}});
    EXPECT_EQ(t,
              "% time     seconds  usecs/call     calls    errors call\n"
              "------ ----------- ----------- --------- --------- ----------------\n"
              " 74.81    0.000300          30        10         2 write\n"
              " 24.94    0.000100          25         4         1 open\n"
              "  0.25    0.000001           0         3           read\n"
              "  0.00    0.000000           0         1         1 syscall_7777\n"
              "------ ----------- ----------- --------- --------- ----------------\n"
              "100.00    0.000401          22        18         4 total\n");
}

TEST(Summary, TiesGoByCallsThenNameAndEveryLineTakesThePrefix)
{
    std::string t = table({{hk::os::close, 2, 0, 0}, {hk::os::lseek, 5, 0, 0}, {hk::os::dup, 2, 0, 0}},
                          "[pid 7] ");
    EXPECT_EQ(t,
              "[pid 7] % time     seconds  usecs/call     calls    errors call\n"
              "[pid 7] ------ ----------- ----------- --------- --------- ----------------\n"
              "[pid 7]   0.00    0.000000           0         5           lseek\n"
              "[pid 7]   0.00    0.000000           0         2           close\n"
              "[pid 7]   0.00    0.000000           0         2           dup\n"
              "[pid 7] ------ ----------- ----------- --------- --------- ----------------\n"
              "[pid 7] 100.00    0.000000           0         9           total\n");
    // Nothing called: the heading and a zero total.
    EXPECT_EQ(table({}), "% time     seconds  usecs/call     calls    errors call\n"
                         "------ ----------- ----------- --------- --------- ----------------\n"
                         "------ ----------- ----------- --------- --------- ----------------\n"
                         "  0.00    0.000000           0         0           total\n");
}

TEST(Summary, ATableTooLongForItsBufferIsCutNotOverrun)
{
    std::vector<hk::CallTally> tallies = {{hk::os::write, 1, 0, 5}};
    char text[40];
    memset(text, 'x', sizeof text);
    size_t n = hk::format_call_summary(tallies.data(), tallies.size(), "", text, 30);
    EXPECT_EQ(n, 29u);
    EXPECT_EQ(text[29], '\0');
    EXPECT_EQ(text[30], 'x');
}

}  // namespace
