// The format engine and the conversions it hands characters to.
#ifndef LIBC_FORMAT_FORMAT_H
#define LIBC_FORMAT_FORMAT_H

#include <stdarg.h>
#include <stdint.h>

#include "libc/format/sink.h"

namespace libc {

// Walks the format once, takes the arguments from ap in order and returns
// the sink's final count.  ap is advanced.
int format_engine(format_sink *sink, const char *format, va_list ap);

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
