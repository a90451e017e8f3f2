// new on a full arena.  Each case fills the arena, so each runs in a
// process of its own.
#include <stdlib.h>

#include <new>

#include "libc/mem/heap.h"
#include "tests/harness/harness.h"

using libc::heap_used;

namespace {

// Fills the arena up to its last `left` bytes.
void fill_arena_leaving(size_t left)
{
    while (libc::heap_size() - heap_used > left + 4096)
        CHECK(malloc(4096) != nullptr);
    while (libc::heap_size() - heap_used > left)
        CHECK(malloc(16) != nullptr);
    CHECK_EQ(libc::heap_size() - heap_used, left);
}

int handler_calls = 0;

void give_up_on_the_third_call()
{
    if (++handler_calls == 3)
        std::set_new_handler(nullptr);
}

}  // namespace

TEST(nothrow_new_returns_null_when_the_arena_is_full)
{
    using std::align_val_t;
    fill_arena_leaving(64);
    // An aligned block needs its size plus its alignment.
    CHECK(operator new(48, align_val_t{32}, std::nothrow) == nullptr);
    CHECK_EQ(libc::heap_size() - heap_used, 64u);
    void *last = operator new[](64, std::nothrow);
    CHECK(last == libc::heap_arena + libc::heap_size() - 64);
    CHECK_EQ(heap_used, libc::heap_size());

    struct {
        const char *name;
        void *(*allocate)();
    } cases[] = {
        {"new", [] { return operator new(1, std::nothrow); }},
        {"new[]", [] { return operator new[](0, std::nothrow); }},
        {"new aligned", [] { return operator new(1, align_val_t{64}, std::nothrow); }},
        {"new[] aligned", [] { return operator new[](1, align_val_t{4096}, std::nothrow); }},
        {"new expression", [] { return static_cast<void *>(new (std::nothrow) long[2]); }},
    };
    for (const auto &c : cases) {
        th::set_case(c.name);
        CHECK(c.allocate() == nullptr);
        CHECK_EQ(heap_used, libc::heap_size());
    }
    // Nothing is written and nothing ends the program.
    CHECK_EQ(th::calls_count(), 0);
}

TEST(the_new_handler_runs_until_it_removes_itself)
{
    fill_arena_leaving(0);
    std::set_new_handler(give_up_on_the_third_call);
    CHECK(operator new(16, std::nothrow) == nullptr);
    CHECK_EQ(handler_calls, 3);
    CHECK(std::get_new_handler() == nullptr);
    CHECK(operator new(16, std::nothrow) == nullptr);
    CHECK_EQ(handler_calls, 3);
}
