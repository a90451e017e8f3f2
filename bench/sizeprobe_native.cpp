// sizeprobe's work as a native Linux program: the same system calls in the
// same order with the same sizes (open, sixteen 4 KiB writes, fsync,
// close, stat, open, sixteen 4 KiB reads, close, unlink, the verdict line
// one byte a write as the probe's stdout gives it), the same pattern and
// the same comparison.  sizeprobe_ratio runs it beside hostkernel running
// the probe.  argv[1]: the file to use (default /tmp/sizeprobe.dat).
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr unsigned TOTAL_SIZE = 65536;
constexpr unsigned TRANSFER_UNIT = 4096;

unsigned char write_buffer[TRANSFER_UNIT];
unsigned char read_buffer[TRANSFER_UNIT];

unsigned char pattern(unsigned offset)
{
    return static_cast<unsigned char>((offset * 31u + (offset >> 8) * 7u) % 256u);
}

long call(long nr, long a = 0, long b = 0, long c = 0) { return syscall(nr, a, b, c); }

void say(const char *line)
{
    for (const char *p = line; *p; ++p)
        call(SYS_write, 1, reinterpret_cast<long>(p), 1);
}

}  // namespace

int main(int argc, char **argv)
{
    const char *path = argc > 1 ? argv[1] : "/tmp/sizeprobe.dat";
    long fd = call(SYS_open, reinterpret_cast<long>(path), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return 1;
    for (unsigned off = 0; off < TOTAL_SIZE; off += TRANSFER_UNIT) {
        for (unsigned i = 0; i < TRANSFER_UNIT; ++i)
            write_buffer[i] = pattern(off + i);
        if (call(SYS_write, fd, reinterpret_cast<long>(write_buffer), TRANSFER_UNIT) != TRANSFER_UNIT)
            return 1;
    }
    if (call(SYS_fsync, fd) != 0)
        return 1;
    call(SYS_close, fd);
    struct stat st;
    if (call(SYS_stat, reinterpret_cast<long>(path), reinterpret_cast<long>(&st)) != 0 || st.st_size != TOTAL_SIZE)
        return 1;
    fd = call(SYS_open, reinterpret_cast<long>(path), O_RDONLY, 0);
    if (fd < 0)
        return 1;
    for (unsigned base = 0; base < TOTAL_SIZE; base += TRANSFER_UNIT) {
        if (call(SYS_read, fd, reinterpret_cast<long>(read_buffer), TRANSFER_UNIT) != TRANSFER_UNIT)
            return 1;
        for (unsigned i = 0; i < TRANSFER_UNIT; ++i)
            if (read_buffer[i] != pattern(base + i))
                return 1;
    }
    call(SYS_close, fd);
    call(SYS_unlink, reinterpret_cast<long>(path));
    say("sizeprobe: PASS 65536 bytes grow+readback verified\n");
    return 0;
}
