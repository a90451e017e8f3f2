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
// for a number outside the table (negative ones included).  A link-time
// layer may replace it.
const char *error_text(int number);

// The entry numbers without a name of their own share.
extern const char UNKNOWN_ERROR_TEXT[];

// perror's two steps, shared with psignal: "prefix: " (nothing for a null
// or empty prefix), then "text\n", on stderr: through its buffer when the
// program gave it one, else straight to descriptor 2, where a failed write
// marks stderr's error indicator.
void write_diagnostic_prefix(const char *prefix);
void write_diagnostic_text(const char *text);

// strerror's result; every strerror and strerror_r call rewrites it.
extern char strerror_buf[32];

}  // namespace libc

#endif
