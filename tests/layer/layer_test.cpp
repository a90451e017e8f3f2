#include <stdlib.h>

#include "tests/harness/harness.h"

TEST(the_layer_replaces_libc_a_definition)
{
    // labs lives beside abs in libc.a, so the member holding libc.a's abs
    // is linked too; the layer's abs still wins.
    CHECK_EQ(labs(-3), 3);
    CHECK_EQ(abs(-3), 1003);
    CHECK_EQ(abs(4), 1004);
}
