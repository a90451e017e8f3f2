// sizeprobe: grows a scratch file from empty to 64 KiB in writes of at most
// 4 KiB, forces it to storage, checks the size the file system reports,
// reads it back and compares every byte with a pattern of its offset.
// Prints one verdict line; exit status 0 for PASS or SKIP, 1 for FAIL.
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char *SCRATCH_PATH = "/tmp/sizeprobe.dat";
constexpr unsigned TOTAL_SIZE = 65536;
constexpr unsigned TRANSFER_UNIT = 4096;

constinit unsigned char write_buffer[TRANSFER_UNIT] = {};
constinit unsigned char read_buffer[TRANSFER_UNIT] = {};

unsigned char pattern(unsigned offset)
{
    return static_cast<unsigned char>((offset * 31u + (offset >> 8) * 7u) % 256u);
}

void fill_pattern(unsigned char *buffer, unsigned count, unsigned offset)
{
    for (unsigned i = 0; i < count; ++i)
        buffer[i] = pattern(offset + i);
}

int fail_closing(int fd)
{
    close(fd);
    unlink(SCRATCH_PATH);
    return 1;
}

int fail_removing()
{
    unlink(SCRATCH_PATH);
    return 1;
}

// Writes the whole pattern; returns 0, or 1 after printing the verdict and
// cleaning up.
int grow(int fd)
{
    unsigned off = 0;
    while (off < TOTAL_SIZE) {
        unsigned chunk = TOTAL_SIZE - off < TRANSFER_UNIT ? TOTAL_SIZE - off : TRANSFER_UNIT;
        fill_pattern(write_buffer, chunk, off);
        errno = 0;
        ssize_t written = write(fd, write_buffer, chunk);
        if (written < 0) {
            printf("sizeprobe: FAIL write at off=%u errno=%d (extend_nonresident grow path)\n", off,
                   errno);
            return fail_closing(fd);
        }
        if (written == 0) {
            printf("sizeprobe: FAIL short write 0 at off=%u (no progress)\n", off);
            return fail_closing(fd);
        }
        off += static_cast<unsigned>(written);
    }
    return 0;
}

// Reads block `base` fully into read_buffer and compares it.
int check_block(int fd, unsigned base)
{
    unsigned got = 0;
    while (got < TRANSFER_UNIT) {
        errno = 0;
        ssize_t n = read(fd, read_buffer + got, TRANSFER_UNIT - got);
        if (n < 0) {
            printf("sizeprobe: FAIL read at off=%u errno=%d\n", base + got, errno);
            return fail_closing(fd);
        }
        if (n == 0) {
            printf("sizeprobe: FAIL early EOF at off=%u (read-back truncated)\n", base + got);
            return fail_closing(fd);
        }
        got += static_cast<unsigned>(n);
    }
    for (unsigned i = 0; i < TRANSFER_UNIT; ++i) {
        unsigned char expected = pattern(base + i);
        if (read_buffer[i] != expected) {
            printf("sizeprobe: FAIL byte mismatch at off=%u got=0x%02x exp=0x%02x "
                   "(data-run / cluster mapping bug)\n",
                   base + i, read_buffer[i], expected);
            return fail_closing(fd);
        }
    }
    return 0;
}

}  // namespace

int main()
{
    errno = 0;
    int fd = open(SCRATCH_PATH, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        printf("sizeprobe: SKIP (open /tmp create failed errno=%d)\n", errno);
        return 0;
    }
    if (grow(fd) != 0)
        return 1;

    int rc = fsync(fd);
    if (rc != 0) {
        printf("sizeprobe: FAIL fsync rc=%d errno=%d\n", rc, errno);
        return fail_closing(fd);
    }
    close(fd);

    struct stat st;
    errno = 0;
    if (stat(SCRATCH_PATH, &st) != 0) {
        printf("sizeprobe: FAIL stat after write errno=%d\n", errno);
        return fail_removing();
    }
    if (st.st_size != TOTAL_SIZE) {
        printf("sizeprobe: FAIL size=%ld expected=%d (grow did not persist full length)\n",
               static_cast<long>(st.st_size), static_cast<int>(TOTAL_SIZE));
        return fail_removing();
    }

    errno = 0;
    fd = open(SCRATCH_PATH, O_RDONLY, 0);
    if (fd < 0) {
        printf("sizeprobe: FAIL reopen errno=%d\n", errno);
        return fail_removing();
    }
    for (unsigned base = 0; base < TOTAL_SIZE; base += TRANSFER_UNIT)
        if (check_block(fd, base) != 0)
            return 1;

    close(fd);
    unlink(SCRATCH_PATH);
    printf("sizeprobe: PASS %d bytes grow+readback verified\n", static_cast<int>(TOTAL_SIZE));
    return 0;
}
