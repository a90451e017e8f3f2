// The formatted-output engine of the ISO layer: C17's whole printf
// grammar over a format_sink.  Internal to the library; the wide-character
// formatting functions use it too.
//
// How a wide form uses it: convert the wide format to multibyte text (the
// engine's directives are ASCII, so any locale's encoding keeps them), run
// iso_format_engine into a buffer sink (or a sink of its own kind), and
// convert the bytes back; %lc and %ls already arrive as multibyte text
// through iso_wide_to_multibyte.
#ifndef LIBC_FORMAT_ISO_ENGINE_H
#define LIBC_FORMAT_ISO_ENGINE_H

#include <stdarg.h>
#include <stdint.h>

#include "libc/format/sink.h"

namespace libc {

// Walks the format once, takes the arguments from ap in order and returns
// the number of characters produced, or -1 with errno EOVERFLOW (more than
// INT_MAX characters, or a width or precision beyond INT_MAX) or EILSEQ
// (a wide character with no multibyte form) or EINVAL (a directive cut off
// by the end of the format, or an argument position beyond 64).  ap is
// advanced; a caller that formats the same arguments twice copies it
// first.  What is produced before an error stays in the sink.  Besides C's
// grammar it takes POSIX's numbered arguments ("%2$s", "*3$") and ' flag,
// C23's %b and %B, and, as the host C library does, %C and %S (%lc and
// %ls), %m (strerror(errno)), Z and q (z and ll) and the I flag.
int iso_format_engine(format_sink *sink, const char *format, va_list ap);

// The multibyte form of one wide character in the current locale, as
// wcrtomb gives it from the initial shift state: writes at most
// ISO_MULTIBYTE_MAX bytes at out and returns how many, or -1 when the
// character has none (in C a byte for U+0000 to U+00FF, in C.UTF-8 its
// UTF-8 bytes; see libc/locale/multibyte.h).
constexpr int ISO_MULTIBYTE_MAX = 16;
int iso_wide_to_multibyte(char *out, uint32_t wc);

// The floating-point conversions (a A e E f F g G): one value already
// taken from the argument list, laid out as the directive says.
struct iso_directive {
    bool minus, plus, space, hash, zero;
    bool grouping;       // '\'': no effect, the locales have no thousands separator
    bool locale_digits;  // 'I', the host C library's: no effect
    bool width_given;    // digits or '*' (for writing back an unknown directive)
    int width;      // 0 or more
    int precision;  // -1 when absent
    char conversion;
};
void iso_format_double(format_sink *sink, const iso_directive &d, double x);
void iso_format_long_double(format_sink *sink, const iso_directive &d, long double x);

// The rounding direction of MXCSR (the current rounding mode):
// 0 to nearest, 1 downward, 2 upward, 3 toward zero.
int iso_rounding_mode();

}  // namespace libc

#endif
