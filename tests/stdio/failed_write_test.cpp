// Writes that fail: a byte a call reports as not put never reaches the
// file, so a program that retries what was not written writes every byte
// exactly once; the final flush's failure reaches fclose's result.
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "libc/stdio/stream.h"
#include "libc/sys/syscall.h"
#include "tests/harness/harness.h"
#include "tests/stdio/stdio_fixture.h"

using namespace libc;

namespace {

constexpr size_t TEXT_SIZE = 2000;
char text[TEXT_SIZE + 1];

// 2000 bytes of lines "line NN ........\n", so line buffering has
// newlines to flush at and full buffering fills more than one buffer.
void make_text()
{
    for (size_t i = 0; i < TEXT_SIZE; ++i)
        text[i] = static_cast<char>('a' + i % 23);
    for (size_t i = 39; i < TEXT_SIZE; i += 40)
        text[i] = '\n';
    text[TEXT_SIZE] = '\0';
}

// A stream on path whose descriptor writes to /dev/full until repaired;
// the real file waits on a spare descriptor.
struct failing_stream {
    FILE *f;
    int real;
    int repairs;
};

failing_stream open_failing(const char *path, int buf_mode)
{
    failing_stream s{fopen(path, "w"), -1, 0};
    CHECK(s.f != nullptr);
    if (s.f == nullptr)
        return s;
    if (buf_mode != _IOFBF)
        CHECK_EQ(setvbuf(s.f, nullptr, buf_mode, 0), 0);
    s.real = dup(s.f->fd);
    int full = open("/dev/full", O_WRONLY);
    CHECK_GE(full, 0);
    CHECK_EQ(dup2(full, s.f->fd), s.f->fd);
    close(full);
    return s;
}

// What a retrying writer does after a failure: the fault goes away.
void repair(failing_stream &s)
{
    ++s.repairs;
    clearerr(s.f);
    CHECK_EQ(dup2(s.real, s.f->fd), s.f->fd);
}

// Bytes the kernel took on fd: the sum of the write results.
long bytes_written_on(long fd)
{
    long total = 0;
    hk_call_record r;
    for (long i = 0; th::find_call(SYS_write, i, r); ++i)
        if (r.args[0] == fd && r.result > 0)
            total += r.result;
    return total;
}

void retry_fwrite(failing_stream &s, size_t size)
{
    size_t done = 0;  // whole elements
    size_t total = TEXT_SIZE / size;
    for (int round = 0; done < total && round < 10; ++round) {
        done += fwrite(text + done * size, size, total - done, s.f);
        if (done < total)
            repair(s);
    }
}

void retry_fwrite_bytes(failing_stream &s) { retry_fwrite(s, 1); }
void retry_fwrite_elements(failing_stream &s) { retry_fwrite(s, 8); }

void retry_fputc(failing_stream &s)
{
    for (size_t i = 0; i < TEXT_SIZE; ++i) {
        for (int round = 0; round < 10 && fputc(text[i], s.f) == EOF; ++round)
            repair(s);
    }
}

void retry_fputs_lines(failing_stream &s)
{
    char line[41];
    for (size_t at = 0; at < TEXT_SIZE; at += 40) {
        memcpy(line, text + at, 40);
        line[40] = '\0';
        for (int round = 0; round < 10 && fputs(line, s.f) == EOF; ++round)
            repair(s);
    }
}

// fprintf reports the length it formatted; the error indicator tells the
// failure, and the whole call is retried.
void retry_fprintf(failing_stream &s)
{
    for (int round = 0; round < 10; ++round) {
        CHECK_EQ(fprintf(s.f, "%s", text), (int)TEXT_SIZE);
        if (!ferror(s.f))
            return;
        repair(s);
    }
}

}  // namespace

TEST(retried_writes_reach_the_file_exactly_once)
{
    make_text();
    struct {
        const char *label;
        int buf_mode;
        void (*writer)(failing_stream &);
    } cases[] = {
        {"fwrite", _IOFBF, retry_fwrite_bytes},
        {"fwrite elements", _IOFBF, retry_fwrite_elements},
        {"fputc", _IOFBF, retry_fputc},
        {"fputc line buffered", _IOLBF, retry_fputc},
        {"fputs line buffered", _IOLBF, retry_fputs_lines},
        {"fputs unbuffered", _IONBF, retry_fputs_lines},
        {"fprintf", _IOFBF, retry_fprintf},
        {"fprintf line buffered", _IOLBF, retry_fprintf},
    };
    for (auto &c : cases) {
        th::set_case(c.label);
        failing_stream s = open_failing("/tmp/retried", c.buf_mode);
        if (s.f == nullptr)
            return;
        int fd = s.f->fd;
        th::calls_reset();
        c.writer(s);
        CHECK_EQ(s.repairs, 1);
        CHECK_EQ(fclose(s.f), 0);
        CHECK_EQ(bytes_written_on(fd), (long)TEXT_SIZE);  // no byte sent twice
        close(s.real);
        static char back[TEXT_SIZE + 16];
        CHECK_EQ(fx::read_file("/tmp/retried", back, sizeof back), (long)TEXT_SIZE);
        CHECK_MEM(back, text, TEXT_SIZE);
    }
}

TEST(a_failing_flush_takes_the_byte_back)
{
    make_text();
    failing_stream s = open_failing("/tmp/takeback", _IOFBF);
    if (s.f == nullptr)
        return;
    errno = 0;
    CHECK_EQ(fwrite(text, 1, TEXT_SIZE, s.f), 1023ul);
    CHECK_EQ(errno, ENOSPC);
    CHECK_EQ(ferror(s.f), 1);
    CHECK_EQ(s.f->pos, 1023ul);  // the 1024th byte is not pending
    CHECK_MEM(s.f->buf, text, 1023);

    repair(s);
    CHECK_EQ(fclose(s.f), 0);
    close(s.real);
    static char back[TEXT_SIZE + 16];
    CHECK_EQ(fx::read_file("/tmp/takeback", back, sizeof back), 1023l);
    CHECK_MEM(back, text, 1023);

    // fputs is all or nothing: its bytes go back with the failing one,
    // those of earlier calls stay.
    s = open_failing("/tmp/takeback", _IOLBF);
    if (s.f == nullptr)
        return;
    CHECK_EQ(fputs("ab", s.f), 2);
    CHECK_EQ(fputs("cd\nef", s.f), EOF);
    CHECK_EQ(s.f->pos, 2ul);
    repair(s);
    CHECK_EQ(fputs("cd\nef", s.f), 5);
    CHECK_EQ(fclose(s.f), 0);
    close(s.real);
    CHECK_EQ(fx::read_file("/tmp/takeback", back, sizeof back), 7l);
    CHECK_STR(back, "abcd\nef");
}

TEST(writes_that_take_one_byte_at_a_time_finish)
{
    make_text();
    FILE *f = fopen("/tmp/onebyte", "w");
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    th::calls_reset();
    CHECK(th::inject("write:max=1"));
    size_t done = 0;
    int rounds = 0;
    while (done < TEXT_SIZE && rounds < 3 * (int)TEXT_SIZE) {
        done += fwrite(text + done, 1, TEXT_SIZE - done, f);
        clearerr(f);
        ++rounds;
    }
    CHECK_EQ(done, TEXT_SIZE);
    th::inject_clear();
    int fd = f->fd;
    CHECK_EQ(fclose(f), 0);
    CHECK_EQ(bytes_written_on(fd), (long)TEXT_SIZE);
    static char back[TEXT_SIZE + 16];
    CHECK_EQ(fx::read_file("/tmp/onebyte", back, sizeof back), (long)TEXT_SIZE);
    CHECK_MEM(back, text, TEXT_SIZE);
}
