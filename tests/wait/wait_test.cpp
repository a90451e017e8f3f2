// The <sys/wait.h> status macros decode statuses as the host C library's
// do (both follow Linux's encoding), the option values are Linux's, each
// macro reads its argument once, and wait and waitpid fail honestly.
#include <errno.h>
#include <sys/wait.h>

#include "statuses.h"
#include "tests/harness/harness.h"
#include "wait_host_statuses.h"

TEST(statuses_decode_as_the_host_does)
{
    long index = 0;
    // Yes-or-no macros are compared as truth values, since a true result may be any nonzero
    // number. The extracted numbers must match exactly, even for a status of another kind.
    for (const host_status_row &row : HOST_STATUS_ROWS) {
        th::set_case(index++);
        int s = row.status;
        CHECK_EQ(WIFEXITED(s) != 0, row.exited != 0);
        CHECK_EQ(WEXITSTATUS(s), row.exit_status);
        CHECK_EQ(WIFSIGNALED(s) != 0, row.signaled != 0);
        CHECK_EQ(WTERMSIG(s), row.term_sig);
        CHECK_EQ(WIFSTOPPED(s) != 0, row.stopped != 0);
        CHECK_EQ(WSTOPSIG(s), row.stop_sig);
        CHECK_EQ(WIFCONTINUED(s) != 0, row.continued != 0);
        CHECK_EQ(WCOREDUMP(s) != 0, row.core != 0);
    }
    // Catches a host table whose length no longer matches the list: 771 fixed words plus 253
    // generated ones make 1024.
    CHECK_EQ(index, static_cast<long>(STATUS_COUNT));
}

TEST(one_status_is_one_kind)
{
    CHECK(WIFEXITED(3 << 8) && WEXITSTATUS(3 << 8) == 3 && !WIFSIGNALED(3 << 8));
    CHECK(WIFSIGNALED(9) && WTERMSIG(9) == 9 && !WCOREDUMP(9) && !WIFEXITED(9));
    // 0x86 is signal 6 with the core bit 0x80 set.
    CHECK(WIFSIGNALED(0x86) && WTERMSIG(0x86) == 6 && WCOREDUMP(0x86));
    CHECK(WIFSTOPPED(0x137f) && WSTOPSIG(0x137f) == 0x13 && !WIFSIGNALED(0x137f));
    // The low seven bits are 0x7f, which marks neither an exit nor a terminating signal.
    CHECK(WIFCONTINUED(0xffff) && !WIFEXITED(0xffff) && !WIFSIGNALED(0xffff));
}

TEST(option_values_are_linux_values)
{
    // The order must match HOST_OPTIONS, as values are paired by index.
    const int ours[] = {WNOHANG, WUNTRACED, WSTOPPED, WEXITED, WCONTINUED, WNOWAIT};
    for (int i = 0; i < 6; ++i) {
        th::set_case(i);
        CHECK_EQ(ours[i], HOST_OPTIONS[i]);
    }
}

TEST(macros_read_their_argument_once)
{
    int statuses[] = {0x0300, 0x0086, 0x137f, 0xffff};
    int reads = 0;
    // The remainder keeps the index in range even if a macro reads twice, so the count fails
    // cleanly.
    auto next = [&]() { return statuses[reads++ % 4]; };
    int sum = WIFEXITED(next()) + WEXITSTATUS(next()) + WIFSIGNALED(next()) + WTERMSIG(next()) +
              WIFSTOPPED(next()) + WSTOPSIG(next()) + WIFCONTINUED(next()) + WCOREDUMP(next());
    CHECK_EQ(reads, 8);
    CHECK_GT(sum, 0);
}

TEST(wait_and_waitpid_fail_with_enosys)
{
    // An arbitrary mark, checked after both calls, shows that neither failure writes the status.
    int status = 12345;
    errno = 0;
    CHECK_EQ(wait(&status), -1);
    CHECK_EQ(errno, ENOSYS);
    errno = 0;
    CHECK_EQ(waitpid(-1, &status, WNOHANG), -1);
    CHECK_EQ(errno, ENOSYS);
    CHECK_EQ(status, 12345);
}
