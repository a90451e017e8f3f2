// realpath: canonical text from ".", ".." and repeated slashes, the stat
// check at the end, the length limit, and where the result buffer comes
// from.
//
// LONG_BASE is mapped by the test's hostkernel options onto the run's
// scratch directory by a relative host path shorter than LONG_BASE itself,
// so guest names of 4094 characters stay within the host's own limit.
#include <errno.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include "libc/mem/heap.h"
#include "libc/sys/syscall.h"
#include "tests/harness/harness.h"

using namespace libc;

namespace {

const char LONG_BASE[] = "/tmp/long-names-map-to-a-short-relative-host-path";

void make_tree()
{
    mkdir("/tmp/a", 0755);
    mkdir("/tmp/a/b", 0755);
    mkdir("/tmp/a/c", 0755);
    int fd = open("/tmp/a/f", O_WRONLY | O_CREAT, 0644);
    if (fd >= 0)
        close(fd);
}

void fill(char *p, size_t n, char c)
{
    for (size_t i = 0; i < n; ++i)
        p[i] = c;
}

void append(char *to, size_t &len, const char *text)
{
    for (size_t i = 0; text[i] != '\0'; ++i)
        to[len++] = text[i];
    to[len] = '\0';
}

// A chain of directories under LONG_BASE whose name is exactly 4094
// characters long; the name is left in `path`.
bool make_longest_directory(char *path)
{
    size_t len = 0;
    append(path, len, LONG_BASE);
    const size_t target = 4094;
    while (len < target) {
        size_t room = target - len - 1;
        size_t n = room > 255 ? 200 : room;
        path[len++] = '/';
        fill(path + len, n, static_cast<char>('d' + len % 7));
        len += n;
        path[len] = '\0';
        if (mkdir(path, 0755) != 0)
            return false;
    }
    return th::length(path) == target;
}

}  // namespace

TEST(names_are_built_from_the_text_and_checked_with_stat)
{
    make_tree();
    struct {
        const char *path;
        const char *text;
        int error;  // 0: the call succeeds
    } rows[] = {
        {"/tmp/a/./b/../c//", "/tmp/a/c", 0},
        {"/tmp/a/c", "/tmp/a/c", 0},
        {"//tmp///a//", "/tmp/a", 0},
        {"tmp/a/c", "/tmp/a/c", 0},
        {"./tmp/a", "/tmp/a", 0},
        {"/", "/", 0},
        {"//", "/", 0},
        {"/..", "/", 0},
        {"..", "/", 0},
        {".", "/", 0},
        {"../../tmp", "/tmp", 0},
        {"/tmp/a/b/../../..", "/", 0},
        {"/tmp/../tmp/a/b/..", "/tmp/a", 0},
        {"/tmp/a/f", "/tmp/a/f", 0},
        {"/tmp/a/f/", "/tmp/a/f", 0},
        // Only the final text is looked up: a missing directory that ".."
        // takes back never reaches the kernel.
        {"/tmp/missing/../a", "/tmp/a", 0},
        {"/tmp/a/missing", "/tmp/a/missing", ENOENT},
        {"/tmp/a/...", "/tmp/a/...", ENOENT},
        {"/tmp/a/.x/", "/tmp/a/.x", ENOENT},
        {"realpath-missing/b", "/realpath-missing/b", ENOENT},
        {"/tmp/a/f/x", "/tmp/a/f/x", ENOTDIR},
    };
    for (const auto &row : rows) {
        th::set_case(row.path);
        char buf[4096];
        fill(buf, sizeof buf, '#');
        th::calls_reset();
        errno = 0;
        char *r = realpath(row.path, buf);
        CHECK_STR(buf, row.text);
        if (row.error == 0) {
            CHECK(r == buf);
            CHECK_EQ(errno, 0);
        } else {
            CHECK(r == nullptr);
            CHECK_EQ(errno, row.error);
        }
        // One stat of the finished text and nothing else.
        CHECK_EQ(th::calls_count(), 1);
        hk_call_record call;
        CHECK(th::find_call(SYS_stat, 0, call));
        CHECK_EQ(call.args[0], reinterpret_cast<long>(buf));
    }
}

TEST(a_null_or_empty_path_is_refused_before_anything_is_taken)
{
    const char *paths[] = {nullptr, ""};
    for (const char *path : paths) {
        th::set_case(path == nullptr ? "null" : "empty");
        size_t used = heap_used;
        errno = 0;
        CHECK(realpath(path, nullptr) == nullptr);
        CHECK_EQ(errno, EINVAL);
        char buf[8] = "keep";
        errno = 0;
        CHECK(realpath(path, buf) == nullptr);
        CHECK_EQ(errno, EINVAL);
        CHECK_STR(buf, "keep");
        CHECK_EQ(heap_used, used);
        CHECK_EQ(th::calls_count(), 0);
    }
}

TEST(a_4094_character_name_fits_a_4096_byte_buffer_and_4095_do_not)
{
    static char longest[4200];
    CHECK(make_longest_directory(longest));
    // The caller's buffer ends right before an inaccessible page.
    char *buf = static_cast<char *>(th::guard_buffer(4096));
    CHECK(buf != nullptr);
    th::calls_reset();
    CHECK(realpath(longest, buf) == buf);
    CHECK_EQ(th::length(buf), 4094u);
    CHECK_STR(buf, longest);
    CHECK_EQ(th::count_calls(SYS_stat), 1);

    size_t last = th::length(longest);
    while (longest[last - 1] != '/')
        --last;

    // A longer input whose canonical text is the same name.
    static char detour[4400];
    size_t len = 0;
    append(detour, len, longest);
    append(detour, len, "/./../");
    append(detour, len, longest + last);
    CHECK(th::length(detour) > 4096);
    CHECK(realpath(detour, buf) == buf);
    CHECK_STR(buf, longest);

    // One more character: refused without a lookup.
    static char too_long[4200];
    len = 0;
    append(too_long, len, longest);
    append(too_long, len, "e");
    th::calls_reset();
    errno = 0;
    CHECK(realpath(too_long, buf) == nullptr);
    CHECK_EQ(errno, ENAMETOOLONG);
    CHECK_EQ(th::calls_count(), 0);
    // What was built stays a terminated text in the caller's buffer: every
    // component before the one that did not fit, with its '/'.
    CHECK_EQ(th::length(buf), last);
    CHECK_MEM(buf, longest, last);

    // The limit holds for the text built so far, before a later "..".
    static char huge_component[6000];
    fill(huge_component, 5000, 'h');
    huge_component[0] = '/';
    len = 5000;
    append(huge_component, len, "/..");
    errno = 0;
    CHECK(realpath(huge_component, buf) == nullptr);
    CHECK_EQ(errno, ENAMETOOLONG);

    // Long runs of "." and "/" cost nothing.
    static char dots[6000];
    len = 0;
    append(dots, len, "/tmp");
    for (int i = 0; i < 2500; ++i)
        append(dots, len, "/.");
    CHECK(realpath(dots, buf) == buf);
    CHECK_STR(buf, "/tmp");
}

TEST(a_null_buffer_takes_4096_arena_bytes_on_every_call_past_the_argument_check)
{
    make_tree();
    static char too_long[5000];
    fill(too_long, 4500, 'n');
    too_long[0] = '/';
    too_long[4500] = '\0';
    struct {
        const char *path;
        int error;
    } rows[] = {
        {"/tmp/a/b/../c", 0},
        {"/tmp/a/missing", ENOENT},
        {too_long, ENAMETOOLONG},
    };
    for (const auto &row : rows) {
        th::set_case(row.error);
        size_t used = heap_used;
        unsigned char *expected = heap_arena + used;
        errno = 0;
        char *r = realpath(row.path, nullptr);
        CHECK_EQ(heap_used - used, 4096u);
        if (row.error == 0) {
            CHECK(r == reinterpret_cast<char *>(expected));
            CHECK_STR(r, "/tmp/a/c");
        } else {
            CHECK(r == nullptr);
            CHECK_EQ(errno, row.error);
        }
    }
    th::set_case("caller's buffer");
    char buf[4096];
    size_t used = heap_used;
    CHECK(realpath("/tmp/a/c", buf) == buf);
    CHECK(realpath("/tmp/a/missing", buf) == nullptr);
    CHECK_EQ(heap_used, used);
}

// Leaves the arena nearly full, so it runs last.
TEST(a_null_buffer_fails_with_enomem_when_the_arena_has_no_4096_bytes)
{
    size_t left = heap_size() - heap_used;
    CHECK(left > 4096);
    CHECK(heap_carve(left - 4080) != nullptr);
    size_t used = heap_used;
    th::calls_reset();
    errno = 0;
    CHECK(realpath("/tmp", nullptr) == nullptr);
    CHECK_EQ(errno, ENOMEM);
    CHECK_EQ(heap_used, used);
    CHECK_EQ(th::calls_count(), 0);
    char buf[4096];
    CHECK(realpath("/tmp", buf) == buf);
    CHECK_STR(buf, "/tmp");
}
