// C's and POSIX's error texts: strerror, strerror_r and strerror_l give the
// texts perror prints.  Numbers with a name of their own keep the library's
// texts; every other number reads "Unknown error N", as on Linux.  perror
// writes its line to an unbuffered stderr in one write, so that it cannot
// interleave with another process's output.
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "libc/string/errors.h"
#include "libc/string/message.h"

namespace libc {

namespace {

// "Unknown error -2147483648" is the longest: 25 characters.
constinit char unknown_error_buf[32] = {};

bool has_own_text(int number)
{
    return static_cast<unsigned>(number) < ERROR_TEXT_COUNT && error_texts[number] != UNKNOWN_ERROR_TEXT;
}

// A line this long or shorter is built on the stack; a longer one is
// allocated.
constexpr size_t PERROR_LINE_ON_STACK = 256;

size_t perror_line_length(const char *prefix, const char *text)
{
    size_t length = strlen(text) + 1;
    if (prefix != nullptr && prefix[0] != '\0')
        length += strlen(prefix) + 2;
    return length;
}

void build_perror_line(char *line, const char *prefix, const char *text)
{
    char *end = line;
    if (prefix != nullptr && prefix[0] != '\0') {
        end = stpcpy(end, prefix);
        end = stpcpy(end, ": ");
    }
    end = stpcpy(end, text);
    *end = '\n';
}

void write_perror_line(const char *line, size_t length)
{
    if (write(2, line, length) != static_cast<ssize_t>(length))
        stderr->error = 1;
}

}  // namespace

[[gnu::weak]] const char *error_text(int number)
{
    if (has_own_text(number))
        return error_texts[number];
    message text = {unknown_error_buf, sizeof unknown_error_buf, 0};
    message_add(&text, "Unknown error ");
    message_add_signed(&text, number);
    message_end(&text);
    return unknown_error_buf;
}

}  // namespace libc

using namespace libc;

// The text is the library's: the program must not change it.
[[gnu::weak]] char *strerror(int errnum) { return const_cast<char *>(error_text(errnum)); }

[[gnu::weak]] char *strerror_l(int errnum, locale_t) { return strerror(errnum); }

// As much of the text as fits, always terminated: EINVAL for a number
// without a text of its own, else ERANGE when the text was cut (or there
// was no room even for the terminator).
[[gnu::weak]] int strerror_r(int errnum, char *buf, size_t buflen)
{
    if (buf == nullptr)
        return EINVAL;
    if (buflen == 0)
        return has_own_text(errnum) ? ERANGE : EINVAL;
    const char *text = error_text(errnum);
    size_t length = strlen(text);
    size_t copied = length < buflen ? length : buflen - 1;
    memcpy(buf, text, copied);
    buf[copied] = '\0';
    if (!has_own_text(errnum))
        return EINVAL;
    return copied < length ? ERANGE : 0;
}

// Without the memory for a long line, the prefix and the text go as two
// pieces, as in the library's own perror.
[[gnu::weak]] void perror(const char *s)
{
    const char *text = error_text(errno);
    if (stderr->buf != nullptr) {
        write_diagnostic_prefix(s);
        write_diagnostic_text(text);
        return;
    }
    size_t length = perror_line_length(s, text);
    char on_stack[PERROR_LINE_ON_STACK];
    char *line = length <= sizeof on_stack ? on_stack : static_cast<char *>(malloc(length));
    if (line == nullptr) {
        write_diagnostic_prefix(s);
        write_diagnostic_text(text);
        return;
    }
    build_perror_line(line, s, text);
    write_perror_line(line, length);
    if (line != on_stack)
        free(line);
}
