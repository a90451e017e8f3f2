#include <stdlib.h>

#include "tests/harness/harness.h"

extern "C" int abs(int v) { return v == 0 ? -1 : v; }

TEST(a_program_definition_replaces_the_layer)
{
    CHECK_EQ(abs(0), -1);
    CHECK_EQ(abs(-5), -5);
    CHECK_EQ(labs(-5), 5);
}
