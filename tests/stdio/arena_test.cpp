// Streams and the fixed arena.  Each case runs in a process of its own
// (see CMakeLists.txt), since what one case uses up stays used.
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include "libc/mem/heap.h"
#include "libc/stdio/stream.h"
#include "libc/sys/syscall.h"
#include "tests/harness/harness.h"
#include "tests/stdio/stdio_fixture.h"

using namespace libc;

// A record and a default buffer, as the allocator carves them.
constexpr size_t RECORD_COST = ((sizeof(FILE) + 15) / 16) * 16;
constexpr size_t STREAM_COST = RECORD_COST + 1024;

static size_t arena_left() { return heap_size() - heap_used; }

// Uses up the arena until at most `left` bytes remain.
static void leave_at_most(size_t left)
{
    if (arena_left() > left)
        CHECK(malloc(arena_left() - left) != nullptr);
    CHECK_LE(arena_left(), left);
}

TEST(opening_streams_in_a_loop_ends_in_enomem)
{
    fx::make_file("/tmp/arena", "x");
    FILE *keep = fopen("/tmp/keep", "w");
    CHECK(keep != nullptr);
    long opened = 0;
    FILE *f;
    for (;;) {
        th::calls_reset();
        errno = 0;
        f = fopen("/tmp/arena", "r");
        if (f == nullptr || opened > 1000)
            break;
        ++opened;
        CHECK_EQ(fclose(f), 0);  // closing gives nothing back
    }
    CHECK(f == nullptr);
    CHECK_EQ(errno, ENOMEM);
    CHECK_GT(opened, 200l);
    CHECK_LT(arena_left(), STREAM_COST);
    hk_call_record open_call{};
    CHECK(th::find_call(SYS_open, 0, open_call));
    CHECK_GE(open_call.result, 0);
    CHECK_EQ(fx::calls_on(SYS_close, open_call.result), 1);
    CHECK(stream_list == keep);
}

TEST(each_failing_allocation_of_fopen_and_fdopen)
{
    fx::make_file("/tmp/arena", "x");
    struct {
        const char *label;
        size_t left;   // at most this much is left in the arena
        size_t taken;  // what the failing call still consumed
    } cases[] = {{"record fits, buffer does not", 512, RECORD_COST}, {"record does not fit", 64, 0}};
    for (auto &c : cases) {
        th::set_case(c.label);
        leave_at_most(c.left);
        size_t before = arena_left();
        th::calls_reset();
        errno = 0;
        CHECK(fopen("/tmp/arena", "r") == nullptr);
        CHECK_EQ(errno, ENOMEM);
        CHECK_EQ(before - arena_left(), c.taken);
        hk_call_record open_call{};
        CHECK(th::find_call(SYS_open, 0, open_call));
        CHECK_EQ(fx::calls_on(SYS_close, open_call.result), 1);

        int fd = open("/tmp/arena", O_RDONLY);
        before = arena_left();
        th::calls_reset();
        errno = 0;
        CHECK(fdopen(fd, "r") == nullptr);
        CHECK_EQ(errno, ENOMEM);
        CHECK_EQ(before - arena_left(), c.taken);
        CHECK_EQ(th::count_calls(SYS_close), 0);
        CHECK_EQ(close(fd), 0);  // still the caller's
        CHECK(stream_list == nullptr);
    }
}

TEST(streams_without_memory_transfer_directly)
{
    FILE *f = fopen("/tmp/nomem", "w+");
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    leave_at_most(512);
    errno = 0;
    CHECK_EQ(setvbuf(f, nullptr, _IOFBF, 0), -1);
    CHECK_EQ(errno, ENOMEM);
    CHECK(f->buf == nullptr);
    CHECK_EQ(f->buf_size, 0ul);
    th::calls_reset();
    CHECK_EQ(fputs("ab", f), 2);
    long sizes[2];
    CHECK_EQ(fx::write_sizes(f->fd, sizes, 2), 1);
    CHECK_EQ(sizes[0], 2);

    errno = 0;
    setlinebuf(f);
    CHECK_EQ(errno, ENOMEM);
    CHECK(f->buf == nullptr);
    CHECK_EQ(f->buf_mode, _IOLBF);
    th::calls_reset();
    fputc('c', f);  // line-buffered in name only
    CHECK_EQ(fx::writes_on(f->fd), 1);

    // getline's first block still fits; its growth does not.
    rewind(f);
    char *line = nullptr;
    size_t n = 0;
    leave_at_most(128);
    CHECK_EQ(arena_left(), 128ul);
    CHECK_EQ(getline(&line, &n, f), 3);
    CHECK_STR(line, "abc");
    rewind(f);
    char *kept = line;
    n = 2;  // too small for "ab" and its terminator
    errno = 0;
    CHECK_EQ(getline(&line, &n, f), -1);
    CHECK_EQ(errno, ENOMEM);
    CHECK(line == kept);
    CHECK_EQ(n, 2ul);
    errno = 0;
    line = nullptr;
    CHECK_EQ(getline(&line, &n, f), -1);  // *lineptr null: a new block
    CHECK_EQ(errno, ENOMEM);
    CHECK(line == nullptr);
    fclose(f);
}

TEST(memory_streams_without_memory)
{
    char *buf;
    size_t size;
    FILE *grow = open_memstream(&buf, &size);
    FILE *full = open_memstream(&buf, &size);
    CHECK(grow && full);
    if (!(grow && full))
        return;
    leave_at_most(0);
    for (int i = 0; i < 64; ++i)
        CHECK_EQ(fputc('a', grow), 'a');
    errno = 0;
    CHECK_EQ(fputc('b', grow), -1);  // the 65th byte needs a larger buffer
    CHECK_EQ(errno, ENOMEM);
    CHECK_EQ(grow->error, 1);
    CHECK_EQ(grow->buf_size, 64ul);
    CHECK_EQ(grow->pos, 64ul);

    // Publishing exactly 64 bytes needs room for the terminator.
    for (int i = 0; i < 64; ++i)
        fputc('c', full);
    full->error = 0;
    errno = 0;
    CHECK_EQ(fflush(full), -1);
    CHECK_EQ(errno, ENOMEM);
    CHECK_EQ(full->error, 1);

    // Creation fails leaving nothing on the list.
    FILE *head = stream_list;
    char block[4];
    errno = 0;
    CHECK(fmemopen(block, 4, "r") == nullptr);
    CHECK_EQ(errno, ENOMEM);
    errno = 0;
    CHECK(fmemopen(nullptr, 4, "r") == nullptr);
    CHECK_EQ(errno, ENOMEM);
    errno = 0;
    CHECK(open_memstream(&buf, &size) == nullptr);
    CHECK_EQ(errno, ENOMEM);
    CHECK(stream_list == head);
    CHECK_EQ(th::calls_count(), 0);
}
