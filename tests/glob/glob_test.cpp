// glob without directory listings.
#include <errno.h>
#include <fcntl.h>
#include <glob.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/harness/harness.h"

namespace {

constinit int reported_error = 0;
constinit char reported_path[64] = {};

int note_error(const char *path, int error)
{
    reported_error = error;
    strncpy(reported_path, path, sizeof reported_path - 1);
    return 0;
}

int stop_on_error(const char *, int) { return 1; }

}  // namespace

TEST(a_pattern_without_wildcards_names_one_path)
{
    close(open("/tmp/glob-file", O_WRONLY | O_CREAT, 0600));
    mkdir("/tmp/glob-dir", 0700);
    glob_t g;
    CHECK_EQ(glob("/tmp/glob-file", 0, nullptr, &g), 0);
    CHECK_EQ(g.gl_pathc, 1u);
    CHECK_STR(g.gl_pathv[0], "/tmp/glob-file");
    CHECK(g.gl_pathv[1] == nullptr);
    CHECK_EQ(glob("/tmp/glob-dir", GLOB_MARK | GLOB_APPEND, nullptr, &g), 0);
    CHECK_EQ(g.gl_pathc, 2u);
    CHECK_STR(g.gl_pathv[1], "/tmp/glob-dir/");
    globfree(&g);
    CHECK_EQ(glob("/tmp/glob\\-file", 0, nullptr, &g), 0);
    CHECK_STR(g.gl_pathv[0], "/tmp/glob-file");
    globfree(&g);
    CHECK_EQ(glob("/tmp/missing", 0, nullptr, &g), GLOB_NOMATCH);
    CHECK_EQ(glob("/tmp/missing", GLOB_NOCHECK | GLOB_DOOFFS, nullptr, &(g.gl_offs = 2, g)), 0);
    CHECK(g.gl_pathv[0] == nullptr);
    CHECK(g.gl_pathv[1] == nullptr);
    CHECK_STR(g.gl_pathv[2], "/tmp/missing");
    globfree(&g);
    setenv("HOME", "/tmp", 1);
    CHECK_EQ(glob("~/glob-file", GLOB_TILDE, nullptr, &g), 0);
    CHECK_STR(g.gl_pathv[0], "/tmp/glob-file");
    globfree(&g);
}

TEST(a_wildcard_needs_a_listing_the_os_cannot_give)
{
    glob_t g;
    CHECK_EQ(glob("/tmp/glob-*/x", 0, note_error, &g), GLOB_NOMATCH);
    CHECK_EQ(reported_error, ENOSYS);
    CHECK_STR(reported_path, "/tmp");
    CHECK_EQ(glob("*.c", GLOB_ERR, nullptr, &g), GLOB_ABORTED);
    CHECK_EQ(glob("/tmp/a/b?", 0, stop_on_error, &g), GLOB_ABORTED);
    CHECK_EQ(glob("/tmp/[ab]", GLOB_NOCHECK, nullptr, &g), 0);
    CHECK_STR(g.gl_pathv[0], "/tmp/[ab]");
    globfree(&g);
}

TEST(braces_give_one_pattern_each_in_order)
{
    close(open("/tmp/glob-a.txt", O_WRONLY | O_CREAT, 0600));
    close(open("/tmp/glob-c.txt", O_WRONLY | O_CREAT, 0600));
    glob_t g;
    CHECK_EQ(glob("/tmp/glob-{c,b,a}.txt", GLOB_BRACE, nullptr, &g), 0);
    CHECK_EQ(g.gl_pathc, 2u);
    CHECK_STR(g.gl_pathv[0], "/tmp/glob-c.txt");
    CHECK_STR(g.gl_pathv[1], "/tmp/glob-a.txt");
    globfree(&g);
    CHECK_EQ(glob("/tmp/glob-{a{,x},z}.txt", GLOB_BRACE, nullptr, &g), 0);
    CHECK_EQ(g.gl_pathc, 1u);
    CHECK_STR(g.gl_pathv[0], "/tmp/glob-a.txt");
    globfree(&g);
    // Without the flag, or without a comma, braces are ordinary bytes.
    CHECK_EQ(glob("/tmp/glob-{a,c}.txt", 0, nullptr, &g), GLOB_NOMATCH);
    CHECK_EQ(glob("/tmp/glob-{a}.txt", GLOB_BRACE | GLOB_NOCHECK, nullptr, &g), 0);
    CHECK_STR(g.gl_pathv[0], "/tmp/glob-{a}.txt");
    globfree(&g);
    CHECK_EQ(glob("/tmp/glob-{x,y}", GLOB_BRACE, nullptr, &g), GLOB_NOMATCH);
}
