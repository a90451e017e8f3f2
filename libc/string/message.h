// Short texts the library builds itself in fixed buffers: error and signal
// names, and the lines it writes just before it ends a program.
#ifndef LIBC_STRING_MESSAGE_H
#define LIBC_STRING_MESSAGE_H

#include <stddef.h>
#include <stdint.h>

namespace libc {

// A text in a buffer of size bytes (at least 1): what does not fit is cut,
// and one byte is always kept for the terminator.
struct message {
    char *text;
    size_t size;
    size_t length;
};

void message_add(message *m, const char *s);
void message_add_unsigned(message *m, uint64_t v);
// With a '-' before the digits when v is negative.
void message_add_signed(message *m, int64_t v);
// Lower-case hexadecimal digits, without a prefix.
void message_add_hex(message *m, uint64_t v);
// Terminates the text; returns its length.
size_t message_end(message *m);

}  // namespace libc

#endif
