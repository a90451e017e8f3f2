// Floating-point conversions.  Every digit comes from one unsigned 64-bit
// integer, obtained by scaling the value with powers of ten in double
// arithmetic, adding one half and truncating; the order of the double
// operations below fixes every digit printed.
#include <stdint.h>

#include "libc/format/exact.h"
#include "libc/format/format.h"
#include "libc/format/sink.h"
#include "libc/string/decimal.h"

namespace libc {

namespace {

constexpr double TWO_POW_64 = 18446744073709551616.0;

// The most fraction digits 'f' computes (F and 10^P fit in 64 bits), the
// most mantissa digits after the point 'e' computes (D and 10^(P+1) fit),
// and the most significant digits 'g' works with.  A larger precision in
// 'f' or 'e' gets '0' characters for the digits beyond these.
constexpr int FIXED_DIGITS_MAX = 19;
constexpr int EXPONENT_DIGITS_MAX = 18;
constexpr int GENERAL_PRECISION_MAX = 16;

bool sign_bit(double x)
{
    return (__builtin_bit_cast(uint64_t, x) >> 63) != 0;
}

bool all_exponent_bits(double x)
{
    return ((__builtin_bit_cast(uint64_t, x) >> 52) & 0x7ff) == 0x7ff;
}

bool is_nan(double x)
{
    return all_exponent_bits(x) && (__builtin_bit_cast(uint64_t, x) & 0xfffffffffffffULL) != 0;
}

double magnitude(double x)
{
    return __builtin_bit_cast(double, __builtin_bit_cast(uint64_t, x) & ~(1ULL << 63));
}

// 10^k by repeated multiplication; exact for k up to 22.
double power_of_ten(int k)
{
    double p = 1.0;
    for (int i = 0; i < k; ++i)
        p = p * 10.0;
    return p;
}

uint64_t integer_power_of_ten(int k)
{
    uint64_t t = 1;
    for (int i = 0; i < k; ++i)
        t = t * 10;
    return t;
}

const char *special_text(double x, int upper)
{
    if (is_nan(x))
        return upper ? "NAN" : "nan";
    return upper ? "INF" : "inf";
}

void put_text(format_sink *sink, const char *s)
{
    for (; *s != '\0'; ++s)
        sink_putc(sink, *s);
}

void put_repeated(format_sink *sink, char c, long long n)
{
    if (n > 0)
        sink_repeat(sink, c, static_cast<size_t>(n));
}

// Appends the decimal digits of v, at least min_digits of them.
int put_decimal(char *out, uint64_t v, int min_digits)
{
    char digits[DECIMAL_DIGITS_MAX];
    int n = write_decimal(digits, v);
    int zeros = min_digits > n ? min_digits - n : 0;
    for (int i = 0; i < zeros; ++i)
        out[i] = '0';
    for (int i = 0; i < n; ++i)
        out[zeros + i] = digits[i];
    return zeros + n;
}

// A converted number without its sign: head, then `zeros` '0' characters
// standing for digits beyond those computed, then tail (the exponent part).
struct number_body {
    char head[48];
    int head_len;
    long long zeros;
    char tail[8];
    int tail_len;
};

void put_body(format_sink *sink, const number_body &body)
{
    for (int i = 0; i < body.head_len; ++i)
        sink_putc(sink, body.head[i]);
    put_repeated(sink, '0', body.zeros);
    for (int i = 0; i < body.tail_len; ++i)
        sink_putc(sink, body.tail[i]);
}

// The layout shared by 'f' and 'e'.
void put_laid_out(format_sink *sink, bool negative, const number_body &body, int width,
                  int zero_pad, int left_justify)
{
    long long length = body.head_len + body.zeros + body.tail_len + (negative ? 1 : 0);
    long long pad = width > length ? width - length : 0;
    if (pad == 0) {
        if (negative)
            sink_putc(sink, '-');
        put_body(sink, body);
    } else if (left_justify) {
        if (negative)
            sink_putc(sink, '-');
        put_body(sink, body);
        put_repeated(sink, ' ', pad);
    } else if (zero_pad) {
        if (negative)
            sink_putc(sink, '-');
        put_repeated(sink, '0', pad);
        put_body(sink, body);
    } else {
        put_repeated(sink, ' ', pad);
        if (negative)
            sink_putc(sink, '-');
        put_body(sink, body);
    }
}

// A magnitude of 2^64 or more is an integer: its exact digits, then the
// point and `precision` zeros, in the shared layout.  Kept out of line, so
// the expansion's 7 KiB are on the stack only for these values.
[[gnu::noinline]] void put_large_fixed(format_sink *sink, bool negative, double m, int precision, int width,
                     int zero_pad, int left_justify)
{
    uint64_t bits = __builtin_bit_cast(uint64_t, m);
    int exponent = static_cast<int>(bits >> 52) - 1075;
    uint64_t mantissa = (bits & ((1ULL << 52) - 1)) | (1ULL << 52);
    exact_decimal digits;
    exact_set(digits, mantissa, exponent);
    int count = exact_digit_count(digits);
    long long length = count + (precision > 0 ? 1LL + precision : 0) + (negative ? 1 : 0);
    long long pad = width > length ? width - length : 0;
    if (pad != 0 && !left_justify && !zero_pad)
        put_repeated(sink, ' ', pad);
    if (negative)
        sink_putc(sink, '-');
    if (pad != 0 && !left_justify && zero_pad)
        put_repeated(sink, '0', pad);
    exact_put_digits(sink, digits, count, 0);
    if (precision > 0) {
        sink_putc(sink, '.');
        put_repeated(sink, '0', precision);
    }
    if (pad != 0 && left_justify)
        put_repeated(sink, ' ', pad);
}

// The decimal exponent of a finite, non-zero magnitude, and the magnitude
// scaled into [1, 10), one rounded division or multiplication per decade.
int decimal_exponent(double &m)
{
    int e = 0;
    if (m >= 10.0) {
        while (m >= 10.0) {
            m = m / 10.0;
            ++e;
        }
    } else {
        while (m < 1.0) {
            m = m * 10.0;
            --e;
        }
    }
    return e;
}

}  // namespace

void format_fixed(format_sink *sink, int precision, int width, int zero_pad, int left_justify,
                  int upper, double x)
{
    int p = precision >= 0 ? precision : 6;
    bool negative = sign_bit(x);

    if (all_exponent_bits(x)) {
        long long length = 3 + (negative ? 1 : 0);
        long long pad = width > length ? width - length : 0;
        if (!left_justify)
            put_repeated(sink, ' ', pad);
        if (negative)
            sink_putc(sink, '-');
        put_text(sink, special_text(x, upper));
        if (left_justify)
            put_repeated(sink, ' ', pad);
        return;
    }

    double m = magnitude(x);
    if (m >= TWO_POW_64) {
        put_large_fixed(sink, negative, m, p, width, zero_pad, left_justify);
        return;
    }

    int digits = p < FIXED_DIGITS_MAX ? p : FIXED_DIGITS_MAX;
    uint64_t integer = static_cast<uint64_t>(m);
    double fraction = m - static_cast<double>(integer);
    uint64_t scaled = 0;
    if (digits == 0) {
        if (static_cast<uint64_t>(fraction + 0.5) == 1)
            integer += 1;
    } else {
        double r = fraction * power_of_ten(digits);
        r = r + 0.5;
        scaled = static_cast<uint64_t>(r);
        uint64_t limit = integer_power_of_ten(digits);
        if (scaled >= limit) {
            scaled -= limit;
            integer += 1;
        }
    }

    number_body body;
    body.head_len = put_decimal(body.head, integer, 1);
    if (p > 0) {
        body.head[body.head_len++] = '.';
        body.head_len += put_decimal(body.head + body.head_len, scaled, digits);
    }
    body.zeros = static_cast<long long>(p) - digits;
    body.tail_len = 0;
    put_laid_out(sink, negative, body, width, zero_pad, left_justify);
}

void format_exponent(format_sink *sink, int precision, int width, int zero_pad,
                     int left_justify, int upper, double x)
{
    int p = precision >= 0 ? precision : 6;
    bool negative = sign_bit(x);

    if (all_exponent_bits(x)) {
        if (negative)
            sink_putc(sink, '-');
        put_text(sink, special_text(x, upper));
        return;
    }

    double m = magnitude(x);
    int e = m != 0.0 ? decimal_exponent(m) : 0;

    int digits = p < EXPONENT_DIGITS_MAX ? p : EXPONENT_DIGITS_MAX;
    uint64_t mantissa;
    uint64_t limit;
    if (digits == 0) {
        mantissa = static_cast<uint64_t>(m + 0.5);
        limit = 10;
    } else {
        double r = m * power_of_ten(digits);
        r = r + 0.5;
        mantissa = static_cast<uint64_t>(r);
        limit = integer_power_of_ten(digits + 1);
    }
    if (mantissa >= limit) {
        e += 1;
        mantissa /= 10;
    }

    number_body body;
    char all_digits[20];
    int n = put_decimal(all_digits, mantissa, digits + 1);
    body.head_len = 0;
    body.head[body.head_len++] = all_digits[0];
    if (p > 0) {
        body.head[body.head_len++] = '.';
        for (int i = 1; i < n; ++i)
            body.head[body.head_len++] = all_digits[i];
    }
    body.zeros = static_cast<long long>(p) - digits;

    body.tail_len = 0;
    body.tail[body.tail_len++] = upper ? 'E' : 'e';
    body.tail[body.tail_len++] = e < 0 ? '-' : '+';
    uint64_t exponent = e < 0 ? static_cast<uint64_t>(-static_cast<long long>(e))
                              : static_cast<uint64_t>(e);
    body.tail_len += put_decimal(body.tail + body.tail_len, exponent, 2);
    put_laid_out(sink, negative, body, width, zero_pad, left_justify);
}

void format_general(format_sink *sink, int precision, int width, int zero_pad,
                    int left_justify, int upper, double x)
{
    int p = precision < 0 ? 6 : precision == 0 ? 1 : precision;
    if (p > GENERAL_PRECISION_MAX)
        p = GENERAL_PRECISION_MAX;

    char scratch_text[64];
    format_sink scratch = {};
    scratch.kind = SINK_BUFFER;
    scratch.buf = scratch_text;
    scratch.size = sizeof scratch_text;

    double m = magnitude(x);
    if (all_exponent_bits(x)) {
        format_fixed(&scratch, p, 0, 0, 0, upper, x);
    } else if (m == 0.0) {
        format_fixed(&scratch, p - 1, 0, 0, 0, upper, x);
    } else {
        double scaled = m;
        int exponent = decimal_exponent(scaled);
        if (exponent < -4 || exponent >= p)
            format_exponent(&scratch, p - 1, 0, 0, 0, upper, x);
        else
            format_fixed(&scratch, p - 1 - exponent, 0, 0, 0, upper, x);
    }

    int n = scratch.len < sizeof scratch_text - 1 ? static_cast<int>(scratch.len)
                                                  : static_cast<int>(sizeof scratch_text - 1);

    // Trailing zeros of the fraction go, and the point with them when no
    // fraction digit is left; the exponent part moves up behind the rest.
    int point = -1;
    int mantissa_end = n;
    for (int i = 0; i < n; ++i) {
        if (scratch_text[i] == 'e' || scratch_text[i] == 'E') {
            mantissa_end = i;
            break;
        }
        if (scratch_text[i] == '.')
            point = i;
    }
    if (point >= 0) {
        int kept = mantissa_end;
        while (kept > point + 1 && scratch_text[kept - 1] == '0')
            --kept;
        if (kept == point + 1)
            kept = point;
        for (int i = mantissa_end; i < n; ++i)
            scratch_text[kept + i - mantissa_end] = scratch_text[i];
        n = kept + (n - mantissa_end);
    }

    long long pad = width > n ? static_cast<long long>(width) - n : 0;
    int start = 0;
    if (pad != 0 && left_justify) {
        for (int i = 0; i < n; ++i)
            sink_putc(sink, scratch_text[i]);
        put_repeated(sink, ' ', pad);
        return;
    }
    if (pad != 0 && zero_pad) {
        if (n > 0 && scratch_text[0] == '-') {
            sink_putc(sink, '-');
            start = 1;
        }
        put_repeated(sink, '0', pad);
    } else {
        put_repeated(sink, ' ', pad);
    }
    for (int i = start; i < n; ++i)
        sink_putc(sink, scratch_text[i]);
}

}  // namespace libc
