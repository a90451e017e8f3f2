// C's text-to-integer rules (the iso layer's strtol and strtoul), for
// bytes and wide characters alike.  Char is unsigned char or wchar_t.
#ifndef LIBC_STDLIB_ISO_CONVERT_H
#define LIBC_STDLIB_ISO_CONVERT_H

namespace libc {

template <typename Char> long c_text_to_long(const Char *nptr, Char **endptr, int base);
template <typename Char> unsigned long c_text_to_unsigned(const Char *nptr, Char **endptr, int base);

}  // namespace libc

#endif
