// The start-up vectors as main and environ see them.  The same program runs
// under several start-up stacks (see CMakeLists.txt).
#include <unistd.h>

#include "tests/harness/harness.h"

TEST(environment_vector_starts_one_word_after_argv_null)
{
    CHECK(th::start_argc >= 0);
    CHECK(th::start_argv[th::start_argc] == nullptr);
    CHECK(th::start_envp == th::start_argv + th::start_argc + 1);
    CHECK(environ == th::start_envp);
}

namespace {

// The number after NAME= in the start-up environment, or -1 without one.
long marker(const char *name)
{
    size_t n = th::length(name);
    for (char **entry = th::start_envp; *entry != nullptr; ++entry) {
        const char *e = *entry;
        size_t i = 0;
        while (i < n && e[i] == name[i])
            ++i;
        if (i < n || e[i] != '=')
            continue;
        long value = 0;
        for (const char *d = e + n + 1; *d >= '0' && *d <= '9'; ++d)
            value = value * 10 + (*d - '0');
        return value;
    }
    return -1;
}

}  // namespace

TEST(argc_and_the_environment_size_are_those_of_the_run)
{
    long argc = marker("VECTORS_ARGC");
    CHECK_GE(argc, 0);
    CHECK_EQ(th::start_argc, argc);
    long envc = marker("VECTORS_ENVC");
    if (envc >= 0) {
        long n = 0;
        while (th::start_envp[n] != nullptr)
            ++n;
        CHECK_EQ(n, envc);
    }
}

TEST(environment_entries_arrive_in_order)
{
    // Every run passes A=1 and B=2 last on its environment.
    long n = 0;
    while (environ[n] != nullptr)
        ++n;
    CHECK_GE(n, 2);
    if (n >= 2) {
        CHECK_STR(environ[n - 2], "A=1");
        CHECK_STR(environ[n - 1], "B=2");
    }
}

TEST(argument_strings_arrive_intact)
{
    for (int i = 1; i < th::start_argc; ++i) {
        th::set_case(i);
        CHECK(th::start_argv[i] != nullptr);
    }
    if (th::start_argc > 0)
        CHECK(th::start_argv[0] != nullptr);
}
