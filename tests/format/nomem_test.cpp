// asprintf against an arena with exactly 16 bytes left.
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>

#include "libc/mem/heap.h"
#include "tests/harness/harness.h"

TEST(asprintf_takes_exactly_the_last_bytes_or_reports_enomem)
{
    CHECK(malloc(libc::heap_size() - libc::heap_used - 16) != nullptr);
    CHECK_EQ(libc::heap_used, libc::heap_size() - 16);

    // Sixteen characters need 17 bytes: refused, nothing changes.
    char *p = reinterpret_cast<char *>(0x1234);
    errno = 0;
    CHECK_EQ(asprintf(&p, "%s", "sixteen chars!!!"), -1);
    CHECK_EQ(errno, ENOMEM);
    CHECK_EQ(p, reinterpret_cast<char *>(0x1234));
    CHECK_EQ(libc::heap_used, libc::heap_size() - 16);

    // Fifteen need 16, which is what is left.
    errno = 0;
    CHECK_EQ(asprintf(&p, "%s", "fifteen chars!!"), 15);
    CHECK_EQ(errno, 0);
    CHECK_EQ(libc::heap_used, libc::heap_size());
    CHECK_STR(p, "fifteen chars!!");

    // Now even the empty text has no room.
    p = nullptr;
    CHECK_EQ(asprintf(&p, ""), -1);
    CHECK_EQ(errno, ENOMEM);
    CHECK(p == nullptr);
}
