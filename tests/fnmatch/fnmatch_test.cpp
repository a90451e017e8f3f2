// fnmatch against the table of fnmatch_cases.h, and patterns of many stars
// against long names, which a matcher that backtracks over every star
// would take exponential time for (a hang is caught by the test's timeout).
#include <fnmatch.h>
#include <locale.h>
#include <string.h>

#include "tests/fnmatch/fnmatch_cases.h"
#include "tests/harness/harness.h"

using namespace fnmatch_cases;

TEST(table_of_patterns_and_names)
{
    for (const row &r : ROWS) {
        th::set_case(r.pattern);
        CHECK_EQ(fnmatch(r.pattern, r.name, r.flags), r.result);
    }
}

TEST(characters_in_the_utf8_locale)
{
    CHECK(setlocale(LC_CTYPE, "C.UTF-8") != nullptr);
    for (const row &r : UTF8_ROWS) {
        th::set_case(r.pattern);
        CHECK_EQ(fnmatch(r.pattern, r.name, r.flags), r.result);
    }
    setlocale(LC_CTYPE, "C");
    // In the C locale the same bytes are bytes.
    CHECK_EQ(fnmatch("??", "\xC3\xA9", 0), 0);
    CHECK_EQ(fnmatch("?", "\xA9", 0), 0);
}

TEST(many_stars_against_long_names_finish)
{
    static char pattern[64];
    static char name[10002];
    for (int i = 0; i < 30; ++i) {
        pattern[2 * i] = '*';
        pattern[2 * i + 1] = 'a';
    }
    pattern[60] = 'b';
    pattern[61] = '\0';
    memset(name, 'a', 10000);
    name[10000] = '\0';
    CHECK_EQ(fnmatch(pattern, name, 0), FNM_NOMATCH);
    CHECK_EQ(fnmatch(pattern, name, FNM_PATHNAME | FNM_PERIOD), FNM_NOMATCH);
    name[10000] = 'b';
    name[10001] = '\0';
    CHECK_EQ(fnmatch(pattern, name, 0), 0);
    name[5000] = '/';
    CHECK_EQ(fnmatch(pattern, name, 0), 0);
    CHECK_EQ(fnmatch(pattern, name, FNM_PATHNAME), FNM_NOMATCH);
}
