// C's and POSIX's error texts: strerror, strerror_r and strerror_l give the
// texts perror prints.  Numbers with a name of their own keep the library's
// texts; every other number reads "Unknown error N", as on Linux.
#include <errno.h>
#include <string.h>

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
