// strtok before any call with a string: this program makes no other call.
#include <string.h>

#include "tests/harness/harness.h"

TEST(first_strtok_call_with_null_returns_null)
{
    CHECK(strtok(nullptr, ",") == nullptr);
    CHECK(strtok(nullptr, "") == nullptr);
}
