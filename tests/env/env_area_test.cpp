// The 16384-byte string area running out while the environment stays
// small.  Each case runs in a process of its own, started with the
// environment K=v only.
#include <errno.h>
#include <stdlib.h>
#include <unistd.h>

#include "libc/env/env.h"
#include "tests/harness/harness.h"

using libc::ENV_AREA_SIZE;
using libc::env_area_used;

namespace {

long entry_count()
{
    long k = 0;
    while (environ[k] != nullptr)
        ++k;
    return k;
}

// A value of n bytes of the letter c in buf.
const char *value_of_length(char *buf, size_t n, char c)
{
    for (size_t i = 0; i < n; ++i)
        buf[i] = c;
    buf[n] = '\0';
    return buf;
}

char value[1200];

// Replaces BIG with 1000-byte values until the area refuses one; returns
// the number of values that fitted.
long replace_until_refused()
{
    long done = 0;
    while (setenv("BIG", value_of_length(value, 1000, static_cast<char>('a' + done % 26)), 1) == 0)
        ++done;
    return done;
}

}  // namespace

TEST(repeated_setenv_uses_up_the_area)
{
    constexpr size_t need = 3 + 1000 + 2;  // "BIG", '=', 1000 bytes, NUL
    CHECK_EQ(env_area_used, 0u);
    errno = 0;
    long done = replace_until_refused();
    CHECK_EQ(errno, ENOMEM);
    // The copy took "K=v" and its NUL; every value took need bytes, the
    // refused one none.
    CHECK_EQ(done, static_cast<long>((ENV_AREA_SIZE - 4) / need));
    CHECK_EQ(env_area_used, 4 + done * need);
    CHECK_EQ(entry_count(), 2);
    CHECK_STR(getenv("BIG"), value_of_length(value, 1000, static_cast<char>('a' + (done - 1) % 26)));
    CHECK_STR(getenv("K"), "v");
}

TEST(the_last_bytes_of_the_area_fit_exactly)
{
    replace_until_refused();
    size_t left = ENV_AREA_SIZE - env_area_used;
    CHECK(left > 3 && left < sizeof value);
    CHECK_EQ(setenv("E", value_of_length(value, left - 3, 'e'), 1), 0);
    CHECK_EQ(env_area_used, ENV_AREA_SIZE);
    CHECK_EQ(getenv("E")[left - 4], 'e');
    errno = 0;
    CHECK_EQ(setenv("F", "", 1), -1);
    CHECK_EQ(errno, ENOMEM);
    CHECK(getenv("F") == nullptr);
    errno = 0;
    CHECK_EQ(setenv("K", "w", 1), -1);  // a replacement needs space as well
    CHECK_EQ(errno, ENOMEM);
    CHECK_STR(getenv("K"), "v");
}

TEST(changes_that_need_no_string_space_still_work_on_a_full_area)
{
    replace_until_refused();
    CHECK_EQ(setenv("E", value_of_length(value, ENV_AREA_SIZE - env_area_used - 3, 'e'), 1), 0);
    CHECK_EQ(env_area_used, ENV_AREA_SIZE);
    CHECK_EQ(setenv("K", "w", 0), 0);  // set already, overwrite 0
    CHECK_STR(getenv("K"), "v");
    static char entry[] = "P=1";
    CHECK_EQ(putenv(entry), 0);
    CHECK_STR(getenv("P"), "1");
    CHECK_EQ(unsetenv("BIG"), 0);
    CHECK(getenv("BIG") == nullptr);
    CHECK_EQ(clearenv(), 0);
    CHECK(environ[0] == nullptr);
    CHECK_EQ(env_area_used, ENV_AREA_SIZE);
}
