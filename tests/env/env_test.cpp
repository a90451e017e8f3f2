// Reading, changing and clearing the environment.  Each case runs in a
// process of its own, started with the environment X=1 X=2 A=B=C PATH=/bin
// (see CMakeLists.txt).
#include <errno.h>
#include <stdlib.h>
#include <unistd.h>

#include "libc/env/env.h"
#include "libc/sys/syscall.h"
#include "tests/harness/harness.h"

using libc::env_area_used;
using libc::env_owned;
using libc::env_table;

namespace {

long entry_count()
{
    long k = 0;
    while (environ[k] != nullptr)
        ++k;
    return k;
}

}  // namespace

TEST(getenv_reads_the_start_up_vector_and_makes_no_copy)
{
    CHECK(environ == th::start_envp);
    CHECK_STR(getenv("X"), "1");
    CHECK(getenv("X") == th::start_envp[0] + 2);
    CHECK_STR(getenv("A=B"), "C");  // a name may contain '='
    CHECK_STR(getenv("A"), "B=C");
    CHECK_STR(getenv("PATH"), "/bin");
    CHECK(getenv("PAT") == nullptr);
    CHECK(getenv("PATHX") == nullptr);
    CHECK(getenv("") == nullptr);
    CHECK(getenv(nullptr) == nullptr);
    CHECK_EQ(env_owned, 0);
    CHECK_EQ(env_area_used, 0u);
    CHECK(environ == th::start_envp);
    CHECK_EQ(th::calls_count(), 0);
}

TEST(unsetenv_removes_the_first_of_two_duplicates)
{
    char *first = th::start_envp[0];
    CHECK_EQ(unsetenv("X"), 0);
    CHECK_EQ(env_owned, 1);
    CHECK(environ == env_table);
    CHECK_STR(getenv("X"), "2");
    CHECK_EQ(entry_count(), 3);
    // The start-up vector and its strings stay as they were.
    CHECK(th::start_envp[0] == first);
    CHECK_STR(th::start_envp[0], "X=1");
    CHECK(getenv("PATH") != th::start_envp[3] + 5);  // a copy now
    CHECK_EQ(unsetenv("X"), 0);
    CHECK(getenv("X") == nullptr);
    CHECK_EQ(entry_count(), 2);
    CHECK_STR(environ[0], "A=B=C");
    CHECK_STR(environ[1], "PATH=/bin");
    CHECK(environ[2] == nullptr);
    CHECK_EQ(unsetenv("NOT_SET"), 0);
    CHECK_EQ(entry_count(), 2);
    CHECK_EQ(th::calls_count(), 0);
}

TEST(setenv_rules)
{
    CHECK_EQ(setenv("EMPTY", nullptr, 1), 0);
    CHECK_STR(getenv("EMPTY"), "");
    CHECK_EQ(setenv("V", "old", 0), 0);
    CHECK_STR(getenv("V"), "old");
    size_t used = env_area_used;
    CHECK_EQ(setenv("V", "new", 0), 0);  // set already: nothing changes
    CHECK_STR(getenv("V"), "old");
    CHECK_EQ(env_area_used, used);
    char *old_value = getenv("V");
    CHECK_EQ(setenv("V", "newer", 1), 0);
    CHECK_STR(getenv("V"), "newer");
    CHECK_STR(old_value, "old");  // replaced strings are never overwritten
    CHECK_EQ(env_area_used, used + 8);  // "V=newer" and its NUL
    CHECK_EQ(setenv("PATH", "/usr/bin", 1), 0);
    CHECK_STR(getenv("PATH"), "/usr/bin");

    long before = entry_count();
    const char *bad_names[] = {nullptr, "", "A=B", "=", "X="};
    for (long i = 0; i < 5; ++i) {
        th::set_case(i);
        errno = 0;
        CHECK_EQ(setenv(bad_names[i], "v", 1), -1);
        CHECK_EQ(errno, EINVAL);
        errno = 0;
        CHECK_EQ(unsetenv(bad_names[i]), -1);
        CHECK_EQ(errno, EINVAL);
    }
    CHECK_EQ(entry_count(), before);
    CHECK_STR(getenv("A"), "B=C");
}

TEST(putenv_makes_the_callers_string_the_entry)
{
    static char first[] = "PV=abc";
    static char second[] = "PV=second";
    CHECK_EQ(putenv(first), 0);
    CHECK(getenv("PV") == first + 3);
    first[3] = 'z';
    CHECK_STR(getenv("PV"), "zbc");
    long before = entry_count();
    CHECK_EQ(putenv(second), 0);  // the same name: the slot is replaced
    CHECK_EQ(entry_count(), before);
    CHECK(getenv("PV") == second + 3);
    CHECK_EQ(setenv("PV", "copied", 1), 0);  // setenv copies again
    CHECK_STR(getenv("PV"), "copied");
    CHECK_STR(second, "PV=second");

    static char no_equals[] = "NOEQ";
    static char leading[] = "=x";
    char *bad[] = {nullptr, no_equals, leading};
    for (long i = 0; i < 3; ++i) {
        th::set_case(i);
        errno = 0;
        CHECK_EQ(putenv(bad[i]), -1);
        CHECK_EQ(errno, EINVAL);
    }
    CHECK_EQ(entry_count(), before);
}

TEST(secure_getenv_refuses_when_ids_differ)
{
    CHECK_EQ(setenv("SECRET", "s", 1), 0);
    CHECK_STR(secure_getenv("SECRET"), "s");
    CHECK(secure_getenv(nullptr) == nullptr);
    hk_call_record call;
    CHECK(th::find_call(libc::SYS_getuid, 0, call));
    CHECK(th::find_call(libc::SYS_geteuid, 0, call));

    const char *rules[] = {"geteuid:retval=1234", "getuid:retval=1234", "getegid:retval=4321",
                           "getgid:retval=4321"};
    for (long i = 0; i < 4; ++i) {
        th::set_case(rules[i]);
        th::inject_clear();
        CHECK(th::inject(rules[i]));
        CHECK(secure_getenv("SECRET") == nullptr);
        CHECK_STR(getenv("SECRET"), "s");
    }
    th::set_case("same ids again");
    th::inject_clear();
    CHECK(th::inject("getuid:retval=1234"));
    CHECK(th::inject("geteuid:retval=1234"));
    CHECK_STR(secure_getenv("SECRET"), "s");
}

TEST(clearenv_leaves_an_empty_vector)
{
    CHECK_EQ(setenv("BEFORE", "1", 1), 0);
    size_t used = env_area_used;
    CHECK_EQ(clearenv(), 0);
    CHECK(environ == env_table);
    CHECK(environ[0] == nullptr);
    CHECK(getenv("PATH") == nullptr);
    CHECK(getenv("A") == nullptr);
    CHECK_EQ(env_area_used, used);  // the space stays used
    CHECK_EQ(setenv("AFTER", "1", 0), 0);
    CHECK_STR(getenv("AFTER"), "1");
    CHECK_EQ(entry_count(), 1);
}

namespace {

// The start-up strings with their NULs: "X=1", "X=2", "A=B=C", "PATH=/bin".
constexpr size_t START_BYTES = 4 + 4 + 6 + 10;

// The store has just made its copy of the unchanged start-up vector.
void check_copy_of_the_start_up_vector()
{
    CHECK_EQ(env_owned, 1);
    CHECK(environ == env_table);
    CHECK(environ != th::start_envp);
    CHECK_EQ(env_area_used, START_BYTES);
    CHECK_STR(th::start_envp[0], "X=1");
    CHECK(th::start_envp[4] == nullptr);
}

}  // namespace

TEST(first_change_that_changes_nothing_still_makes_the_copy)
{
    // Calls that fail their argument checks leave the store shared.
    static char no_equals[] = "NOEQ";
    static char leading[] = "=x";
    CHECK_EQ(setenv(nullptr, "v", 1), -1);
    CHECK_EQ(setenv("A=", "v", 1), -1);
    CHECK_EQ(unsetenv(""), -1);
    CHECK_EQ(putenv(nullptr), -1);
    CHECK_EQ(putenv(no_equals), -1);
    CHECK_EQ(putenv(leading), -1);
    CHECK_EQ(env_owned, 0);
    CHECK(environ == th::start_envp);
    CHECK_EQ(env_area_used, 0u);

    CHECK_EQ(setenv("X", "other", 0), 0);  // set already, overwrite 0
    check_copy_of_the_start_up_vector();
    CHECK_STR(getenv("X"), "1");
    CHECK(getenv("X") != th::start_envp[0] + 2);
    CHECK_EQ(entry_count(), 4);
}

TEST(first_unsetenv_of_an_unset_name_makes_the_copy)
{
    CHECK_EQ(unsetenv("NOT_SET"), 0);
    check_copy_of_the_start_up_vector();
    CHECK_EQ(entry_count(), 4);
    CHECK_STR(environ[3], "PATH=/bin");
}

TEST(first_clearenv_makes_the_copy_and_clears_it)
{
    CHECK_EQ(clearenv(), 0);
    check_copy_of_the_start_up_vector();
    CHECK(environ[0] == nullptr);
    CHECK(getenv("X") == nullptr);
    CHECK_STR(th::start_envp[3], "PATH=/bin");
}
