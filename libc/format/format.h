// The format engine and the conversions it hands characters to.
#ifndef LIBC_FORMAT_FORMAT_H
#define LIBC_FORMAT_FORMAT_H

#include <stdarg.h>
#include <stdint.h>

#include "libc/format/sink.h"

namespace libc {

// C's length letters (and q, the BSD ll).  The default engine converts
// only l, ll and z and reads the others to know what argument a directive
// it echoes takes; the ISO engine converts them all.
enum c_length { C_NONE, C_HH, C_H, C_L, C_LL, C_J, C_Z, C_T, C_LONG_DOUBLE };

// Reads the length letters at p, if any, and moves p behind them.
inline c_length read_c_length(const unsigned char *&p)
{
    switch (*p) {
    case 'h':
        ++p;
        if (*p != 'h')
            return C_H;
        ++p;
        return C_HH;
    case 'l':
        ++p;
        if (*p != 'l')
            return C_L;
        ++p;
        return C_LL;
    case 'q':
        ++p;
        return C_LL;
    case 'j':
        ++p;
        return C_J;
    case 'z':
        ++p;
        return C_Z;
    case 't':
        ++p;
        return C_T;
    case 'L':
        ++p;
        return C_LONG_DOUBLE;
    default:
        return C_NONE;
    }
}

// Walks the format once, takes the arguments from ap in order and returns
// the sink's final count.  ap is advanced.
int format_engine(format_sink *sink, const char *format, va_list ap);

// vasprintf's work for an engine: measures the output with engine on a
// copy of ap, allocates once at the exact size and writes it with the
// program's vsnprintf.
int format_allocated(int (*engine)(format_sink *, const char *, va_list), char **strp,
                     const char *format, va_list ap);

// dprintf's output on fd, made for stream: a failed write sets the
// stream's error indicator.  perror's path to an unbuffered stderr.
int format_to_descriptor(FILE *stream, int fd, const char *format, ...)
    __attribute__((format(printf, 3, 4)));
int vformat_to_descriptor(FILE *stream, int fd, const char *format, va_list ap);

// The integer layout: digits of magnitude in base 8, 10 or 16, a '-' when
// negative, padded to width with spaces or zeros.
void format_unsigned(format_sink *sink, uint64_t magnitude, int base, int negative, int width,
                     int zero_pad, int upper, int left_justify);

// The UTF-8 bytes of one code point: the length, 1 to 4, or -1 with nothing
// written for surrogates and values above 0x10FFFF.
int wchar_to_utf8(uint32_t code_point, char out[4]);

// The 'f'/'F', 'e'/'E' and 'g'/'G' conversions.  precision is -1 when the
// format gave none; zero_pad is already clear when left_justify is set.
void format_fixed(format_sink *sink, int precision, int width, int zero_pad, int left_justify,
                  int upper, double x);
void format_exponent(format_sink *sink, int precision, int width, int zero_pad,
                     int left_justify, int upper, double x);
void format_general(format_sink *sink, int precision, int width, int zero_pad,
                    int left_justify, int upper, double x);

}  // namespace libc

#endif
