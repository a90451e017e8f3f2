// fwrite, fputs, fgets, fread and getdelim move runs of bytes in blocks; they must
// behave exactly as the same functions built byte by byte on the cores
// (the reference forms below): the same calls reach the kernel with the
// same descriptors, buffers, counts and results in the same order, and
// every result, errno, indicator, position and byte read or written is the
// same, with and without failing, short and empty transfers.
//
// Each case runs in a process of its own (the arena is the process's).
#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "libc/stdio/stream.h"
#include "libc/sys/syscall.h"
#include "tests/harness/harness.h"
#include "tests/stdio/stdio_fixture.h"

using namespace libc;

namespace {

// The functions as they were built on the cores, one byte at a time, with
// their single write for a descriptor stream without a buffer.

bool takes_direct_path(const FILE *stream)
{
    return stream->buf == nullptr && stream->fd >= 0 && (stream->flags & STREAM_MEM_ANY) == 0;
}

size_t reference_fwrite(const void *ptr, size_t size, size_t nmemb, FILE *stream)
{
    if (size == 0 || nmemb == 0)
        return 0;
    size_t count = size * nmemb;
    if (takes_direct_path(stream)) {
        step_back_over_pushed_byte(stream);
        ssize_t written = write(stream->fd, ptr, count);
        if (written < 0) {
            stream->error = 1;
            return 0;
        }
        if (static_cast<size_t>(written) < count)
            stream->error = 1;
        return static_cast<size_t>(written) / size;
    }
    auto *bytes = static_cast<const unsigned char *>(ptr);
    size_t held = 0;
    size_t put = 0;
    while (put < count && stream_put(stream, bytes[put], held) >= 0)
        ++put;
    if (put < count) {
        size_t partial = put % size;
        held = partial < held ? partial : held;
        stream_take_back(stream, held);
    }
    return put / size;
}

int reference_fputs(const char *s, FILE *stream)
{
    if (takes_direct_path(stream)) {
        step_back_over_pushed_byte(stream);
        size_t length = strlen(s);
        if (write(stream->fd, s, length) != static_cast<ssize_t>(length)) {
            stream->error = 1;
            return -1;
        }
        return static_cast<int>(length);
    }
    size_t held = 0;
    int count = 0;
    for (const char *p = s; *p != '\0'; ++p, ++count) {
        if (stream_put(stream, static_cast<unsigned char>(*p), held) < 0) {
            stream_take_back(stream, held);
            return -1;
        }
    }
    return count;
}

char *reference_fgets(char *s, int n, FILE *stream)
{
    if (n <= 0)
        return nullptr;
    int stored = 0;
    while (stored < n - 1) {
        int c = stream_getc(stream);
        if (c < 0)
            break;
        s[stored++] = static_cast<char>(c);
        if (c == '\n')
            break;
    }
    if (stored == 0 && n > 1)
        return nullptr;
    s[stored] = '\0';
    return s;
}

size_t reference_fread(void *ptr, size_t size, size_t nmemb, FILE *stream)
{
    if (size == 0 || nmemb == 0)
        return 0;
    size_t count = size * nmemb;
    auto *bytes = static_cast<unsigned char *>(ptr);
    size_t stored = 0;
    while (stored < count) {
        int c = stream_getc(stream);
        if (c < 0)
            break;
        bytes[stored++] = static_cast<unsigned char>(c);
    }
    return stored / size;
}

ssize_t reference_getdelim(char **lineptr, size_t *n, int delim, FILE *stream)
{
    if (*lineptr == nullptr || *n == 0) {
        char *block = static_cast<char *>(malloc(128));
        if (block == nullptr) {
            errno = ENOMEM;
            return -1;
        }
        *lineptr = block;
        *n = 128;
    }
    size_t i = 0;
    for (;;) {
        int c = stream_getc(stream);
        if (c < 0) {
            if (i == 0)
                return -1;
            break;
        }
        if (i + 1 >= *n) {
            char *grown = static_cast<char *>(realloc(*lineptr, 2 * *n));
            if (grown == nullptr) {
                errno = ENOMEM;
                return -1;
            }
            *lineptr = grown;
            *n *= 2;
        }
        (*lineptr)[i] = static_cast<char>(c);
        ++i;
        if (c == delim)
            break;
    }
    (*lineptr)[i] = '\0';
    return static_cast<ssize_t>(i);
}

// What a run leaves behind, as a list of numbers.
constexpr long MAX_TRANSCRIPT = 20000;
struct transcript {
    long values[MAX_TRANSCRIPT];
    long count;
    void add(long v)
    {
        if (count < MAX_TRANSCRIPT)
            values[count] = v;
        ++count;
    }
};

transcript with_blocks, with_bytes;

long hash_bytes(const void *p, size_t n)
{
    unsigned long h = 1469598103934665603ul;
    auto *b = static_cast<const unsigned char *>(p);
    for (size_t i = 0; i < n; ++i)
        h = (h ^ b[i]) * 1099511628211ul;
    return static_cast<long>(h);
}

void note_state(transcript &t, FILE *f, long result)
{
    t.add(result);
    t.add(errno);
    t.add(f->error);
    t.add(f->eof);
    t.add(long(f->pos));
    t.add(long(f->fill));
    t.add(long(f->buf_size));
    t.add(f->last_op);
    t.add(f->unget);
}

// Every call the kernel saw since the last reset; the buffer addresses
// only when both runs use the same (the caller's) buffer.
void note_calls(transcript &t, bool same_buffers)
{
    long n = th::calls_count();
    t.add(n);
    for (long i = 0; i < n; ++i) {
        hk_call_record r{};
        th::call_at(i, r);
        t.add(r.nr);
        t.add(r.args[0]);
        if (same_buffers)
            t.add(r.args[1]);
        t.add(r.args[2]);
        t.add(r.result);
        t.add(r.injected);
    }
}

unsigned random_state = 88172645u;

unsigned next_random()
{
    random_state ^= random_state << 13;
    random_state ^= random_state >> 17;
    random_state ^= random_state << 5;
    return random_state;
}

constexpr size_t DATA_SIZE = 3000;
char data[DATA_SIZE + 1];

// Text with newlines at irregular places, some close together.
void make_data()
{
    unsigned saved = random_state;
    random_state = 2463534242u;
    for (size_t i = 0; i < DATA_SIZE; ++i) {
        unsigned r = next_random() % 100;
        data[i] = r < 8 ? '\n' : static_cast<char>('a' + r % 26);
    }
    data[DATA_SIZE] = '\0';
    random_state = saved;
}

enum op_kind {
    OP_FWRITE, OP_FPUTS, OP_FPUTC, OP_FFLUSH, OP_FGETS, OP_FREAD, OP_FGETC, OP_UNGETC, OP_GETDELIM, OP_FSEEK
};

struct op {
    op_kind kind;
    size_t a, b, at;  // sizes and an offset into data
};

constexpr int MAX_OPS = 40;
struct script {
    op ops[MAX_OPS];
    int count;
};

// Writes of all sizes, most short, some up to `longest` bytes.
script make_write_script(size_t longest = 1500)
{
    script s{};
    s.count = 12 + int(next_random() % 20);
    for (int i = 0; i < s.count; ++i) {
        op &o = s.ops[i];
        unsigned r = next_random() % 20;
        size_t len = r < 2 ? 0 : (r < 15 ? next_random() % 40 : next_random() % longest);
        o.at = next_random() % (DATA_SIZE - len);
        if (r < 10) {
            o.kind = OP_FWRITE;
            o.a = 1 + next_random() % 5;  // element size
            o.b = len / o.a + (r == 0);
        } else if (r < 17) {
            o.kind = OP_FPUTS;
            o.a = len;
        } else if (r < 19) {
            o.kind = OP_FPUTC;
        } else {
            o.kind = OP_FFLUSH;
        }
        if (o.at + o.a * o.b > DATA_SIZE)
            o.b = 0;
    }
    return s;
}

script make_read_script()
{
    script s{};
    s.count = 12 + int(next_random() % 28);
    for (int i = 0; i < s.count; ++i) {
        op &o = s.ops[i];
        unsigned r = next_random() % 24;
        o.at = next_random() % 256;
        if (r >= 20) {
            o.kind = OP_GETDELIM;  // the line's buffer starts small
            o.a = r == 20 ? 'a' + next_random() % 26 : '\n';
        } else if (r < 9) {
            o.kind = OP_FGETS;
            o.a = r == 0 ? next_random() % 3 : 1 + next_random() % (r < 6 ? 60 : 1200);
        } else if (r < 16) {
            o.kind = OP_FREAD;
            o.a = 1 + next_random() % 5;
            o.b = r < 13 ? next_random() % 30 : next_random() % 400;
        } else if (r < 18) {
            o.kind = OP_FGETC;
        } else {
            o.kind = OP_UNGETC;
        }
    }
    return s;
}

// Reads and writes of both scripts' kinds in one, some with a seek
// between them and some switching direction without one.
script make_mixed_script()
{
    script w = make_write_script(), r = make_read_script();
    script s{};
    int wi = 0, ri = 0;
    while (s.count < MAX_OPS && (wi < w.count || ri < r.count)) {
        op &o = s.ops[s.count++];
        unsigned pick = next_random() % 8;
        if (pick == 0) {
            o.kind = OP_FSEEK;
            o.at = next_random() % (DATA_SIZE + 100);
            o.b = next_random() % 2;  // from the start, or past the end
        } else if ((pick < 5 && wi < w.count) || ri >= r.count) {
            o = w.ops[wi++];
        } else {
            o = r.ops[ri++];
        }
    }
    return s;
}

char read_area[DATA_SIZE + 8];
// getdelim's line, kept for the run; a run starts without one.
char *line = nullptr;
size_t line_size = 0;
char piece[DATA_SIZE + 1];

void run_op(const op &o, FILE *f, bool blocks, transcript &t)
{
    errno = 0;
    long result = 0;
    switch (o.kind) {
    case OP_FWRITE:
        result = long(blocks ? fwrite(data + o.at, o.a, o.b, f) : reference_fwrite(data + o.at, o.a, o.b, f));
        break;
    case OP_FPUTS:
        memcpy(piece, data + o.at, o.a);
        piece[o.a] = '\0';
        result = blocks ? fputs(piece, f) : reference_fputs(piece, f);
        break;
    case OP_FPUTC:
        result = fputc(data[o.at], f);
        break;
    case OP_FFLUSH:
        result = fflush(f);
        break;
    case OP_FGETS: {
        memset(read_area, '#', sizeof read_area);
        char *r = blocks ? fgets(read_area, int(o.a), f) : reference_fgets(read_area, int(o.a), f);
        result = r == nullptr ? -1 : long(r - read_area);
        t.add(hash_bytes(read_area, sizeof read_area));
        break;
    }
    case OP_FREAD:
        memset(read_area, '#', sizeof read_area);
        result = long(blocks ? fread(read_area, o.a, o.b, f) : reference_fread(read_area, o.a, o.b, f));
        t.add(hash_bytes(read_area, sizeof read_area));
        break;
    case OP_FGETC:
        result = fgetc(f);
        break;
    case OP_GETDELIM: {
        int delim = int(o.a);
        result = blocks ? getdelim(&line, &line_size, delim, f) : reference_getdelim(&line, &line_size, delim, f);
        t.add(long(line_size));
        if (result >= 0)
            t.add(hash_bytes(line, size_t(result) + 1));
        break;
    }
    case OP_UNGETC:
        result = ungetc(int('A' + o.at % 26), f);
        break;
    case OP_FSEEK:
        result = o.b == 0 ? fseek(f, long(o.at), SEEK_SET) : fseek(f, long(o.at % 40), SEEK_END);
        break;
    }
    note_state(t, f, result);
}

void compare_transcripts()
{
    CHECK_EQ(with_blocks.count, with_bytes.count);
    long n = with_blocks.count < with_bytes.count ? with_blocks.count : with_bytes.count;
    if (n > MAX_TRANSCRIPT)
        n = MAX_TRANSCRIPT;
    for (long i = 0; i < n; ++i) {
        if (with_blocks.values[i] != with_bytes.values[i]) {
            th::put("first difference at transcript entry ");
            th::put_long(i);
            th::put("\n");
            CHECK_EQ(with_blocks.values[i], with_bytes.values[i]);
            return;
        }
    }
}

// A descriptor stream's setting: buffering mode and size of the caller's
// buffer (0: the library's own, -1: no buffer at all).
struct setting {
    int mode;
    long size;
};

alignas(16) char callers_buffer[2048];

FILE *open_descriptor_stream(const char *path, const char *mode, setting s)
{
    FILE *f = fopen(path, mode);
    CHECK(f != nullptr);
    if (f == nullptr)
        return nullptr;
    if (s.size > 0) {
        CHECK_EQ(setvbuf(f, callers_buffer, s.mode == _IONBF ? _IOFBF : s.mode, size_t(s.size)), 0);
        if (s.mode == _IONBF)
            CHECK_EQ(setvbuf(f, nullptr, _IONBF, 0), 0);  // the caller's buffer stays
    } else {
        CHECK_EQ(setvbuf(f, nullptr, s.mode, 0), 0);
    }
    return f;
}

const char *const write_faults[] = {
    nullptr,
    "write:error=ENOSPC:when=1",
    "write:error=ENOSPC:when=3",
    "write:error=EIO:when=2+2",
    "write:max=3",
    "write:max=7:when=2..4",
    "write:retval=0:when=2",
};

const char *const read_faults[] = {
    nullptr, "read:error=EIO:when=2", "read:error=EIO:when=3+3", "read:max=5",
    "read:max=1:when=2..6", "read:eof=700", "read:retval=0:when=2",
};

// One script on a fresh file, once with the library's functions and once
// with the reference forms.  The file starts empty for writing ("w+") and
// holds the data for reading ("r") or for a `mode` given.
void run_descriptor_script(const script &sc, setting s, const char *fault, bool writing,
                           const char *mode = nullptr)
{
    for (int pass = 0; pass < 2; ++pass) {
        bool blocks = pass == 0;
        transcript &t = blocks ? with_blocks : with_bytes;
        t.count = 0;
        fx::make_file("/tmp/blocks", data, writing && mode == nullptr ? 0 : DATA_SIZE);
        line = nullptr;
        line_size = 0;
        FILE *f = open_descriptor_stream("/tmp/blocks", mode != nullptr ? mode : writing ? "w+" : "r", s);
        if (f == nullptr)
            return;
        th::calls_reset();
        if (fault != nullptr)
            CHECK(th::inject(fault));
        for (int i = 0; i < sc.count; ++i)
            run_op(sc.ops[i], f, blocks, t);
        th::inject_clear();
        errno = 0;
        t.add(fclose(f));
        note_calls(t, s.size > 0);
        static char file[DATA_SIZE * 16];
        long got = fx::read_file("/tmp/blocks", file, sizeof file);
        t.add(got);
        t.add(hash_bytes(file, got > 0 ? size_t(got) : 0));
    }
    compare_transcripts();
}

void descriptor_cases(int mode, bool writing)
{
    make_data();
    const long sizes[] = {0, 1, 7, 16, 100};
    const char *const *faults = writing ? write_faults : read_faults;
    size_t fault_count = writing ? sizeof write_faults / sizeof *write_faults
                                 : sizeof read_faults / sizeof *read_faults;
    long index = 0;
    for (long size : sizes) {
        for (size_t k = 0; k < fault_count; ++k) {
            th::set_case(index++);
            script sc = writing ? make_write_script() : make_read_script();
            run_descriptor_script(sc, {mode, size}, faults[k], writing);
            if (th::current_failed())
                return;
        }
    }
}

}  // namespace

TEST(full_buffering_writes)
{
    descriptor_cases(_IOFBF, true);
}

TEST(line_buffering_writes)
{
    descriptor_cases(_IOLBF, true);
}

TEST(unbuffered_writes_through_a_callers_buffer)
{
    descriptor_cases(_IONBF, true);
}

TEST(buffered_reads)
{
    descriptor_cases(_IOFBF, false);
}

TEST(reads_without_a_buffer)
{
    make_data();
    for (size_t k = 0; k < sizeof read_faults / sizeof *read_faults; ++k) {
        th::set_case(long(k));
        script sc = make_read_script();
        run_descriptor_script(sc, {_IONBF, -1}, read_faults[k], false);
    }
}

// Reads and writes on one "r+" stream in every buffering mode, with write
// and read faults.
TEST(mixed_reads_and_writes)
{
    make_data();
    const setting settings[] = {{_IOFBF, 0}, {_IOFBF, 7}, {_IOLBF, 0}, {_IOLBF, 16}, {_IONBF, 100}, {_IONBF, -1}};
    const char *const faults[] = {nullptr, write_faults[2], write_faults[4], read_faults[1], read_faults[4]};
    long index = 0;
    for (setting s : settings) {
        for (const char *fault : faults) {
            th::set_case(index++);
            run_descriptor_script(make_mixed_script(), s, fault, true, "r+");
            if (th::current_failed())
                return;
        }
    }
}

// The same on fixed ("r+", "a+") and growing memory streams; seeks past the
// end leave gaps.
TEST(mixed_reads_and_writes_on_memory_streams)
{
    make_data();
    static char block[1200];
    for (int round = 0; round < 30; ++round) {
        th::set_case(long(round));
        int kind = round % 3;  // fmemopen "r+", fmemopen "a+", open_memstream
        script sc = make_mixed_script();
        for (int pass = 0; pass < 2; ++pass) {
            bool blocks = pass == 0;
            transcript &t = blocks ? with_blocks : with_bytes;
            t.count = 0;
            char *grown = nullptr;
            size_t grown_size = 0;
            line = nullptr;
            line_size = 0;
            memcpy(block, data + round * 7, sizeof block);
            block[sizeof block / 2] = '\0';  // where "a+" starts writing
            FILE *f = kind == 0 ? fmemopen(block, sizeof block, "r+")
                    : kind == 1 ? fmemopen(block, sizeof block, "a+")
                                : open_memstream(&grown, &grown_size);
            CHECK(f != nullptr);
            if (f == nullptr)
                return;
            th::calls_reset();
            for (int i = 0; i < sc.count; ++i) {
                run_op(sc.ops[i], f, blocks, t);
                if (kind == 2 && i % 5 == 4) {
                    t.add(fflush(f));
                    t.add(long(grown_size));
                }
            }
            t.add(hash_bytes(block, sizeof block));
            t.add(fclose(f));
            if (grown != nullptr)
                t.add(hash_bytes(grown, grown_size));
            t.add(th::calls_count());
            // Both passes had the memory they asked for.
            CHECK(malloc(1) != nullptr);
        }
        compare_transcripts();
        if (th::current_failed())
            return;
    }
}

// Fixed and growing memory streams, written, then read back from the
// start, with scripts of both kinds.
TEST(memory_streams)
{
    make_data();
    static char block[1200];
    for (int round = 0; round < 24; ++round) {
        th::set_case(long(round));
        int kind = round % 3;  // fmemopen "w+", fmemopen "r", open_memstream
        script writes = make_write_script(300);
        script reads = make_read_script();
        for (int pass = 0; pass < 2; ++pass) {
            bool blocks = pass == 0;
            transcript &t = blocks ? with_blocks : with_bytes;
            t.count = 0;
            char *grown = nullptr;
            size_t grown_size = 0;
            line = nullptr;
            line_size = 0;
            FILE *f = nullptr;
            memcpy(block, data + round * 7, sizeof block);
            if (kind == 0)
                f = fmemopen(block, sizeof block, "w+");
            else if (kind == 1)
                f = fmemopen(block, sizeof block, "r");
            else
                f = open_memstream(&grown, &grown_size);
            CHECK(f != nullptr);
            if (f == nullptr)
                return;
            th::calls_reset();
            if (kind != 1) {
                for (int i = 0; i < writes.count; ++i)
                    run_op(writes.ops[i], f, blocks, t);
                t.add(fflush(f));
                t.add(long(grown_size));
                t.add(fseek(f, long(round % 5), SEEK_SET));
            }
            for (int i = 0; i < reads.count; ++i)
                run_op(reads.ops[i], f, blocks, t);
            t.add(hash_bytes(block, sizeof block));
            t.add(fclose(f));
            if (grown != nullptr)
                t.add(hash_bytes(grown, grown_size));
            t.add(th::calls_count());
        }
        compare_transcripts();
        if (th::current_failed())
            return;
    }
}

// The paths the block forms take, each shown once on what the kernel saw.
TEST(line_buffered_fwrite_writes_once_per_line)
{
    FILE *f = fopen("/tmp/lines", "w");
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    CHECK_EQ(setvbuf(f, nullptr, _IOLBF, 0), 0);
    th::calls_reset();
    CHECK_EQ(fwrite("one\ntwo\n\nthree", 1, 14, f), 14u);
    long sizes[4] = {};
    CHECK_EQ(fx::write_sizes(f->fd, sizes, 4), 3);
    CHECK_EQ(sizes[0], 4);
    CHECK_EQ(sizes[1], 4);
    CHECK_EQ(sizes[2], 1);
    CHECK_EQ(f->pos, 5u);
    CHECK_EQ(fclose(f), 0);
    char text[32];
    CHECK_EQ(fx::read_file("/tmp/lines", text, sizeof text), 14);
    CHECK_STR(text, "one\ntwo\n\nthree");
}

TEST(fgets_takes_a_line_across_refills)
{
    char line[300];
    for (int i = 0; i < 250; ++i)
        line[i] = static_cast<char>('a' + i % 26);
    line[250] = '\n';
    fx::make_file("/tmp/long_line", line, 251);
    FILE *f = fopen("/tmp/long_line", "r");
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    static char small[16];
    CHECK_EQ(setvbuf(f, small, _IOFBF, sizeof small), 0);
    th::calls_reset();
    char got[300];
    CHECK(fgets(got, sizeof got, f) == got);
    CHECK_EQ(strlen(got), 251u);
    CHECK_MEM(got, line, 251);
    // 16 reads of 16 bytes carry the 251 bytes.
    CHECK_EQ(fx::reads_on(f->fd), 16);
    hk_call_record r{};
    CHECK(fx::call_on(SYS_read, f->fd, 15, r));
    CHECK_EQ(r.args[2], 16);
    CHECK_EQ(r.result, 11);
    CHECK(fgets(got, sizeof got, f) == nullptr);
    CHECK_EQ(f->eof, 1);
    fclose(f);
}

TEST(fread_from_a_memory_stream_stops_at_the_end_of_the_data)
{
    char text[] = "0123456789abcdef";
    FILE *f = fmemopen(text, 16, "r");
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    char got[32];
    CHECK_EQ(ungetc('X', f), 'X');
    CHECK_EQ(fread(got, 4, 8, f), 4u);  // 17 bytes: the pushed-back one and 16
    CHECK_MEM(got, "X0123456789abcdef", 17);
    CHECK_EQ(f->eof, 1);
    fclose(f);
}

// Growing copies what follows the old memory in the arena into the new
// block; the gap a seek past the data leaves must still read as zeros.
TEST(fwrite_after_a_seek_past_the_data_zero_fills_the_gap)
{
    char *buf = nullptr;
    size_t size = 0;
    FILE *f = open_memstream(&buf, &size);
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    CHECK_EQ(fputs("abc", f), 3);
    CHECK_EQ(f->buf_size, 64ul);
    auto *after = static_cast<char *>(malloc(64));  // what follows the memory
    CHECK(after != nullptr);
    if (after == nullptr)
        return;
    memset(after, 'u', 64);
    static char fill[62];
    memset(fill, 'f', sizeof fill);
    CHECK_EQ(fwrite(fill, 1, sizeof fill, f), sizeof fill);  // grows to 128
    CHECK_EQ(f->buf_size, 128ul);
    CHECK_EQ(fseek(f, 100, SEEK_SET), 0);
    CHECK_EQ(fwrite("end", 1, 3, f), 3u);
    CHECK_EQ(fflush(f), 0);
    CHECK_EQ(size, 103ul);
    static const char zeros[35] = {};
    CHECK_MEM(buf + 65, zeros, 35);
    CHECK_MEM(buf + 100, "end", 4);
    fclose(f);
}

// fgets at the ends of its count (nothing to store, room for the
// terminator only, no practical limit), with and without a pushed-back
// byte, on a descriptor stream and a memory stream, read to the end.
TEST(fgets_with_the_extreme_counts)
{
    static char text[] = "ab\ncdef\n\nlast";
    const int counts[] = {0, 1, 2, INT_MAX};
    long index = 0;
    for (int count : counts) {
        for (int memory = 0; memory < 2; ++memory) {
            for (int pushed = 0; pushed < 2; ++pushed) {
                th::set_case(index++);
                for (int pass = 0; pass < 2; ++pass) {
                    bool blocks = pass == 0;
                    transcript &t = blocks ? with_blocks : with_bytes;
                    t.count = 0;
                    fx::make_file("/tmp/extreme", text, sizeof text - 1);
                    FILE *f = memory ? fmemopen(text, sizeof text - 1, "r") : fopen("/tmp/extreme", "r");
                    CHECK(f != nullptr);
                    if (f == nullptr)
                        return;
                    if (!memory)
                        CHECK_EQ(setvbuf(f, callers_buffer, _IOFBF, 4), 0);
                    th::calls_reset();
                    if (pushed)
                        t.add(ungetc('P', f));
                    for (int round = 0; round < 8; ++round) {
                        memset(read_area, '#', sizeof read_area);
                        char *r = blocks ? fgets(read_area, count, f) : reference_fgets(read_area, count, f);
                        t.add(hash_bytes(read_area, sizeof read_area));
                        note_state(t, f, r == nullptr ? -1 : long(r - read_area));
                    }
                    note_calls(t, true);
                    t.add(fclose(f));
                }
                compare_transcripts();
                if (th::current_failed())
                    return;
            }
        }
    }
}
