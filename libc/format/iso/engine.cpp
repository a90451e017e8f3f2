// C's printf grammar: flags, width and precision (digits or '*'), the
// length modifiers hh h l ll j z t L, and the conversions d i o u x X f F
// e E g G a A c s p n %; POSIX's numbered arguments; the host C library's
// extensions that ported programs use (%C %S %m, Z, q).  A directive C
// does not define is echoed as written.
#include <errno.h>
#include <limits.h>
#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "libc/format/format.h"
#include "libc/format/iso/engine.h"
#include "libc/format/sink.h"
#include "libc/locale/multibyte.h"

namespace libc {

namespace {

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

// C's length letters, and Z, the host C library's z.
c_length read_length(const unsigned char *&p)
{
    if (*p == 'Z') {
        ++p;
        return C_Z;
    }
    return read_c_length(p);
}

// What a directive takes from the argument list: an int (or what is
// promoted to one), a 64-bit integer, a double, a long double or a
// pointer.
enum argument_class : unsigned char { CLASS_NONE, CLASS_INT, CLASS_WORD, CLASS_DOUBLE,
                                      CLASS_LONG_DOUBLE, CLASS_POINTER };

union argument_value {
    int64_t integer;
    double real;
    long double long_real;
    const void *pointer;
};

// The most argument positions a format may name with "%n$" (NL_ARGMAX).
constexpr int POSITIONS_MAX = 64;

// The arguments come in order from the list or, for a format that
// numbers them, from a table read from the list beforehand (table
// non-null).  The list is passed down as it is, so every va_arg advances
// the caller's.
int64_t take_integer(va_list ap, const argument_value *table, argument_class c, int position)
{
    if (table != nullptr)
        return table[position - 1].integer;
    return c == CLASS_INT ? va_arg(ap, int) : va_arg(ap, long);
}

double take_double(va_list ap, const argument_value *table, int position)
{
    return table != nullptr ? table[position - 1].real : va_arg(ap, double);
}

long double take_long_double(va_list ap, const argument_value *table, int position)
{
    return table != nullptr ? table[position - 1].long_real : va_arg(ap, long double);
}

const void *take_pointer(va_list ap, const argument_value *table, int position)
{
    return table != nullptr ? table[position - 1].pointer : va_arg(ap, const void *);
}

bool is_64_bit(c_length length)
{
    return length == C_L || length == C_LL || length == C_J || length == C_Z ||
           length == C_T || length == C_LONG_DOUBLE;
}

// The class of a conversion's own argument.  As in the host C library, ll
// (and q) on a floating conversion is L.
argument_class class_of(char conversion, c_length length)
{
    switch (conversion) {
    case 'd':
    case 'i':
    case 'u':
    case 'o':
    case 'x':
    case 'X':
    case 'b':
    case 'B':
        return is_64_bit(length) ? CLASS_WORD : CLASS_INT;
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G':
    case 'a':
    case 'A':
        return length == C_LONG_DOUBLE || length == C_LL ? CLASS_LONG_DOUBLE : CLASS_DOUBLE;
    case 'c':
    case 'C':
        return CLASS_INT;
    case 's':
    case 'S':
    case 'p':
    case 'n':
        return CLASS_POINTER;
    default:
        return CLASS_NONE;
    }
}

int64_t narrow_signed(c_length length, int64_t v)
{
    switch (length) {
    case C_HH:
        return static_cast<signed char>(v);
    case C_H:
        return static_cast<short>(v);
    case C_NONE:
        return static_cast<int>(v);
    default:
        return v;
    }
}

uint64_t narrow_unsigned(c_length length, int64_t v)
{
    switch (length) {
    case C_HH:
        return static_cast<unsigned char>(v);
    case C_H:
        return static_cast<unsigned short>(v);
    case C_NONE:
        return static_cast<unsigned int>(v);
    default:
        return static_cast<uint64_t>(v);
    }
}

void store_count(c_length length, void *target, int count)
{
    switch (length) {
    case C_HH:
        *static_cast<signed char *>(target) = static_cast<signed char>(count);
        break;
    case C_H:
        *static_cast<short *>(target) = static_cast<short>(count);
        break;
    case C_L:
    case C_Z:
    case C_T:
        *static_cast<long *>(target) = count;
        break;
    case C_LL:
    case C_J:
    case C_LONG_DOUBLE:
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

// sink_write, with the common case inline: a buffer sink with room.
[[gnu::always_inline]] inline void emit(format_sink *sink, const char *s, size_t n)
{
    if (sink->kind == SINK_BUFFER && sink->buf != nullptr && sink->len + n < sink->size &&
        sink->count >= 0 && n <= static_cast<size_t>(INT_MAX - sink->count)) {
        char *out = sink->buf + sink->len;
        for (size_t i = 0; i < n; ++i)
            out[i] = s[i];
        sink->len += n;
        sink->count += static_cast<int>(n);
        return;
    }
    sink_write(sink, s, n);
}

void put_repeated(format_sink *sink, char c, size_t n)
{
    if (n != 0)
        sink_repeat(sink, c, n);
}

// n bytes in a field of spaces.
void put_padded(format_sink *sink, const iso_directive &d, const char *bytes, size_t n)
{
    size_t pad = pad_for(d.width, n);
    if (!d.minus)
        put_repeated(sink, ' ', pad);
    emit(sink, bytes, n);
    if (d.minus)
        put_repeated(sink, ' ', pad);
}

// The integer conversions: sign or prefix, the precision's leading zeros,
// the digits, in a field of spaces or (without a precision) zeros.
void put_integer(format_sink *sink, const iso_directive &d, uint64_t magnitude, char sign,
                 int base, bool upper, bool alternate_prefix)
{
    const char *digit_set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    char digits[72];  // room for a three-byte prefix before 64 digits
    int n = 0;
    if (magnitude != 0 || d.precision != 0) {
        if (base == 10) {
            // Two digits a step.
            static constexpr char PAIRS[] =
                "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                "8081828384858687888990919293949596979899";
            char *end = digits + sizeof digits;
            while (magnitude >= 100) {
                uint64_t q = magnitude / 100;
                const char *pair = PAIRS + 2 * (magnitude - q * 100);
                end[-1 - n] = pair[1];
                end[-2 - n] = pair[0];
                n += 2;
                magnitude = q;
            }
            if (magnitude >= 10) {
                const char *pair = PAIRS + 2 * magnitude;
                end[-1 - n] = pair[1];
                end[-2 - n] = pair[0];
                n += 2;
            } else {
                end[-1 - n++] = static_cast<char>('0' + magnitude);
            }
        } else {
            int shift = base == 16 ? 4 : base == 8 ? 3 : 1;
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
        if (base == 16)
            prefix[prefix_length++] = upper ? 'X' : 'x';
        else
            prefix[prefix_length++] = upper ? 'B' : 'b';
    }
    size_t length = static_cast<size_t>(prefix_length) + leading + static_cast<size_t>(n);
    size_t pad = pad_for(d.width, length);
    if (pad == 0 && leading == 0) {
        // The common case: the sign or prefix and the digits in one piece.
        char *text = digits + sizeof digits - n - prefix_length;
        for (int i = 0; i < prefix_length; ++i)
            text[i] = prefix[i];
        emit(sink, text, length);
        return;
    }
    bool zeros = d.zero && !d.minus && d.precision < 0;
    if (!d.minus && !zeros)
        put_repeated(sink, ' ', pad);
    if (prefix_length != 0)
        emit(sink, prefix, static_cast<size_t>(prefix_length));
    if (zeros)
        put_repeated(sink, '0', pad);
    put_repeated(sink, '0', leading);
    emit(sink, digits + sizeof digits - n, static_cast<size_t>(n));
    if (d.minus)
        put_repeated(sink, ' ', pad);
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
    // A character is looked at only while there is room for a byte of it,
    // as the host C library does: one that has no form fails the call.
    for (; s[count] != 0 && total < limit; ++count) {
        int n = iso_wide_to_multibyte(bytes, static_cast<uint32_t>(s[count]));
        if (n < 0)
            return false;
        if (static_cast<size_t>(n) > limit - total)
            break;
        total += static_cast<size_t>(n);
    }
    size_t pad = pad_for(d.width, total);
    if (!d.minus)
        put_repeated(sink, ' ', pad);
    for (size_t i = 0; i < count; ++i) {
        int n = iso_wide_to_multibyte(bytes, static_cast<uint32_t>(s[i]));
        emit(sink, bytes, static_cast<size_t>(n));
    }
    if (d.minus)
        put_repeated(sink, ' ', pad);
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

// One directive as written: its flags, where its width and precision come
// from, its length and conversion, and the argument positions it names
// (0 where it names none).
struct parsed_directive {
    iso_directive d;
    bool width_star;
    bool precision_star;
    int width_position;
    int precision_position;
    int value_position;
    c_length length;
    const unsigned char *end;  // behind the conversion letter
};

// "digits$" at p: the position, and p moved behind the '$'; 0 otherwise.
int read_position(const unsigned char *&p)
{
    const unsigned char *q = p;
    int value = 0;
    if (!is_digit(*q) || *q == '0' || !read_number(q, value) || *q != '$')
        return 0;
    p = q + 1;
    return value;
}

// False for a directive cut off by the end of the format, or a number
// beyond INT_MAX (error says which).
bool parse_directive(const unsigned char *p, parsed_directive &out, int &error)
{
    out = {};
    iso_directive &d = out.d;
    d.precision = -1;
    out.value_position = read_position(p);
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
        else if (*p == '\'')
            d.grouping = true;
        else if (*p == 'I')
            d.locale_digits = true;
        else
            break;
    }
    if (*p == '*') {
        ++p;
        out.width_star = true;
        d.width_given = true;
        out.width_position = read_position(p);
    } else {
        d.width_given = is_digit(*p);
        if (!read_number(p, d.width)) {
            error = EOVERFLOW;
            return false;
        }
    }
    if (*p == '.') {
        ++p;
        if (*p == '*') {
            ++p;
            out.precision_star = true;
            out.precision_position = read_position(p);
        } else {
            d.precision = 0;
            if (!read_number(p, d.precision)) {
                error = EOVERFLOW;
                return false;
            }
        }
    }
    out.length = read_length(p);
    if (*p == '\0') {
        error = EINVAL;
        return false;
    }
    d.conversion = static_cast<char>(*p);
    out.end = p + 1;
    return true;
}

// For a format that numbers its arguments: the class of every position,
// from every directive, then the arguments read from the list in position
// order into table.  False when a position is beyond POSITIONS_MAX or a
// directive is malformed.
bool read_positional_arguments(const unsigned char *p, va_list ap, argument_value *table,
                               int &error)
{
    argument_class classes[POSITIONS_MAX] = {};
    int highest = 0;
    auto note = [&](int position, argument_class c) {
        if (position < 1 || position > POSITIONS_MAX)
            return false;
        if (c != CLASS_NONE)
            classes[position - 1] = c;
        if (position > highest)
            highest = position;
        return true;
    };
    for (; *p != '\0'; ++p) {
        if (*p != '%')
            continue;
        if (p[1] == '%') {
            ++p;
            continue;
        }
        parsed_directive pd;
        if (!parse_directive(p + 1, pd, error))
            return false;
        argument_class c = class_of(pd.d.conversion, pd.length);
        if ((pd.width_star && !note(pd.width_position, CLASS_INT)) ||
            (pd.precision_star && !note(pd.precision_position, CLASS_INT)) ||
            (c != CLASS_NONE && !note(pd.value_position, c))) {
            error = EINVAL;
            return false;
        }
        p = pd.end - 1;
    }
    for (int i = 0; i < highest; ++i) {
        // A position no directive names is taken as an int.
        switch (classes[i]) {
        case CLASS_WORD:
            table[i].integer = va_arg(ap, long);
            break;
        case CLASS_DOUBLE:
            table[i].real = va_arg(ap, double);
            break;
        case CLASS_LONG_DOUBLE:
            table[i].long_real = va_arg(ap, long double);
            break;
        case CLASS_POINTER:
            table[i].pointer = va_arg(ap, const void *);
            break;
        default:
            table[i].integer = va_arg(ap, int);
            break;
        }
    }
    return true;
}

// A directive C does not define, written back as the host C library
// does: '%', the flags that count in a fixed order, the width and
// precision as taken (from '*' too), the letter; no length, no position.
// minus_flag: the '-' was written (a negative '*' width keeps a '0').
void put_unknown(format_sink *sink, const iso_directive &d, bool minus_flag)
{
    char text[40];
    int n = 0;
    text[n++] = '%';
    if (d.hash)
        text[n++] = '#';
    if (d.grouping)
        text[n++] = '\'';
    if (d.plus)
        text[n++] = '+';
    else if (d.space)
        text[n++] = ' ';
    if (d.minus)
        text[n++] = '-';
    if (d.zero && !minus_flag)
        text[n++] = '0';
    if (d.locale_digits)
        text[n++] = 'I';
    auto number = [&](int v) {
        char reversed[12];
        int r = 0;
        do {
            reversed[r++] = static_cast<char>('0' + v % 10);
            v /= 10;
        } while (v != 0);
        while (r > 0)
            text[n++] = reversed[--r];
    };
    if (d.width_given && d.width != 0)
        number(d.width);
    if (d.precision >= 0) {
        text[n++] = '.';
        number(d.precision);
    }
    text[n++] = d.conversion;
    emit(sink, text, static_cast<size_t>(n));
}

// Converts one directive: 0, or the error number of the failure (EILSEQ
// for a wide character without a multibyte form, EOVERFLOW for a field
// that cannot be counted).
int convert(format_sink *sink, parsed_directive &pd, va_list ap, const argument_value *table)
{
    iso_directive &d = pd.d;
    bool minus_flag = d.minus;
    if (pd.width_star) {
        int w = static_cast<int>(take_integer(ap, table, CLASS_INT, pd.width_position));
        if (w < 0) {
            if (w == INT_MIN)
                return EOVERFLOW;
            d.minus = true;
            w = -w;
        }
        d.width = w;
    }
    if (pd.precision_star) {
        int given = static_cast<int>(take_integer(ap, table, CLASS_INT, pd.precision_position));
        d.precision = given < 0 ? -1 : given;
    }
    // A field longer than the count can still take fails before any of it
    // is produced.
    if (sink->count >= 0 && (d.width > INT_MAX - sink->count || d.precision > INT_MAX - sink->count))
        return EOVERFLOW;
    c_length length = pd.length;
    argument_class c = class_of(d.conversion, length);
    argument_value v;
    switch (c) {
    case CLASS_INT:
    case CLASS_WORD:
        v.integer = take_integer(ap, table, c, pd.value_position);
        break;
    case CLASS_POINTER:
        v.pointer = take_pointer(ap, table, pd.value_position);
        break;
    default:  // a floating conversion takes its own below; % and the rest none
        v.integer = 0;
        break;
    }
    switch (d.conversion) {
    case 'd':
    case 'i': {
        int64_t n = narrow_signed(length, v.integer);
        uint64_t m = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
        put_integer(sink, d, m, sign_for(d, n < 0), 10, false, false);
        break;
    }
    case 'u':
        put_integer(sink, d, narrow_unsigned(length, v.integer), 0, 10, false, false);
        break;
    case 'o':
        put_integer(sink, d, narrow_unsigned(length, v.integer), 0, 8, false, false);
        break;
    case 'x':
    case 'X':
    case 'b':
    case 'B': {
        // C23's b and B, as the host C library has them: binary, "0b" with '#'.
        uint64_t n = narrow_unsigned(length, v.integer);
        int base = d.conversion == 'x' || d.conversion == 'X' ? 16 : 2;
        put_integer(sink, d, n, 0, base, d.conversion == 'X' || d.conversion == 'B',
                    d.hash && n != 0);
        break;
    }
    case 'c':
    case 'C':
        if (length == C_L || d.conversion == 'C') {
            char bytes[ISO_MULTIBYTE_MAX];
            int n = iso_wide_to_multibyte(bytes, static_cast<uint32_t>(v.integer));
            if (n < 0)
                return EILSEQ;
            d.precision = -1;
            put_padded(sink, d, bytes, static_cast<size_t>(n));
        } else {
            char byte = static_cast<char>(v.integer);
            put_padded(sink, d, &byte, 1);
        }
        break;
    case 's':
    case 'S':
        if (length == C_L || d.conversion == 'S')
            return put_wide_string(sink, d, static_cast<const wide_char *>(v.pointer)) ? 0 : EILSEQ;
        put_string(sink, d, static_cast<const char *>(v.pointer));
        break;
    case 'p':
        put_pointer(sink, d, v.pointer);
        break;
    case 'n':
        store_count(length, const_cast<void *>(v.pointer), sink->count);
        break;
    case 'm':
        // The host C library's extension: the text of errno.
        put_string(sink, d, strerror(errno));
        break;
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G':
    case 'a':
    case 'A':
        if (c == CLASS_LONG_DOUBLE)
            iso_format_long_double(sink, d, take_long_double(ap, table, pd.value_position));
        else
            iso_format_double(sink, d, take_double(ap, table, pd.value_position));
        break;
    case '%':
        sink_putc(sink, '%');
        break;
    default:
        put_unknown(sink, d, minus_flag);
        break;
    }
    return 0;
}

}  // namespace

int iso_wide_to_multibyte(char *out, uint32_t wc)
{
    int n = encode_character(wc, out, current_locale_is_utf8());
    return n > 0 ? n : -1;
}

namespace {

// The walk over the format, with the arguments from ap or table.
int run_engine(format_sink *sink, const unsigned char *p, va_list ap, const argument_value *table)
{
    for (;;) {
        // Literal text up to the next directive, in one piece.
        const unsigned char *start = p;
        while (*p != '\0' && *p != '%')
            ++p;
        if (p != start)
            emit(sink, reinterpret_cast<const char *>(start), static_cast<size_t>(p - start));
        if (*p == '\0')
            break;
        ++p;
        parsed_directive pd;
        int error = 0;
        if (!parse_directive(p, pd, error))
            return failed(error);
        p = pd.end;
        error = convert(sink, pd, ap, table);
        if (error != 0)
            return failed(error);
        if (sink->count < 0)
            break;
    }
    if (sink->count < 0)
        return failed(EOVERFLOW);
    return sink->count;
}

// A format that numbers its arguments: they are read into a table first.
[[gnu::noinline]] int run_numbered(format_sink *sink, const unsigned char *p, va_list ap)
{
    argument_value table[POSITIONS_MAX];
    int error = 0;
    if (!read_positional_arguments(p, ap, table, error))
        return failed(error);
    return run_engine(sink, p, ap, table);
}

// Whether the first directive of the format numbers its argument, which
// makes every directive number its arguments.
bool numbers_arguments(const unsigned char *p)
{
    for (; *p != '\0'; ++p) {
        if (*p != '%')
            continue;
        if (p[1] == '%') {
            ++p;
            continue;
        }
        const unsigned char *after = p + 1;
        return read_position(after) != 0;
    }
    return false;
}

}  // namespace

int iso_format_engine(format_sink *sink, const char *format, va_list ap)
{
    const unsigned char *p = reinterpret_cast<const unsigned char *>(format);
    if (numbers_arguments(p))
        return run_numbered(sink, p, ap);
    return run_engine(sink, p, ap, nullptr);
}

}  // namespace libc
