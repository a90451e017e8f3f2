// Text to integer, for bytes (strtol, strtoul) and wide characters
// (wcstol, wcstoul) alike: one scan, values wrapping modulo 2^64.  Char is
// unsigned char or wchar_t.
#ifndef LIBC_STDLIB_CONVERT_H
#define LIBC_STDLIB_CONVERT_H

namespace libc {

template <typename Char> unsigned long text_to_unsigned(const Char *nptr, Char **endptr, int base);

}  // namespace libc

#endif
