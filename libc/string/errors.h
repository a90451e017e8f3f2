// The error texts behind perror and the buffer strerror builds its text in.
#ifndef LIBC_STRING_ERRORS_H
#define LIBC_STRING_ERRORS_H

namespace libc {

constexpr int ERROR_TEXT_COUNT = 39;

// Indexed by error number 0 to 38; numbers without a text of their own
// share "Unknown error".
extern const char *const error_texts[ERROR_TEXT_COUNT];

// strerror's result; every strerror and strerror_r call rewrites it.
extern char strerror_buf[32];

}  // namespace libc

#endif
