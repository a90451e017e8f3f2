// The format engine: walks a format once and hands every output character
// to sink_putc.  What falls outside its grammar is echoed, not rejected.
#include <errno.h>
#include <limits.h>
#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>

#include "libc/format/format.h"
#include "libc/format/sink.h"
#include "libc/locale/multibyte.h"

namespace libc {

namespace {

constexpr char LOWER_DIGITS[] = "0123456789abcdef";
constexpr char UPPER_DIGITS[] = "0123456789ABCDEF";
constexpr char NULL_TEXT[] = "(null)";

enum length_modifier { LENGTH_NONE, LENGTH_L, LENGTH_LL, LENGTH_Z };

struct conversion_spec {
    int left_justify;
    int zero_pad;
    int width;
    int precision;
    length_modifier length;
};

bool is_digit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

// Width and precision digit runs stop growing at INT_MAX.
int add_digit(int value, unsigned char digit)
{
    int d = digit - '0';
    if (value > (INT_MAX - d) / 10)
        return INT_MAX;
    return value * 10 + d;
}

void put_repeated(format_sink *sink, char c, size_t n)
{
    sink_repeat(sink, c, n);
}

size_t pad_for(int width, size_t length)
{
    size_t w = width > 0 ? static_cast<size_t>(width) : 0;
    return length < w ? w - length : 0;
}

// n bytes padded with spaces to the field width, on the side the '-' flag
// chooses.
void put_padded(format_sink *sink, const conversion_spec &spec, const char *bytes, size_t n)
{
    size_t pad = pad_for(spec.width, n);
    if (!spec.left_justify)
        put_repeated(sink, ' ', pad);
    for (size_t i = 0; i < n; ++i)
        sink_putc(sink, bytes[i]);
    if (spec.left_justify)
        put_repeated(sink, ' ', pad);
}

void put_byte_char(format_sink *sink, const conversion_spec &spec, char c)
{
    put_padded(sink, spec, &c, 1);
}

void put_wide_char(format_sink *sink, const conversion_spec &spec, uint32_t code_point)
{
    char bytes[4];
    int n = wchar_to_utf8(code_point, bytes);
    if (n < 0)
        return;
    put_padded(sink, spec, bytes, static_cast<size_t>(n));
}

void put_string(format_sink *sink, const conversion_spec &spec, const char *s)
{
    if (s == nullptr)
        s = NULL_TEXT;
    // With a precision, no byte beyond it is read: the text need not be
    // terminated there.
    size_t limit = spec.precision < 0 ? SIZE_MAX : static_cast<size_t>(spec.precision);
    size_t n = 0;
    while (n < limit && s[n] != '\0')
        ++n;
    put_padded(sink, spec, s, n);
}

// The precision counts code points, the width counts bytes.
void put_wide_string(format_sink *sink, const conversion_spec &spec, const uint32_t *s)
{
    if (s == nullptr) {
        for (const char *t = NULL_TEXT; *t != '\0'; ++t)
            sink_putc(sink, *t);
        return;
    }
    size_t limit = spec.precision < 0 ? SIZE_MAX : static_cast<size_t>(spec.precision);
    char bytes[4];
    size_t count = 0;
    size_t total = 0;
    while (count < limit && s[count] != 0) {
        int n = wchar_to_utf8(s[count], bytes);
        if (n > 0)
            total += static_cast<size_t>(n);
        ++count;
    }
    size_t pad = pad_for(spec.width, total);
    if (!spec.left_justify)
        put_repeated(sink, ' ', pad);
    for (size_t i = 0; i < count; ++i) {
        int n = wchar_to_utf8(s[i], bytes);
        for (int k = 0; k < n; ++k)
            sink_putc(sink, bytes[k]);
    }
    if (spec.left_justify)
        put_repeated(sink, ' ', pad);
}

void put_pointer(format_sink *sink, const void *p)
{
    sink_putc(sink, '0');
    sink_putc(sink, 'x');
    format_unsigned(sink, reinterpret_cast<uintptr_t>(p), 16, 0, 16, 1, 0, 0);
}

// One directive of C's full grammar: flags, width, precision, length and
// conversion letter.
struct c_directive {
    const unsigned char *end;  // behind the conversion letter
    bool width_from_argument;
    bool precision_from_argument;
    c_length length;
    unsigned char conversion;
};

constexpr char C_CONVERSIONS[] = "diouxXfFeEgGaAcspn%";

bool is_c_conversion(unsigned char c)
{
    for (const char *q = C_CONVERSIONS; *q != '\0'; ++q)
        if (c == static_cast<unsigned char>(*q))
            return true;
    return false;
}

// Reads the directive that starts behind a '%'.  False when C has no such
// directive: a part out of order, a missing or unknown conversion letter.
bool read_c_directive(const unsigned char *p, c_directive *d)
{
    *d = {};
    while (*p == '-' || *p == '+' || *p == ' ' || *p == '#' || *p == '0')
        ++p;
    if (*p == '*') {
        d->width_from_argument = true;
        ++p;
    } else {
        while (is_digit(*p))
            ++p;
    }
    if (*p == '.') {
        ++p;
        if (*p == '*') {
            d->precision_from_argument = true;
            ++p;
        } else {
            while (is_digit(*p))
                ++p;
        }
    }
    d->length = read_c_length(p);
    if (*p == '\0' || !is_c_conversion(*p))
        return false;
    d->conversion = *p;
    d->end = p + 1;
    return true;
}

void take_integer_argument(c_length length, va_list ap)
{
    switch (length) {
    case C_L:
        (void)va_arg(ap, long);
        break;
    case C_LL:
    case C_LONG_DOUBLE:
        (void)va_arg(ap, long long);
        break;
    case C_J:
        (void)va_arg(ap, intmax_t);
        break;
    case C_Z:
        (void)va_arg(ap, size_t);
        break;
    case C_T:
        (void)va_arg(ap, ptrdiff_t);
        break;
    default:  // char and short arrive promoted to int
        (void)va_arg(ap, int);
        break;
    }
}

// Takes the arguments C gives the directive, so that every later one gets
// its own.  precision_taken: the '.*' argument is already taken.
void take_c_arguments(const c_directive &d, bool precision_taken, va_list ap)
{
    if (d.width_from_argument)
        (void)va_arg(ap, int);
    if (d.precision_from_argument && !precision_taken)
        (void)va_arg(ap, int);
    switch (d.conversion) {
    case 'd':
    case 'i':
    case 'o':
    case 'u':
    case 'x':
    case 'X':
        take_integer_argument(d.length, ap);
        break;
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G':
    case 'a':
    case 'A':
        if (d.length == C_LONG_DOUBLE)
            (void)va_arg(ap, long double);
        else
            (void)va_arg(ap, double);
        break;
    case 'c':  // a wint_t or a char promoted to int: one int either way
        (void)va_arg(ap, int);
        break;
    case 's':
    case 'p':
    case 'n':  // nothing is stored through it
        (void)va_arg(ap, void *);
        break;
    default:  // '%'
        break;
    }
}

// A directive the engine does not convert: '%', then its text from
// `stop`, the first byte the subset does not accept.  A directive C knows
// is echoed whole from there and takes its arguments; anything else echoes
// only the byte at `stop`, takes nothing, and the walk goes on behind it.
const unsigned char *echo_unconverted(format_sink *sink, const unsigned char *directive,
                                      const unsigned char *stop, bool precision_taken,
                                      va_list ap)
{
    const unsigned char *end = stop + 1;
    c_directive d;
    if (read_c_directive(directive, &d)) {
        take_c_arguments(d, precision_taken, ap);
        end = d.end;
    }
    sink_putc(sink, '%');
    for (const unsigned char *q = stop; q < end; ++q)
        sink_putc(sink, static_cast<char>(*q));
    return end;
}

}  // namespace

int wchar_to_utf8(uint32_t c, char out[4])
{
    int n = utf8_encode(c, out);
    return n > 0 ? n : -1;
}

void format_unsigned(format_sink *sink, uint64_t magnitude, int base, int negative, int width,
                     int zero_pad, int upper, int left_justify)
{
    const char *digit_set = upper ? UPPER_DIGITS : LOWER_DIGITS;
    uint64_t b = static_cast<uint64_t>(base);
    char digits[22];
    int n = 0;
    do {
        digits[n++] = digit_set[magnitude % b];
        magnitude /= b;
    } while (magnitude != 0 && n < static_cast<int>(sizeof digits));

    int total = n + (negative ? 1 : 0);
    size_t pad = pad_for(width, static_cast<size_t>(total));
    if (pad != 0 && !left_justify && !zero_pad)
        put_repeated(sink, ' ', pad);
    if (negative)
        sink_putc(sink, '-');
    if (pad != 0 && !left_justify && zero_pad)
        put_repeated(sink, '0', pad);
    for (int i = n - 1; i >= 0; --i)
        sink_putc(sink, digits[i]);
    if (pad != 0 && left_justify)
        put_repeated(sink, ' ', pad);
}

// Output longer than INT_MAX characters has no count to return.
static int final_count(const format_sink *sink)
{
    if (sink->count < 0)
        errno = EOVERFLOW;
    return sink->count;
}

int format_engine(format_sink *sink, const char *format, va_list ap)
{
    const unsigned char *p = reinterpret_cast<const unsigned char *>(format);
    for (;;) {
        unsigned char c = *p++;
        if (c == '\0')
            return final_count(sink);
        if (c != '%') {
            sink_putc(sink, static_cast<char>(c));
            continue;
        }

        const unsigned char *directive = p;
        bool precision_taken = false;
        conversion_spec spec = {0, 0, 0, -1, LENGTH_NONE};
        for (;; ++p) {
            if (*p == '-')
                spec.left_justify = 1;
            else if (*p == '0')
                spec.zero_pad = 1;
            else if (*p != ' ' && *p != '#' && *p != '+')
                break;
        }
        while (is_digit(*p))
            spec.width = add_digit(spec.width, *p++);
        if (*p == '.') {
            ++p;
            spec.precision = 0;
            if (*p == '*') {
                ++p;
                int given = va_arg(ap, int);
                spec.precision = given < 0 ? 0 : given;
                precision_taken = true;
            } else {
                while (is_digit(*p))
                    spec.precision = add_digit(spec.precision, *p++);
            }
        }
        if (*p == 'l') {
            ++p;
            spec.length = LENGTH_L;
            if (*p == 'l') {
                ++p;
                spec.length = LENGTH_LL;
            }
        } else if (*p == 'z') {
            ++p;
            spec.length = LENGTH_Z;
        }

        unsigned char conversion = *p;
        if (conversion == '\0')
            return final_count(sink);
        ++p;
        if (spec.left_justify)
            spec.zero_pad = 0;
        bool wide = spec.length != LENGTH_NONE;

        switch (conversion) {
        case 'd':
        case 'i': {
            int64_t v = wide ? va_arg(ap, long) : va_arg(ap, int);
            uint64_t m = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
            format_unsigned(sink, m, 10, v < 0, spec.width, spec.zero_pad, 0, spec.left_justify);
            break;
        }
        case 'u':
        case 'o':
        case 'x':
        case 'X': {
            uint64_t v = wide ? va_arg(ap, unsigned long) : va_arg(ap, unsigned int);
            int base = conversion == 'u' ? 10 : conversion == 'o' ? 8 : 16;
            format_unsigned(sink, v, base, 0, spec.width, spec.zero_pad, conversion == 'X',
                            spec.left_justify);
            break;
        }
        case 'p':
            put_pointer(sink, va_arg(ap, void *));
            break;
        case 'c':
            if (wide)
                put_wide_char(sink, spec, va_arg(ap, uint32_t));
            else
                put_byte_char(sink, spec, static_cast<char>(va_arg(ap, int)));
            break;
        case 's':
            if (wide)
                put_wide_string(sink, spec, va_arg(ap, const uint32_t *));
            else
                put_string(sink, spec, va_arg(ap, const char *));
            break;
        case 'e':
        case 'E':
            format_exponent(sink, spec.precision, spec.width, spec.zero_pad, spec.left_justify,
                            conversion == 'E', va_arg(ap, double));
            break;
        case 'f':
        case 'F':
            format_fixed(sink, spec.precision, spec.width, spec.zero_pad, spec.left_justify,
                         conversion == 'F', va_arg(ap, double));
            break;
        case 'g':
        case 'G':
            format_general(sink, spec.precision, spec.width, spec.zero_pad, spec.left_justify,
                           conversion == 'G', va_arg(ap, double));
            break;
        case '%':
            sink_putc(sink, '%');
            break;
        default:
            p = echo_unconverted(sink, directive, p - 1, precision_taken, ap);
            break;
        }
    }
}

}  // namespace libc
