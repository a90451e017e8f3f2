// pthread_atfork's handlers around fork: prepare last registered first,
// then each side's handlers first registered first.
#include <pthread.h>
#include <string.h>
#include <unistd.h>

#include "tests/harness/harness.h"

namespace {

constinit char order[32] = {};
constinit int order_length = 0;

void note(char c)
{
    if (order_length < 31)
        order[order_length++] = c;
}

void prepare_a() { note('p'); }
void prepare_b() { note('P'); }
void parent_a() { note('a'); }
void parent_b() { note('A'); }
void child_a() { note('c'); }
void child_b() { note('C'); }

}  // namespace

TEST(handlers_run_in_posix_order_on_both_sides)
{
    CHECK_EQ(pthread_atfork(prepare_a, parent_a, child_a), 0);
    CHECK_EQ(pthread_atfork(prepare_b, parent_b, nullptr), 0);
    CHECK_EQ(pthread_atfork(nullptr, nullptr, child_b), 0);
    int fds[2];
    CHECK_EQ(pipe(fds), 0);
    pid_t parent = getpid();
    pid_t child = fork();
    if (child == 0 && getpid() != parent) {
        write(fds[1], order, strlen(order));
        _exit(0);
    }
    CHECK_GT(child, 0);
    close(fds[1]);
    char seen[32] = {};
    long got = 0;
    for (long r; (r = read(fds[0], seen + got, sizeof seen - 1 - got)) > 0;)
        got += r;
    close(fds[0]);
    CHECK_STR(seen, "PpcC");
    CHECK_STR(order, "PpaA");
}

TEST(a_failed_fork_still_runs_the_parent_handlers)
{
    order_length = 0;
    memset(order, 0, sizeof order);
    CHECK(th::inject("fork:error=EAGAIN"));
    CHECK_EQ(fork(), -1);
    CHECK_STR(order, "PpaA");
}
