// C's printf grammar: flags, width and precision (digits or '*'), the
// length modifiers hh h l ll j z t L (and q as ll), and the conversions
// d i o u x X f F e E g G a A c s p n %.  A directive C does not define
// is echoed as written.
#include <errno.h>
#include <limits.h>
#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>

#include "libc/format/iso/engine.h"
#include "libc/format/sink.h"

namespace libc {

namespace {

enum length_modifier { LENGTH_NONE, LENGTH_HH, LENGTH_H, LENGTH_L, LENGTH_LL, LENGTH_J,
                       LENGTH_Z, LENGTH_T, LENGTH_LONG_DOUBLE };

using wide_char = __WCHAR_TYPE__;

bool is_digit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

// A digit run; false when its value is beyond INT_MAX.
bool read_number(const unsigned char *&p, int &value)
{
    long long v = 0;
    bool fits = true;
    while (is_digit(*p)) {
        v = v * 10 + (*p++ - '0');
        if (v > INT_MAX) {
            fits = false;
            v = INT_MAX;
        }
    }
    value = static_cast<int>(v);
    return fits;
}

length_modifier read_length(const unsigned char *&p)
{
    switch (*p) {
    case 'h':
        ++p;
        if (*p != 'h')
            return LENGTH_H;
        ++p;
        return LENGTH_HH;
    case 'l':
        ++p;
        if (*p != 'l')
            return LENGTH_L;
        ++p;
        return LENGTH_LL;
    case 'q':
        ++p;
        return LENGTH_LL;
    case 'j':
        ++p;
        return LENGTH_J;
    case 'z':
    case 'Z':
        ++p;
        return LENGTH_Z;
    case 't':
        ++p;
        return LENGTH_T;
    case 'L':
        ++p;
        return LENGTH_LONG_DOUBLE;
    default:
        return LENGTH_NONE;
    }
}

// The signed argument of d and i, narrowed as the length says.
int64_t take_signed(length_modifier length, va_list ap)
{
    switch (length) {
    case LENGTH_HH:
        return static_cast<signed char>(va_arg(ap, int));
    case LENGTH_H:
        return static_cast<short>(va_arg(ap, int));
    case LENGTH_L:
        return va_arg(ap, long);
    case LENGTH_LL:
    case LENGTH_LONG_DOUBLE:
        return va_arg(ap, long long);
    case LENGTH_J:
        return va_arg(ap, intmax_t);
    case LENGTH_Z:
        return va_arg(ap, long);  // the signed type of size_t
    case LENGTH_T:
        return va_arg(ap, ptrdiff_t);
    default:
        return va_arg(ap, int);
    }
}

uint64_t take_unsigned(length_modifier length, va_list ap)
{
    switch (length) {
    case LENGTH_HH:
        return static_cast<unsigned char>(va_arg(ap, unsigned int));
    case LENGTH_H:
        return static_cast<unsigned short>(va_arg(ap, unsigned int));
    case LENGTH_L:
        return va_arg(ap, unsigned long);
    case LENGTH_LL:
    case LENGTH_LONG_DOUBLE:
        return va_arg(ap, unsigned long long);
    case LENGTH_J:
        return va_arg(ap, uintmax_t);
    case LENGTH_Z:
        return va_arg(ap, size_t);
    case LENGTH_T:
        return static_cast<uint64_t>(va_arg(ap, ptrdiff_t));
    default:
        return va_arg(ap, unsigned int);
    }
}

void store_count(length_modifier length, void *target, int count)
{
    switch (length) {
    case LENGTH_HH:
        *static_cast<signed char *>(target) = static_cast<signed char>(count);
        break;
    case LENGTH_H:
        *static_cast<short *>(target) = static_cast<short>(count);
        break;
    case LENGTH_L:
    case LENGTH_Z:
    case LENGTH_T:
        *static_cast<long *>(target) = count;
        break;
    case LENGTH_LL:
    case LENGTH_J:
    case LENGTH_LONG_DOUBLE:
        *static_cast<long long *>(target) = count;
        break;
    default:
        *static_cast<int *>(target) = count;
        break;
    }
}

size_t pad_for(int width, size_t length)
{
    size_t w = static_cast<size_t>(width);
    return length < w ? w - length : 0;
}

// n bytes in a field of spaces.
void put_padded(format_sink *sink, const iso_directive &d, const char *bytes, size_t n)
{
    size_t pad = pad_for(d.width, n);
    if (!d.minus)
        sink_repeat(sink, ' ', pad);
    sink_write(sink, bytes, n);
    if (d.minus)
        sink_repeat(sink, ' ', pad);
}

// The integer conversions: sign or prefix, the precision's leading zeros,
// the digits, in a field of spaces or (without a precision) zeros.
void put_integer(format_sink *sink, const iso_directive &d, uint64_t magnitude, char sign,
                 int base, bool upper, bool alternate_prefix)
{
    const char *digit_set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    char digits[24];
    int n = 0;
    if (magnitude != 0 || d.precision != 0) {
        if (base == 10) {
            while (magnitude >= 10) {
                uint64_t q = magnitude / 10;
                digits[sizeof digits - 1 - n++] = static_cast<char>('0' + (magnitude - q * 10));
                magnitude = q;
            }
            digits[sizeof digits - 1 - n++] = static_cast<char>('0' + magnitude);
        } else {
            int shift = base == 16 ? 4 : 3;
            uint64_t mask = static_cast<uint64_t>(base - 1);
            do {
                digits[sizeof digits - 1 - n++] = digit_set[magnitude & mask];
                magnitude >>= shift;
            } while (magnitude != 0);
        }
    }
    size_t precision = d.precision < 0 ? 1 : static_cast<size_t>(d.precision);
    size_t leading = precision > static_cast<size_t>(n) ? precision - n : 0;
    // '#' with 'o': the first digit is a zero.
    if (base == 8 && d.hash && leading == 0 && (n == 0 || digits[sizeof digits - n] != '0'))
        leading = 1;
    char prefix[3];
    int prefix_length = 0;
    if (sign != 0)
        prefix[prefix_length++] = sign;
    if (alternate_prefix) {
        prefix[prefix_length++] = '0';
        prefix[prefix_length++] = upper ? 'X' : 'x';
    }
    size_t length = static_cast<size_t>(prefix_length) + leading + static_cast<size_t>(n);
    size_t pad = pad_for(d.width, length);
    bool zeros = d.zero && !d.minus && d.precision < 0;
    if (!d.minus && !zeros)
        sink_repeat(sink, ' ', pad);
    sink_write(sink, prefix, static_cast<size_t>(prefix_length));
    if (zeros)
        sink_repeat(sink, '0', pad);
    sink_repeat(sink, '0', leading);
    sink_write(sink, digits + sizeof digits - n, static_cast<size_t>(n));
    if (d.minus)
        sink_repeat(sink, ' ', pad);
}

char sign_for(const iso_directive &d, bool negative)
{
    return negative ? '-' : d.plus ? '+' : d.space ? ' ' : 0;
}

void put_string(format_sink *sink, const iso_directive &d, const char *s)
{
    if (s == nullptr) {
        // The host C library's choice: the text whole or nothing.
        s = d.precision < 0 || d.precision >= 6 ? "(null)" : "";
    }
    // With a precision, no byte beyond it is read.
    size_t n = 0;
    if (d.precision < 0) {
        while (s[n] != '\0')
            ++n;
    } else {
        size_t limit = static_cast<size_t>(d.precision);
        while (n < limit && s[n] != '\0')
            ++n;
    }
    put_padded(sink, d, s, n);
}

// False when a character has no multibyte form.
bool put_wide_string(format_sink *sink, const iso_directive &d, const wide_char *s)
{
    if (s == nullptr) {
        put_string(sink, d, nullptr);
        return true;
    }
    // The precision limits the bytes; no character is written in part.
    size_t limit = d.precision < 0 ? SIZE_MAX : static_cast<size_t>(d.precision);
    char bytes[ISO_MULTIBYTE_MAX];
    size_t total = 0;
    size_t count = 0;
    for (; s[count] != 0; ++count) {
        int n = iso_wide_to_multibyte(bytes, static_cast<uint32_t>(s[count]));
        if (n < 0)
            return false;
        if (static_cast<size_t>(n) > limit - total)
            break;
        total += static_cast<size_t>(n);
    }
    size_t pad = pad_for(d.width, total);
    if (!d.minus)
        sink_repeat(sink, ' ', pad);
    for (size_t i = 0; i < count; ++i) {
        int n = iso_wide_to_multibyte(bytes, static_cast<uint32_t>(s[i]));
        sink_write(sink, bytes, static_cast<size_t>(n));
    }
    if (d.minus)
        sink_repeat(sink, ' ', pad);
    return true;
}

void put_pointer(format_sink *sink, const iso_directive &d, const void *p)
{
    if (p == nullptr) {
        // The host C library's text, in a field of spaces.
        iso_directive text = d;
        text.precision = -1;
        put_padded(sink, text, "(nil)", 5);
        return;
    }
    put_integer(sink, d, reinterpret_cast<uintptr_t>(p), sign_for(d, false), 16, false, true);
}

int failed(int error)
{
    errno = error;
    return -1;
}

}  // namespace

[[gnu::weak]] int iso_wide_to_multibyte(char *out, uint32_t wc)
{
    if (wc >= 0x80)
        return -1;
    out[0] = static_cast<char>(wc);
    return 1;
}

int iso_format_engine(format_sink *sink, const char *format, va_list ap)
{
    const unsigned char *p = reinterpret_cast<const unsigned char *>(format);
    for (;;) {
        // Literal text up to the next directive, in one piece.
        const unsigned char *start = p;
        while (*p != '\0' && *p != '%')
            ++p;
        if (p != start)
            sink_write(sink, reinterpret_cast<const char *>(start), static_cast<size_t>(p - start));
        if (*p == '\0')
            break;
        const unsigned char *directive = p++;

        iso_directive d = {};
        d.precision = -1;
        for (;; ++p) {
            if (*p == '-')
                d.minus = true;
            else if (*p == '+')
                d.plus = true;
            else if (*p == ' ')
                d.space = true;
            else if (*p == '#')
                d.hash = true;
            else if (*p == '0')
                d.zero = true;
            else
                break;
        }
        if (*p == '*') {
            ++p;
            int w = va_arg(ap, int);
            if (w < 0) {
                if (w == INT_MIN)
                    return failed(EOVERFLOW);
                d.minus = true;
                w = -w;
            }
            d.width = w;
        } else if (!read_number(p, d.width)) {
            return failed(EOVERFLOW);
        }
        if (*p == '.') {
            ++p;
            if (*p == '*') {
                ++p;
                int given = va_arg(ap, int);
                d.precision = given < 0 ? -1 : given;
            } else if (!read_number(p, d.precision)) {
                return failed(EOVERFLOW);
            }
        }
        length_modifier length = read_length(p);
        d.conversion = static_cast<char>(*p);
        if (*p != '\0')
            ++p;

        switch (d.conversion) {
        case 'd':
        case 'i': {
            int64_t v = take_signed(length, ap);
            uint64_t m = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
            put_integer(sink, d, m, sign_for(d, v < 0), 10, false, false);
            break;
        }
        case 'u':
            put_integer(sink, d, take_unsigned(length, ap), 0, 10, false, false);
            break;
        case 'o':
            put_integer(sink, d, take_unsigned(length, ap), 0, 8, false, false);
            break;
        case 'x':
        case 'X': {
            uint64_t v = take_unsigned(length, ap);
            put_integer(sink, d, v, 0, 16, d.conversion == 'X', d.hash && v != 0);
            break;
        }
        case 'c':
            if (length == LENGTH_L) {
                char bytes[ISO_MULTIBYTE_MAX];
                int n = iso_wide_to_multibyte(bytes, va_arg(ap, unsigned int));
                if (n < 0)
                    return failed(EILSEQ);
                iso_directive field = d;
                field.precision = -1;
                put_padded(sink, field, bytes, static_cast<size_t>(n));
            } else {
                char byte = static_cast<char>(va_arg(ap, int));
                put_padded(sink, d, &byte, 1);
            }
            break;
        case 's':
            if (length == LENGTH_L) {
                if (!put_wide_string(sink, d, va_arg(ap, const wide_char *)))
                    return failed(EILSEQ);
            } else {
                put_string(sink, d, va_arg(ap, const char *));
            }
            break;
        case 'p':
            put_pointer(sink, d, va_arg(ap, const void *));
            break;
        case 'n':
            store_count(length, va_arg(ap, void *), sink->count);
            break;
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            if (length == LENGTH_LONG_DOUBLE)
                iso_format_long_double(sink, d, va_arg(ap, long double));
            else
                iso_format_double(sink, d, va_arg(ap, double));
            break;
        case '%':
            sink_putc(sink, '%');
            break;
        default:
            // Not a directive of C's: written as it stands.
            sink_write(sink, reinterpret_cast<const char *>(directive),
                       static_cast<size_t>(p - directive));
            break;
        }
        if (sink->count < 0)
            return failed(EOVERFLOW);
    }
    if (sink->count < 0)
        return failed(EOVERFLOW);
    return sink->count;
}

}  // namespace libc
