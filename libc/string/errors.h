// The error texts behind perror and the buffer strerror builds its text in.
#ifndef LIBC_STRING_ERRORS_H
#define LIBC_STRING_ERRORS_H

namespace libc {

// One past the highest error number the kernel reports (EHWPOISON).
constexpr int ERROR_TEXT_COUNT = 134;

// Indexed by error number 0 to 133; numbers without a name of their own
// share "Unknown error".
extern const char *const error_texts[ERROR_TEXT_COUNT];

// perror's text for an error number: its table entry, or "Unknown error"
// for a number outside the table (negative ones included).
const char *error_text(int number);

// strerror's result; every strerror and strerror_r call rewrites it.
extern char strerror_buf[32];

}  // namespace libc

#endif
