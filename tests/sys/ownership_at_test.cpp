// fchownat: chown, or lchown with AT_SYMLINK_NOFOLLOW, on the same path
// whatever the directory descriptor; other flags are refused before any
// call.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "libc/sys/syscall.h"
#include "tests/harness/harness.h"

using namespace libc;

TEST(fchownat_is_chown_or_lchown_on_the_path)
{
    const char *path = "/tmp/ownership-at";
    int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    CHECK_GE(fd, 0);
    close(fd);
    // The file's present owner and group are read first and passed back later, so the calls
    // succeed without changing anything.
    struct stat before;
    CHECK_EQ(stat(path, &before), 0);

    // The descriptors 77 and -1 would matter if they were used to resolve the path. They change
    // nothing here, and the flag alone picks the call number.
    struct {
        int dirfd;
        int flags;
        long nr;
    } const rows[] = {
        {AT_FDCWD, 0, SYS_chown},
        {77, 0, SYS_chown},
        {AT_FDCWD, AT_SYMLINK_NOFOLLOW, SYS_lchown},
        {-1, AT_SYMLINK_NOFOLLOW, SYS_lchown},
    };
    for (const auto &row : rows) {
        th::set_case(row.dirfd * 1000 + row.flags);
        th::calls_reset();
        CHECK_EQ(fchownat(row.dirfd, path, before.st_uid, before.st_gid, row.flags), 0);
        CHECK_EQ(th::calls_count(), 1L);
        hk_call_record seen;
        CHECK(th::call_at(0, seen));
        CHECK_EQ(seen.nr, row.nr);
        CHECK_EQ(seen.args[0], reinterpret_cast<long>(path));
        CHECK_EQ(seen.args[1], long(before.st_uid));
        CHECK_EQ(seen.args[2], long(before.st_gid));
    }

    errno = 0;
    // An accepted flag value still lets the kernel's own error through to errno.
    CHECK_EQ(fchownat(AT_FDCWD, "/tmp/ownership-at-missing", 0, 0, 0), -1);
    CHECK_EQ(errno, ENOENT);
    unlink(path);
}

TEST(fchownat_refuses_other_flags)
{
    // The last entry joins the one accepted flag with a stray bit, so testing for
    // AT_SYMLINK_NOFOLLOW alone would not be enough to refuse it.
    const int flags[] = {AT_REMOVEDIR, AT_SYMLINK_FOLLOW, AT_SYMLINK_NOFOLLOW | 1};
    for (int f : flags) {
        th::set_case(f);
        th::calls_reset();
        errno = 0;
        CHECK_EQ(fchownat(AT_FDCWD, "/tmp/ownership-at", 0, 0, f), -1);
        CHECK_EQ(errno, EINVAL);
        // With no call made, EINVAL cannot have come from the kernel, and it does not matter
        // whether the path exists.
        CHECK_EQ(th::calls_count(), 0L);
    }
}
