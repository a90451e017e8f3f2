// The OS loads no shared objects; dlerror says so once per failure.
#include <dlfcn.h>
#include <string.h>

#include "tests/harness/harness.h"

TEST(dlopen_and_dlsym_fail_with_a_text)
{
    CHECK(dlerror() == nullptr);
    CHECK(dlopen("libm.so.6", RTLD_NOW) == nullptr);
    CHECK_STR(dlerror(), "dlopen: the OS loads no shared objects");
    CHECK(dlerror() == nullptr);
    CHECK(dlsym(RTLD_DEFAULT, "printf") == nullptr);
    CHECK(strstr(dlerror(), "no shared objects") != nullptr);
    CHECK_NE(dlclose(nullptr), 0);
    CHECK(dlerror() != nullptr);
}
