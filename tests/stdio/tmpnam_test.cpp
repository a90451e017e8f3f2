// Temporary names without files, the terminal's name, and popen.
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/harness/harness.h"

TEST(tmpnam_gives_free_names_under_tmp)
{
    char mine[L_tmpnam];
    CHECK(tmpnam(mine) == mine);
    CHECK_EQ(strncmp(mine, "/tmp/tmpn", 9), 0);
    CHECK_EQ(strlen(mine), 15u);
    CHECK_EQ(access(mine, F_OK), -1);
    char *shared = tmpnam(nullptr);
    CHECK(shared != nullptr);
    CHECK(strcmp(shared, mine) != 0);
}

TEST(tempnam_prefers_tmpdir_then_dir_and_keeps_five_prefix_bytes)
{
    mkdir("/tmp/td", 0700);
    mkdir("/tmp/dd", 0700);
    unsetenv("TMPDIR");
    char *name = tempnam("/tmp/dd/", "prefixlong");
    CHECK(name != nullptr);
    CHECK_EQ(strncmp(name, "/tmp/dd/prefi", 13), 0);
    CHECK_EQ(strlen(name), 19u);
    setenv("TMPDIR", "/tmp/td", 1);
    name = tempnam("/tmp/dd", nullptr);
    CHECK_EQ(strncmp(name, "/tmp/td/file", 12), 0);
    setenv("TMPDIR", "/tmp/none", 1);
    name = tempnam("/tmp/none2", "x");
    CHECK_EQ(strncmp(name, "/tmp/x", 6), 0);
}

TEST(ctermid_and_popen)
{
    char buf[L_ctermid];
    CHECK(ctermid(buf) == buf);
    CHECK_STR(buf, "/dev/tty");
    CHECK_STR(ctermid(nullptr), "/dev/tty");
    errno = 0;
    CHECK(popen("ls", "r") == nullptr);
    CHECK_EQ(errno, ENOSYS);
    errno = 0;
    CHECK_EQ(pclose(stdout), -1);
    CHECK_EQ(errno, ECHILD);
    errno = 0;
    CHECK_EQ(daemon(0, 0), -1);
    CHECK_EQ(errno, ENOSYS);
}
