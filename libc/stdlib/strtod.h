// Text to floating point, for bytes (strtof, strtod, strtold) and wide
// characters (wcstof, wcstod, wcstold) alike: the same scan and the same
// correct rounding, errno ERANGE on a range error.  Char is unsigned char
// or wchar_t.
#ifndef LIBC_STDLIB_STRTOD_H
#define LIBC_STDLIB_STRTOD_H

namespace libc {

template <typename Char> float text_to_float(const Char *nptr, Char **endptr);
template <typename Char> double text_to_double(const Char *nptr, Char **endptr);
template <typename Char> long double text_to_long_double(const Char *nptr, Char **endptr);

}  // namespace libc

#endif
