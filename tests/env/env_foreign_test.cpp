// A program that points environ at a vector of its own.  The store copies
// such a vector on the next change, before or after its first copy, and
// never writes into the program's vector.  Each case runs in a process of
// its own, started with the environment S=1 only.
#include <errno.h>
#include <stdlib.h>
#include <unistd.h>

#include "libc/env/env.h"
#include "tests/harness/harness.h"

using libc::env_table;

namespace {

char f_entry[] = "F=1";
char g_entry[] = "G=2";
char p_entry[] = "P=1";
char q_entry[] = "Q=2";
char sentinel[] = "SENTINEL=1";

// Two entries, the terminating null and a slot the program uses for
// something else.
constinit char *own_before[4] = {f_entry, g_entry, nullptr, sentinel};
constinit char *own_after[4] = {};

void reset_own_after()
{
    own_after[0] = p_entry;
    own_after[1] = q_entry;
    own_after[2] = nullptr;
    own_after[3] = sentinel;
}

bool own_after_untouched()
{
    return own_after[0] == p_entry && own_after[1] == q_entry && own_after[2] == nullptr &&
           own_after[3] == sentinel;
}

// The first change: environ becomes the library's table.
void make_the_copy()
{
    CHECK_EQ(setenv("H", "3", 1), 0);
    CHECK(environ == env_table);
}

long entry_count()
{
    long k = 0;
    while (environ[k] != nullptr)
        ++k;
    return k;
}

}  // namespace

TEST(own_vector_before_the_first_change_is_copied)
{
    environ = own_before;
    CHECK_STR(getenv("F"), "1");
    CHECK(getenv("S") == nullptr);
    CHECK_EQ(libc::env_owned, 0);
    CHECK_EQ(setenv("H", "3", 1), 0);
    CHECK(environ == env_table);
    CHECK_EQ(entry_count(), 3);
    CHECK_STR(getenv("F"), "1");
    CHECK_STR(getenv("G"), "2");
    CHECK_STR(getenv("H"), "3");
    CHECK(own_before[0] == f_entry && own_before[1] == g_entry);
    CHECK(own_before[2] == nullptr && own_before[3] == sentinel);
}

TEST(own_vector_after_the_copy_is_copied_again_before_an_addition)
{
    make_the_copy();
    reset_own_after();
    environ = own_after;
    CHECK_EQ(setenv("R", "3", 1), 0);
    CHECK(own_after_untouched());
    CHECK(environ == env_table);
    CHECK_EQ(entry_count(), 3);
    CHECK_STR(getenv("P"), "1");
    CHECK_STR(getenv("Q"), "2");
    CHECK_STR(getenv("R"), "3");
    CHECK(getenv("H") == nullptr);  // the program's vector replaced it

    reset_own_after();
    environ = own_after;
    static char added[] = "T=4";
    CHECK_EQ(putenv(added), 0);
    CHECK(own_after_untouched());
    CHECK(environ == env_table);
    CHECK(getenv("T") == added + 2);
    CHECK_STR(getenv("Q"), "2");
}

TEST(own_vector_after_the_copy_is_not_changed_by_replacing_or_removing)
{
    make_the_copy();
    reset_own_after();
    environ = own_after;
    CHECK_EQ(setenv("P", "9", 1), 0);
    CHECK(own_after_untouched());
    CHECK_STR(getenv("P"), "9");
    CHECK_STR(p_entry, "P=1");

    environ = own_after;
    CHECK_EQ(unsetenv("P"), 0);
    CHECK(own_after_untouched());
    CHECK(environ == env_table);
    CHECK(getenv("P") == nullptr);
    CHECK_STR(getenv("Q"), "2");
}

TEST(clearenv_after_pointing_environ_elsewhere_clears_what_getenv_sees)
{
    make_the_copy();
    reset_own_after();
    environ = own_after;
    CHECK_EQ(clearenv(), 0);
    CHECK(environ == env_table);
    CHECK(environ[0] == nullptr);
    CHECK(getenv("Q") == nullptr);
    CHECK(own_after_untouched());
}

TEST(a_null_environ_after_the_copy_counts_as_empty)
{
    make_the_copy();
    environ = nullptr;
    CHECK(getenv("Q") == nullptr);
    CHECK_EQ(setenv("Z", "1", 1), 0);
    CHECK(environ == env_table);
    CHECK_EQ(entry_count(), 1);
    CHECK_STR(getenv("Z"), "1");
}
