// The wide printf forms over a byte engine: the wide format as multibyte
// text in the current locale, the engine's output read back as wide
// characters.  The default forms pass format_engine, the iso layer's
// iso_format_engine.
#ifndef LIBC_WCHAR_WIDE_FORMAT_H
#define LIBC_WCHAR_WIDE_FORMAT_H

#include <stdarg.h>
#include <stddef.h>
#include <stdio.h>
#include <wchar.h>

#include "libc/format/sink.h"

namespace libc {

// The format as multibyte text: in local (LOCAL_FORMAT_BYTES) when it
// fits, else in a block from the arena, never given back.  Null, with
// errno EILSEQ, when a character of it has no multibyte form, or ENOMEM.
constexpr size_t LOCAL_FORMAT_BYTES = 1024;
char *narrow_format(const wchar_t *format, char *local);

using byte_engine = int (*)(format_sink *sink, const char *format, va_list ap);

// How %s, %ls, %c and %lc are laid out; each other directive goes to the
// engine on its own.  engine: the library's own engine lays them out, but
// their width and a %s precision count the wide characters of its output.
// c_rules: C's rules for the wide forms, the width and precision counting
// wide characters, and %n storing the wide characters written so far.
enum class wide_layout { engine, c_rules };

// vfwprintf: the engine's bytes go to the stream as they are (they are
// already its multibyte text); the wide characters they make, or -1.
int wide_format_to_stream(byte_engine engine, wide_layout layout, FILE *stream, const wchar_t *format,
                          va_list ap);

// vswprintf: at most n wide characters, the null included; -1 when the
// output needs n or more.
int wide_format_to_buffer(byte_engine engine, wide_layout layout, wchar_t *s, size_t n,
                          const wchar_t *format, va_list ap);

}  // namespace libc

#endif
