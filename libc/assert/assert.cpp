// The message of a failed assertion.  It is gathered in a small buffer and
// written in as few calls as it fits, so it reaches descriptor 2 as one
// line even when the program's streams are in any state.
#include <assert.h>
#include <stdlib.h>
#include <unistd.h>

#include "libc/string/decimal.h"

namespace libc {

struct assert_line {
    char bytes[256];
    size_t used;
};

static void assert_flush(assert_line *line)
{
    size_t done = 0;
    while (done < line->used) {
        ssize_t n = write(2, line->bytes + done, line->used - done);
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    line->used = 0;
}

static void assert_put(assert_line *line, const char *s)
{
    for (; *s != '\0'; ++s) {
        if (line->used == sizeof line->bytes)
            assert_flush(line);
        line->bytes[line->used++] = *s;
    }
}

static void assert_put_unsigned(assert_line *line, unsigned int v)
{
    char digits[DECIMAL_DIGITS_MAX + 1];
    digits[write_decimal(digits, v)] = '\0';
    assert_put(line, digits);
}

}  // namespace libc

extern "C" [[gnu::weak]] void __assert_fail(const char *expression, const char *file,
                                            unsigned int line, const char *function)
{
    libc::assert_line out = {};
    const char *name = getprogname();
    if (name[0] != '\0') {
        libc::assert_put(&out, name);
        libc::assert_put(&out, ": ");
    }
    libc::assert_put(&out, file);
    libc::assert_put(&out, ":");
    libc::assert_put_unsigned(&out, line);
    libc::assert_put(&out, ": ");
    if (function != nullptr && function[0] != '\0') {
        libc::assert_put(&out, function);
        libc::assert_put(&out, ": ");
    }
    libc::assert_put(&out, "Assertion `");
    libc::assert_put(&out, expression);
    libc::assert_put(&out, "' failed.\n");
    libc::assert_flush(&out);
    abort();
}
