#include "libc/string/message.h"

#include "libc/string/decimal.h"

namespace libc {

static void message_add_char(message *m, char c)
{
    if (m->length < m->size - 1)
        m->text[m->length++] = c;
}

void message_add(message *m, const char *s)
{
    for (; *s != '\0'; ++s)
        message_add_char(m, *s);
}

void message_add_unsigned(message *m, uint64_t v)
{
    char digits[DECIMAL_DIGITS_MAX];
    int n = write_decimal(digits, v);
    for (int i = 0; i < n; ++i)
        message_add_char(m, digits[i]);
}

void message_add_signed(message *m, int64_t v)
{
    if (v < 0)
        message_add_char(m, '-');
    message_add_unsigned(m, unsigned_magnitude(v));
}

void message_add_hex(message *m, uint64_t v)
{
    int shift = 60;
    while (shift > 0 && (v >> shift) == 0)
        shift -= 4;
    for (; shift >= 0; shift -= 4)
        message_add_char(m, "0123456789abcdef"[(v >> shift) & 15]);
}

size_t message_end(message *m)
{
    m->text[m->length] = '\0';
    return m->length;
}

}  // namespace libc
