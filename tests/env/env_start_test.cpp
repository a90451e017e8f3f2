// The copy and the 63-entry rule for start-up environments of different
// sizes.  Each case runs alone under its own environment (CMakeLists.txt):
// 0, 62, 64 or 70 entries HKVAR<i>=<i>.
#include <errno.h>
#include <stdlib.h>
#include <unistd.h>

#include "libc/env/env.h"
#include "tests/harness/harness.h"

namespace {

long entry_count()
{
    long k = 0;
    while (environ[k] != nullptr)
        ++k;
    return k;
}

// NEWnn into buf.
const char *new_name(char *buf, long i)
{
    buf[0] = 'N';
    buf[1] = 'E';
    buf[2] = 'W';
    buf[3] = static_cast<char>('0' + i / 10);
    buf[4] = static_cast<char>('0' + i % 10);
    buf[5] = '\0';
    return buf;
}

// An addition of a new name fails with ENOMEM and changes no entry; the
// string setenv built for it keeps its space in the area.
void check_addition_refused()
{
    long before = entry_count();
    static char entry[] = "REFUSED2=1";
    errno = 0;
    CHECK_EQ(putenv(entry), -1);
    CHECK_EQ(errno, ENOMEM);
    size_t used = libc::env_area_used;
    errno = 0;
    CHECK_EQ(setenv("REFUSED", "1", 1), -1);
    CHECK_EQ(errno, ENOMEM);
    CHECK_EQ(libc::env_area_used, used + 10);  // "REFUSED=1" and its NUL
    CHECK_EQ(entry_count(), before);
    CHECK(getenv("REFUSED") == nullptr);
    CHECK(getenv("REFUSED2") == nullptr);
}

}  // namespace

TEST(empty_start_takes_63_additions)
{
    CHECK(environ[0] == nullptr);
    CHECK(getenv("HKVAR0") == nullptr);
    char name[8];
    for (long i = 0; i < 63; ++i) {
        th::set_case(i);
        CHECK_EQ(setenv(new_name(name, i), "v", 0), 0);
    }
    th::set_case("full");
    CHECK_EQ(entry_count(), 63);
    CHECK(environ == libc::env_table);
    check_addition_refused();
    CHECK_EQ(setenv("NEW00", "replaced", 1), 0);
    CHECK_STR(getenv("NEW00"), "replaced");
}

TEST(start_of_62_takes_one_addition)
{
    CHECK_EQ(entry_count(), 62);
    CHECK_STR(getenv("HKVAR61"), "61");
    CHECK_EQ(libc::env_owned, 0);
    CHECK_EQ(setenv("NEW", "1", 0), 0);
    CHECK_EQ(entry_count(), 63);
    CHECK_STR(getenv("NEW"), "1");
    CHECK_STR(getenv("HKVAR61"), "61");
    check_addition_refused();
    CHECK_EQ(setenv("HKVAR0", "x", 1), 0);
    CHECK_STR(getenv("HKVAR0"), "x");
}

TEST(start_of_64_is_kept_whole_and_takes_additions_only_below_63)
{
    CHECK_EQ(entry_count(), 64);
    check_addition_refused();  // the copy is made, then the addition refused
    CHECK_EQ(libc::env_owned, 1);
    CHECK_EQ(entry_count(), 64);
    CHECK_STR(getenv("HKVAR63"), "63");
    CHECK_EQ(unsetenv("HKVAR0"), 0);
    check_addition_refused();  // 63 entries: still no room
    CHECK_EQ(unsetenv("HKVAR1"), 0);
    CHECK_EQ(setenv("NEW", "1", 0), 0);
    CHECK_EQ(entry_count(), 63);
    CHECK_STR(environ[61], "HKVAR63=63");
    CHECK_STR(environ[62], "NEW=1");
}

TEST(start_of_70_keeps_the_first_64)
{
    CHECK_EQ(entry_count(), 70);
    CHECK_STR(getenv("HKVAR69"), "69");  // before any change: the full vector
    CHECK_EQ(setenv("HKVAR5", "five", 1), 0);  // replacing a kept name works
    CHECK_STR(getenv("HKVAR5"), "five");
    CHECK_EQ(entry_count(), 64);
    CHECK_STR(getenv("HKVAR63"), "63");
    CHECK(getenv("HKVAR64") == nullptr);
    CHECK(getenv("HKVAR69") == nullptr);
    check_addition_refused();
    errno = 0;
    CHECK_EQ(setenv("HKVAR65", "dropped", 1), -1);  // no longer set: an addition
    CHECK_EQ(errno, ENOMEM);
    CHECK_EQ(entry_count(), 64);
}
