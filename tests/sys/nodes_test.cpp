// mknod and mknodat make a FIFO with mkfifo, keeping only the permission
// bits; the other types are covered with the unsupported calls.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "libc/sys/syscall.h"
#include "tests/harness/harness.h"

using namespace libc;

TEST(a_fifo_node_is_made_by_mkfifo)
{
    const char *path = "/tmp/nodes-fifo";
    struct {
        bool at;
        mode_t permissions;
    } const rows[] = {{false, 0600}, {true, 0640}, {false, 04755}};
    for (const auto &row : rows) {
        // The offset tells the two calls apart in a failure report: 0640 is 416, so its mknodat
        // row shows as 100416.
        th::set_case(long(row.permissions) + (row.at ? 100000 : 0));
        // The path must be free before each row, and the unlink has to come before the reset or it
        // would be counted.
        unlink(path);
        th::calls_reset();
        int made = row.at ? mknodat(AT_FDCWD, path, S_IFIFO | row.permissions, 1234)
                          : mknod(path, S_IFIFO | row.permissions, 1234);
        CHECK_EQ(made, 0);
        CHECK_EQ(th::calls_count(), 1L);
        hk_call_record seen;
        CHECK(th::call_at(0, seen));
        CHECK_EQ(seen.nr, SYS_mkfifo);
        CHECK_EQ(seen.args[0], reinterpret_cast<long>(path));
        // The S_IFIFO bit must be gone by now, and the device number 1234 is dropped.
        CHECK_EQ(seen.args[1], long(row.permissions));
        struct stat st;
        CHECK_EQ(stat(path, &st), 0);
        CHECK(S_ISFIFO(st.st_mode));
    }
    errno = 0;
    // The last row left its FIFO in place, so the name is already taken here.
    CHECK_EQ(mknod(path, S_IFIFO | 0600, 0), -1);
    CHECK_EQ(errno, EEXIST);
    unlink(path);
}
