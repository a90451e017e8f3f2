// The directory-relative calls: each is the plain call on the same path,
// whatever the directory descriptor; flags outside the few each call
// knows are refused before any call.
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "libc/sys/syscall.h"
#include "tests/harness/harness.h"

using namespace libc;

namespace {

// Directory descriptors the calls must not look at.
constexpr int DIRFDS[] = {AT_FDCWD, 0, 77, -1};

void make_file(const char *path, mode_t mode)
{
    int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, mode);
    CHECK_GE(fd, 0);
    CHECK_EQ(write(fd, "abc", 3), 3);
    close(fd);
    CHECK_EQ(chmod(path, mode), 0);
}

bool exists(const char *path)
{
    struct stat st;
    return stat(path, &st) == 0;
}

// The call log holds exactly one call: nr with these arguments (the
// second only for calls that take two).
void check_one_call(long nr, long a0, long a1 = 0, bool two = true)
{
    CHECK_EQ(th::calls_count(), 1);
    hk_call_record seen;
    CHECK(th::call_at(0, seen));
    CHECK_EQ(seen.nr, nr);
    CHECK_EQ(seen.args[0], a0);
    if (two)
        CHECK_EQ(seen.args[1], a1);
}

void check_one_unlink(const char *path) { check_one_call(SYS_unlink, reinterpret_cast<long>(path), 0, false); }

long arg(const void *p) { return reinterpret_cast<long>(p); }

}  // namespace

TEST(fstatat_is_stat_on_the_path_whatever_the_directory)
{
    const char *path = "/tmp/at-status";
    make_file(path, 0644);
    const int flag_sets[] = {0, AT_SYMLINK_NOFOLLOW};
    for (int flags : flag_sets) {
        for (int dirfd : DIRFDS) {
            th::set_case(dirfd * 1000 + flags);
            struct stat st;
            st.st_size = -1;
            th::calls_reset();
            CHECK_EQ(fstatat(dirfd, path, &st, flags), 0);
            check_one_call(SYS_stat, arg(path), arg(&st));
            CHECK_EQ(st.st_size, 3);
            CHECK(S_ISREG(st.st_mode));
        }
    }
    errno = 0;
    struct stat st;
    CHECK_EQ(fstatat(AT_FDCWD, "/tmp/at-missing", &st, 0), -1);
    CHECK_EQ(errno, ENOENT);
}

TEST(unknown_flags_are_refused_before_any_call)
{
    const char *path = "/tmp/at-flags";
    make_file(path, 0644);
    struct stat st;
    struct {
        const char *label;
        int (*call)(const char *path, struct stat *st);
    } rows[] = {
        {"fstatat empty path", [](const char *p, struct stat *s) { return fstatat(AT_FDCWD, p, s, 0x1000); }},
        {"fstatat remove", [](const char *p, struct stat *s) { return fstatat(AT_FDCWD, p, s, AT_REMOVEDIR); }},
        {"fstatat all", [](const char *p, struct stat *s) { return fstatat(AT_FDCWD, p, s, -1); }},
        {"unlinkat nofollow", [](const char *p, struct stat *) { return unlinkat(AT_FDCWD, p, AT_SYMLINK_NOFOLLOW); }},
        {"unlinkat follow", [](const char *p, struct stat *) { return unlinkat(AT_FDCWD, p, AT_SYMLINK_FOLLOW); }},
        {"faccessat nofollow", [](const char *p, struct stat *) { return faccessat(AT_FDCWD, p, F_OK, AT_SYMLINK_NOFOLLOW); }},
        {"faccessat high bit", [](const char *p, struct stat *) { return faccessat(AT_FDCWD, p, F_OK, 0x40000000); }},
        {"fchmodat remove", [](const char *p, struct stat *) { return fchmodat(AT_FDCWD, p, 0600, AT_REMOVEDIR); }},
        {"fchmodat follow", [](const char *p, struct stat *) { return fchmodat(AT_FDCWD, p, 0600, AT_SYMLINK_FOLLOW); }},
    };
    for (const auto &row : rows) {
        th::set_case(row.label);
        th::calls_reset();
        errno = 0;
        CHECK_EQ(row.call(path, &st), -1);
        CHECK_EQ(errno, EINVAL);
        CHECK_EQ(th::calls_count(), 0);
    }
    CHECK(exists(path));
}

TEST(unlinkat_removes_files_and_with_removedir_directories)
{
    const char *file = "/tmp/at-unlink-file";
    const char *dir = "/tmp/at-unlink-dir";
    const char *inside = "/tmp/at-unlink-dir/f";
    for (int dirfd : DIRFDS) {
        th::set_case(dirfd);
        make_file(file, 0644);
        th::calls_reset();
        CHECK_EQ(unlinkat(dirfd, file, 0), 0);
        check_one_unlink(file);
        CHECK(!exists(file));

        CHECK_EQ(mkdir(dir, 0755), 0);
        make_file(inside, 0644);
        th::calls_reset();
        errno = 0;
        CHECK_EQ(unlinkat(dirfd, dir, AT_REMOVEDIR), -1);
        CHECK_EQ(errno, ENOTEMPTY);
        CHECK_EQ(th::count_calls(SYS_unlink), 1);
        CHECK_EQ(unlink(inside), 0);
        th::calls_reset();
        CHECK_EQ(unlinkat(dirfd, dir, AT_REMOVEDIR), 0);
        check_one_unlink(dir);
        CHECK(!exists(dir));
    }
    errno = 0;
    CHECK_EQ(unlinkat(AT_FDCWD, file, 0), -1);
    CHECK_EQ(errno, ENOENT);
}

TEST(mkdirat_and_mkfifoat_create_the_path_with_the_mode)
{
    struct {
        const char *path;
        int (*call)(int dirfd, const char *path, mode_t mode);
        long nr;
        mode_t kind;
    } rows[] = {
        {"/tmp/at-made-dir", mkdirat, SYS_mkdir, S_IFDIR},
        {"/tmp/at-made-fifo", mkfifoat, SYS_mkfifo, S_IFIFO},
    };
    umask(022);
    for (const auto &row : rows) {
        for (int dirfd : DIRFDS) {
            th::set_case(row.path);
            th::calls_reset();
            CHECK_EQ(row.call(dirfd, row.path, 0750), 0);
            check_one_call(row.nr, arg(row.path), 0750);
            struct stat st;
            CHECK_EQ(stat(row.path, &st), 0);
            CHECK_EQ(st.st_mode & S_IFMT, row.kind);
            CHECK_EQ(st.st_mode & 07777, 0750u);
            errno = 0;
            CHECK_EQ(row.call(dirfd, row.path, 0750), -1);
            CHECK_EQ(errno, EEXIST);
            CHECK_EQ(remove(row.path), 0);
        }
    }
}

TEST(fchmodat_is_chmod_and_refuses_to_leave_links_alone)
{
    const char *path = "/tmp/at-chmod";
    make_file(path, 0644);
    mode_t modes[] = {0600, 0755, 04711, 0};
    for (long i = 0; i < 4; ++i) {
        th::set_case(i);
        th::calls_reset();
        CHECK_EQ(fchmodat(DIRFDS[i], path, modes[i], 0), 0);
        check_one_call(SYS_chmod, arg(path), modes[i]);
        struct stat st;
        CHECK_EQ(stat(path, &st), 0);
        CHECK_EQ(st.st_mode & 07777, modes[i]);
    }
    th::set_case("nofollow");
    th::calls_reset();
    errno = 0;
    CHECK_EQ(fchmodat(AT_FDCWD, path, 0644, AT_SYMLINK_NOFOLLOW), -1);
    CHECK_EQ(errno, EOPNOTSUPP);
    CHECK_EQ(th::calls_count(), 0);
}

TEST(faccessat_without_flags_is_access)
{
    const char *path = "/tmp/at-access";
    make_file(path, 0644);
    const int modes[] = {F_OK, R_OK, W_OK, R_OK | W_OK};
    for (int mode : modes) {
        for (int dirfd : DIRFDS) {
            th::set_case(dirfd * 10 + mode);
            th::calls_reset();
            CHECK_EQ(faccessat(dirfd, path, mode, 0), 0);
            check_one_call(SYS_access, arg(path), mode);
        }
    }
    th::set_case("refused by the kernel");
    CHECK(th::inject("access:error=EROFS"));
    errno = 0;
    CHECK_EQ(faccessat(AT_FDCWD, path, W_OK, 0), -1);
    CHECK_EQ(errno, EROFS);
}

TEST(faccessat_with_eaccess_asks_the_kernel_when_the_ids_agree)
{
    const char *path = "/tmp/at-eaccess";
    make_file(path, 0600);
    th::calls_reset();
    CHECK_EQ(faccessat(77, path, R_OK | W_OK, AT_EACCESS), 0);
    CHECK_EQ(th::count_calls(SYS_access), 1);
    CHECK_EQ(th::count_calls(SYS_stat), 0);
    hk_call_record seen;
    CHECK(th::find_call(SYS_access, 0, seen));
    CHECK_EQ(seen.args[0], arg(path));
    CHECK_EQ(seen.args[1], R_OK | W_OK);
}

// With effective ids unlike the real ones the kernel's access would answer
// for the wrong user, so the answer comes from the mode bits.
TEST(faccessat_with_eaccess_reads_the_mode_for_other_effective_ids)
{
    const char *path = "/tmp/at-eaccess-bits";
    make_file(path, 0640);
    struct stat own;
    CHECK_EQ(stat(path, &own), 0);
    // The owner must not be the superuser, whose rules differ.
    if (own.st_uid == 0) {
        CHECK_EQ(chown(path, 4000, 4000), 0);
        CHECK_EQ(stat(path, &own), 0);
    }
    char owner[64], stranger[64], group[64], other_group[64];
    snprintf(owner, sizeof owner, "geteuid:retval=%u", own.st_uid);
    snprintf(stranger, sizeof stranger, "geteuid:retval=%u", own.st_uid + 1000);
    snprintf(group, sizeof group, "getegid:retval=%u", own.st_gid);
    snprintf(other_group, sizeof other_group, "getegid:retval=%u", own.st_gid + 1000);
    const char *root = "geteuid:retval=0";
    struct {
        const char *label;
        mode_t file_mode;
        const char *euid_rule;
        const char *egid_rule;
        int mode;
        int errno_after;  // 0: allowed
    } rows[] = {
        {"group reads", 0640, stranger, group, R_OK, 0},
        {"group may not write", 0640, stranger, group, W_OK, EACCES},
        {"group may not execute", 0640, stranger, group, X_OK, EACCES},
        {"others read nothing", 0640, stranger, other_group, R_OK, EACCES},
        {"others see it exists", 0640, stranger, other_group, F_OK, 0},
        {"others execute", 0641, stranger, other_group, X_OK, 0},
        {"owner reads and writes", 0640, owner, other_group, R_OK | W_OK, 0},
        {"owner may not execute", 0640, owner, group, X_OK, EACCES},
        {"owner bits only", 0077, owner, group, R_OK, EACCES},
        {"root reads and writes", 0000, root, other_group, R_OK | W_OK, 0},
        {"root executes nothing unmarked", 0600, root, other_group, X_OK, EACCES},
        {"root executes what others may", 0601, root, other_group, X_OK, 0},
        {"bad mode", 0777, stranger, group, 8, EINVAL},
    };
    for (const auto &row : rows) {
        th::set_case(row.label);
        CHECK_EQ(chmod(path, row.file_mode), 0);
        CHECK(th::inject(row.euid_rule));
        CHECK(th::inject(row.egid_rule));
        CHECK(th::inject("getuid:retval=4242"));
        CHECK(th::inject("getgid:retval=4242"));
        th::calls_reset();
        errno = 0;
        CHECK_EQ(faccessat(AT_FDCWD, path, row.mode, AT_EACCESS), row.errno_after == 0 ? 0 : -1);
        CHECK_EQ(errno, row.errno_after);
        CHECK_EQ(th::count_calls(SYS_access), 0);
        CHECK_EQ(th::count_calls(SYS_stat), row.errno_after == EINVAL ? 0 : 1);
        th::inject_clear();
    }
    th::set_case("missing");
    CHECK(th::inject(stranger));
    errno = 0;
    CHECK_EQ(faccessat(AT_FDCWD, "/tmp/at-eaccess-missing", F_OK, AT_EACCESS), -1);
    CHECK_EQ(errno, ENOENT);
}

TEST(renameat_renames_from_the_working_directory_whatever_the_directories)
{
    const char *from = "/tmp/at-rename-from";
    const char *to = "/tmp/at-rename-to";
    for (int dirfd : DIRFDS) {
        th::set_case(dirfd);
        make_file(from, 0644);
        th::calls_reset();
        CHECK_EQ(renameat(dirfd, from, 3, to), 0);
        CHECK_EQ(th::calls_count(), 1);
        hk_call_record seen;
        CHECK(th::find_call(SYS_renameat, 0, seen));
        CHECK_EQ(seen.args[0], AT_FDCWD);
        CHECK_EQ(seen.args[1], arg(from));
        CHECK_EQ(seen.args[2], AT_FDCWD);
        CHECK_EQ(seen.args[3], arg(to));
        CHECK(!exists(from));
        CHECK(exists(to));
        CHECK_EQ(unlink(to), 0);
    }
    th::set_case("null paths");
    th::calls_reset();
    errno = 0;
    CHECK_EQ(renameat(AT_FDCWD, nullptr, AT_FDCWD, to), -1);
    CHECK_EQ(errno, EINVAL);
    errno = 0;
    CHECK_EQ(renameat(AT_FDCWD, from, AT_FDCWD, nullptr), -1);
    CHECK_EQ(errno, EINVAL);
    CHECK_EQ(th::calls_count(), 0);
}
