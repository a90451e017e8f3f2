// assert from C++: an assertion that holds writes nothing and makes no call,
// NDEBUG turns a failing one into nothing on the next inclusion, and the
// header leaves C++'s own static_assert alone.  The build may define NDEBUG
// on the command line; these cases set it themselves.
#undef NDEBUG
#include <assert.h>

#include "tests/harness/harness.h"

static_assert(sizeof(long) == 8, "assert.h leaves the keyword alone");

namespace {

int evaluations = 0;

bool counted(bool v)
{
    ++evaluations;
    return v;
}

}  // namespace

TEST(an_assertion_that_holds_makes_no_call)
{
    th::calls_reset();
    assert(counted(true));
    assert(1 + 1 == 2);
    CHECK_EQ(evaluations, 1);
    CHECK_EQ(th::calls_count(), 0l);
}

#define NDEBUG
#include <assert.h>

TEST(ndebug_drops_the_expression_unevaluated)
{
    evaluations = 0;
    th::calls_reset();
    assert(counted(false));
    CHECK_EQ(evaluations, 0);
    CHECK_EQ(th::calls_count(), 0l);
}
