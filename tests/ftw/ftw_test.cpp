// The walk reports its start; a directory cannot be read.
#include <errno.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/harness/harness.h"

namespace {

constinit int calls = 0;
constinit int last_type = -1;
constinit int last_base = -1;

int note(const char *, const struct stat *, int type, struct FTW *where)
{
    ++calls;
    last_type = type;
    last_base = where->base;
    return 0;
}

int note_old(const char *, const struct stat *, int type)
{
    ++calls;
    last_type = type;
    return 7;
}

}  // namespace

TEST(files_are_reported_and_directories_cannot_be_read)
{
    close(open("/tmp/ftw-file", O_WRONLY | O_CREAT, 0600));
    mkdir("/tmp/ftw-dir", 0700);
    CHECK_EQ(nftw("/tmp/ftw-file", note, 4, FTW_PHYS), 0);
    CHECK_EQ(calls, 1);
    CHECK_EQ(last_type, FTW_F);
    CHECK_EQ(last_base, 5);
    CHECK_EQ(nftw("/tmp/ftw-dir", note, 4, 0), 0);
    CHECK_EQ(last_type, FTW_DNR);
    CHECK_EQ(ftw("/tmp/ftw-dir", note_old, 4), 7);
    CHECK_EQ(last_type, FTW_DNR);
    errno = 0;
    CHECK_EQ(nftw("/tmp/none", note, 4, 0), -1);
    CHECK_EQ(errno, ENOENT);
    errno = 0;
    CHECK_EQ(nftw("/tmp/ftw-dir", note, 4, FTW_CHDIR), -1);
    CHECK_EQ(errno, ENOSYS);
}
