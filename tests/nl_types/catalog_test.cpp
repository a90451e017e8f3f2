// No message catalogs: the defaults come back.
#include <errno.h>
#include <nl_types.h>

#include "tests/harness/harness.h"

TEST(catalogs_cannot_be_opened_and_defaults_are_given)
{
    errno = 0;
    nl_catd c = catopen("app", NL_CAT_LOCALE);
    CHECK(c == reinterpret_cast<nl_catd>(-1));
    CHECK_EQ(errno, ENOENT);
    CHECK_STR(catgets(c, NL_SETD, 1, "default text"), "default text");
    CHECK_EQ(catclose(c), -1);
}
