// tmpfile: an exclusive create under /tmp, an unlink straight after it and
// a w+ stream on the descriptor; every failure reports the error of the
// step that failed and leaves no descriptor open.  Also the stdio limits
// that go with it.
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "libc/mem/heap.h"
#include "libc/stdlib/tempname.h"
#include "libc/sys/syscall.h"
#include "tests/harness/harness.h"

using namespace libc;

namespace {

const char ALPHABET[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
const char PREFIX[] = "/tmp/tmpf";

// Without kernel entropy the name follows the fallback generator from
// `seed`; writes the name the next tmpfile will use into out.
void predict_name(uint32_t seed, char *out)
{
    size_t n = sizeof PREFIX - 1;
    for (size_t i = 0; i < n; ++i)
        out[i] = PREFIX[i];
    uint32_t x = seed;
    for (int i = 0; i < 6; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        out[n + i] = ALPHABET[(x & 0xFF) % 62];
    }
    out[n + 6] = '\0';
}

// Makes the next name predictable, and marks every call the kernel sees on
// that very path (a delay changes nothing but sets the call's injected flag).
void expect_name(uint32_t seed, char *name)
{
    CHECK(th::inject("getrandom:error=EIO"));
    tmpname_state = seed;
    predict_name(seed, name);
    char rule[64] = "open,unlink:delay_enter=1us:path=";
    strcat(rule, name);
    CHECK(th::inject(rule));
}

bool gone(const char *path)
{
    struct stat st;
    errno = 0;
    return stat(path, &st) == -1 && errno == ENOENT;
}

long calls_on(long nr, long fd)
{
    long n = 0;
    hk_call_record r;
    for (long i = 0; th::call_at(i, r); ++i)
        if (r.nr == nr && r.args[0] == fd)
            ++n;
    return n;
}

}  // namespace

TEST(tmpfile_creates_exclusively_under_tmp_and_unlinks_at_once)
{
    char name[32];
    expect_name(0xBADC0DEu, name);
    th::calls_reset();
    FILE *f = tmpfile();
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    hk_call_record create, removal;
    CHECK_EQ(th::count_calls(SYS_open), 1);
    CHECK_EQ(th::count_calls(SYS_unlink), 1);
    CHECK(th::find_call(SYS_open, 0, create));
    CHECK(th::find_call(SYS_unlink, 0, removal));
    CHECK_EQ(create.args[1], O_RDWR | O_CREAT | O_EXCL);
    CHECK_EQ(create.args[2], 0600);
    CHECK_EQ(create.result, fileno(f));
    // Both calls named the predicted path under /tmp, the same buffer.
    CHECK_EQ(create.injected, 1);
    CHECK_EQ(removal.injected, 1);
    CHECK_EQ(removal.args[0], create.args[0]);
    CHECK_EQ(removal.result, 0);
    CHECK_EQ(th::count_calls(SYS_close), 0);
    hk_call_record last;
    CHECK(th::call_at(th::calls_count() - 1, last));
    CHECK_EQ(last.nr, SYS_unlink);  // nothing after the unlink
    CHECK(gone(name));

    // Open for reading and writing, through a buffered stream.
    CHECK_GE(fputs("scratch text", f), 0);
    rewind(f);
    char back[32] = {};
    CHECK(fgets(back, sizeof back, f) == back);
    CHECK_STR(back, "scratch text");
    CHECK_EQ(fclose(f), 0);
    CHECK(gone(name));
}

TEST(tmpfile_streams_are_distinct_files_and_fopen_max_of_them_fit)
{
    // With the three standard streams, FOPEN_MAX streams open at once.
    FILE *files[FOPEN_MAX - 3];
    const int count = FOPEN_MAX - 3;
    for (int i = 0; i < count; ++i) {
        th::set_case(i);
        files[i] = tmpfile();
        CHECK(files[i] != nullptr);
        if (files[i] == nullptr)
            return;
        CHECK_EQ(fputc('A' + i, files[i]), 'A' + i);
    }
    CHECK_EQ(th::count_calls(SYS_unlink), count);
    for (int i = 0; i < count; ++i) {
        th::set_case(i);
        rewind(files[i]);
        CHECK_EQ(fgetc(files[i]), 'A' + i);
        CHECK_EQ(fgetc(files[i]), EOF);
        CHECK_EQ(fclose(files[i]), 0);
    }
}

TEST(tmpfile_fails_with_the_error_of_the_failing_step)
{
    struct {
        const char *label;
        const char *rule;
        int error;
        long opens;
        long unlinks;
    } rows[] = {
        {"open refused", "open:error=EACCES", EACCES, 1, 0},
        {"every name taken", "open:error=EEXIST", EEXIST, 100, 0},
        {"unlink fails", "unlink:error=EIO", EIO, 1, 1},
    };
    for (const auto &row : rows) {
        th::set_case(row.label);
        th::inject_clear();
        char name[32];
        expect_name(0x600DF00Du, name);
        CHECK(th::inject(row.rule));
        th::calls_reset();
        errno = 0;
        CHECK(tmpfile() == nullptr);
        CHECK_EQ(errno, row.error);
        CHECK_EQ(th::count_calls(SYS_open), row.opens);
        CHECK_EQ(th::count_calls(SYS_unlink), row.unlinks);
        hk_call_record create;
        CHECK(th::find_call(SYS_open, row.opens - 1, create));
        // A descriptor that was opened is closed again.
        CHECK_EQ(th::count_calls(SYS_close), create.result >= 0 ? 1 : 0);
        if (create.result >= 0) {
            CHECK_EQ(calls_on(SYS_close, create.result), 1);
            // The unlink that failed left the file; this test removes it.
            th::inject_clear();
            CHECK_EQ(unlink(name), 0);
        }
        CHECK(gone(name));
    }
}

TEST(the_stdio_limits_hold_for_the_library)
{
    CHECK_GE(FOPEN_MAX, 8);
    CHECK_EQ(FILENAME_MAX, PATH_MAX);
    // A name of six characters from 62 has more values than TMP_MAX.
    CHECK_GE(TMP_MAX, 62 * 62 * 62);
    CHECK_LE(static_cast<long long>(TMP_MAX), 62LL * 62 * 62 * 62 * 62 * 62);
    char name[32];
    predict_name(1, name);
    CHECK_LT(static_cast<long>(strlen(name)), static_cast<long>(L_tmpnam));
}

// Last: it uses up the process's arena, which never comes back.
TEST(tmpfile_without_memory_for_the_stream_closes_and_leaves_nothing)
{
    char name[32];
    expect_name(0x5EEDu, name);
    size_t left = heap_size() - heap_used;
    if (left > 0)
        CHECK(malloc(left) != nullptr);
    th::calls_reset();
    errno = 0;
    CHECK(tmpfile() == nullptr);
    CHECK_EQ(errno, ENOMEM);
    hk_call_record create, removal;
    CHECK(th::find_call(SYS_open, 0, create));
    CHECK(th::find_call(SYS_unlink, 0, removal));
    CHECK_EQ(create.injected, 1);
    CHECK_EQ(removal.result, 0);
    CHECK_GE(create.result, 0);
    CHECK_EQ(calls_on(SYS_close, create.result), 1);
    CHECK(gone(name));
}
