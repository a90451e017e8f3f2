// The library against the host C library on generated inputs (the table
// host_reference writes at build time): the sign of strverscmp, what
// stpncpy returns and leaves in the buffer, and the text of strsignal.
#include <string.h>

#include "string_host_reference.h"
#include "tests/harness/harness.h"
#include "tests/string/helpers.h"

using namespace host_reference;

namespace {

int sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

}  // namespace

TEST(strverscmp_orders_as_the_host_does)
{
    long index = 0;
    for (const verscmp_row &row : VERSCMP_ROWS) {
        th::set_case(index++);
        int result = strverscmp(row.a, row.b);
        if (sign(result) != row.sign) {
            th::put("  a=\"");
            th::put(row.a);
            th::put("\" b=\"");
            th::put(row.b);
            th::put("\"\n");
        }
        CHECK_EQ(sign(result), row.sign);
    }
    CHECK_GT(index, 5000l);
}

TEST(stpncpy_returns_and_writes_as_the_host_does)
{
    long index = 0;
    for (const stpncpy_row &row : STPNCPY_ROWS) {
        th::set_case(index++);
        char buf[16];
        st::fill(buf, '#', sizeof buf);
        // The source ends right before an inaccessible page: nothing past
        // its terminator may be read.
        const char *src = st::guarded_text(row.src);
        char *end = stpncpy(buf, src, row.n);
        CHECK_EQ(end - buf, row.end);
        CHECK_MEM(buf, row.buffer, sizeof buf);
    }
    CHECK_EQ(index, 1000l);
}

TEST(strsignal_gives_the_host_texts)
{
    long index = 0;
    for (const strsignal_row &row : STRSIGNAL_ROWS) {
        th::set_case(row.sig);
        CHECK_STR(strsignal(row.sig), row.text);
        ++index;
    }
    CHECK_GT(index, 70l);
}
