// swab: adjacent bytes exchanged; an odd last byte and anything past n
// are not written.
#include <string.h>
#include <unistd.h>

#include "tests/harness/harness.h"

TEST(adjacent_bytes_are_exchanged)
{
    struct {
        ssize_t n;
        const char *expected;
    } const rows[] = {
        {8, "badcfehg........"}, {7, "badcfe.........."}, {1, "................"},
        {0, "................"}, {-2, "................"}, {16, "badcfehgjilknmpo"},
    };
    const char source[] = "abcdefghijklmnop";
    for (const auto &row : rows) {
        th::set_case(long(row.n));
        char target[17];
        memset(target, '.', 16);
        target[16] = '\0';
        swab(source, target, row.n);
        CHECK_STR(target, row.expected);
    }
}
