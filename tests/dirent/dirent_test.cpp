// No directory stream can be opened: opendir and fdopendir say what is
// wrong with their argument, or ENOSYS for a real directory, after one
// status call; the stream functions refuse without any call.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <unistd.h>

#include "libc/sys/syscall.h"
#include "tests/harness/harness.h"

using namespace libc;

namespace {

void make_file(const char *path)
{
    int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    CHECK(fd >= 0);
    close(fd);
}

}  // namespace

TEST(opendir_checks_the_path_with_one_stat_then_fails)
{
    make_file("/tmp/plain");
    const struct {
        const char *path;
        int error;
    } rows[] = {
        {"/tmp", ENOSYS},
        {"/tmp/", ENOSYS},
        {"/tmp/missing", ENOENT},
        {"/tmp/plain", ENOTDIR},
        {"/tmp/plain/x", ENOTDIR},
    };
    for (const auto &r : rows) {
        th::set_case(r.path);
        th::calls_reset();
        errno = 0;
        CHECK(opendir(r.path) == nullptr);
        CHECK_EQ(errno, r.error);
        hk_call_record seen = {};
        CHECK_EQ(th::calls_count(), 1);
        CHECK(th::find_call(SYS_stat, 0, seen));
        CHECK_EQ(seen.args[0], reinterpret_cast<long>(r.path));
        errno = 0;
        struct dirent **list = nullptr;
        CHECK_EQ(scandir(r.path, &list, nullptr, alphasort), -1);
        CHECK_EQ(errno, r.error);
        CHECK(list == nullptr);
    }
}

TEST(fdopendir_checks_the_descriptor_with_one_fstat_then_fails)
{
    make_file("/tmp/plain");
    int dir_fd = open("/tmp", O_RDONLY);
    int file_fd = open("/tmp/plain", O_RDONLY);
    CHECK(dir_fd >= 0 && file_fd >= 0);
    const struct {
        int fd;
        int error;
    } rows[] = {{dir_fd, ENOSYS}, {file_fd, ENOTDIR}, {-1, EBADF}, {999, EBADF}};
    for (const auto &r : rows) {
        th::set_case(r.fd);
        th::calls_reset();
        errno = 0;
        CHECK(fdopendir(r.fd) == nullptr);
        CHECK_EQ(errno, r.error);
        hk_call_record seen = {};
        CHECK_EQ(th::calls_count(), 1);
        CHECK(th::find_call(SYS_fstat, 0, seen));
        CHECK_EQ(seen.args[0], long(r.fd));
    }
    // The descriptor stays the caller's.
    CHECK_EQ(close(dir_fd), 0);
    CHECK_EQ(close(file_fd), 0);
}

TEST(stream_functions_refuse_without_a_call)
{
    DIR *none = nullptr;
    th::calls_reset();
    errno = 0;
    CHECK(readdir(none) == nullptr);
    CHECK_EQ(errno, EBADF);
    errno = 0;
    CHECK_EQ(closedir(none), -1);
    CHECK_EQ(errno, EBADF);
    errno = 0;
    CHECK_EQ(telldir(none), -1L);
    CHECK_EQ(errno, EBADF);
    errno = 0;
    CHECK_EQ(dirfd(none), -1);
    CHECK_EQ(errno, EINVAL);
    errno = 0;
    struct dirent entry = {};
    struct dirent *result = &entry;
    CHECK_EQ(readdir_r(none, &entry, &result), EBADF);
    CHECK(result == nullptr);
    rewinddir(none);
    seekdir(none, 3);
    CHECK_EQ(errno, 0);
    CHECK_EQ(th::calls_count(), 0);
}

TEST(alphasort_orders_names_by_byte_value)
{
    const struct {
        const char *a;
        const char *b;
        int sign;
    } rows[] = {
        {"a", "b", -1}, {"b", "a", 1}, {"B", "a", -1}, {"same", "same", 0},
        {"ab", "abc", -1}, {"\xff", "a", 1}, {"", "a", -1},
    };
    for (const auto &r : rows) {
        th::set_case(r.a);
        struct dirent x = {};
        struct dirent y = {};
        strcpy(x.d_name, r.a);
        strcpy(y.d_name, r.b);
        const struct dirent *px = &x;
        const struct dirent *py = &y;
        int got = alphasort(&px, &py);
        CHECK_EQ(got < 0 ? -1 : got > 0 ? 1 : 0, r.sign);
    }
}

TEST(dirent_has_the_linux_layout_and_type_codes)
{
    struct dirent entry = {};
    CHECK_EQ(sizeof entry.d_name, 256UL);
    CHECK_EQ(DT_UNKNOWN, 0);
    CHECK_EQ(DT_FIFO, 1);
    CHECK_EQ(DT_CHR, 2);
    CHECK_EQ(DT_DIR, 4);
    CHECK_EQ(DT_BLK, 6);
    CHECK_EQ(DT_REG, 8);
    CHECK_EQ(DT_LNK, 10);
    CHECK_EQ(DT_SOCK, 12);
}
