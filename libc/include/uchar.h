#ifndef _UCHAR_H
#define _UCHAR_H

#include <features.h>
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- UTF-16, UTF-32 and UTF-8 code units and multibyte text ----
 * char16_t text is UTF-16 and char32_t text UTF-32 in both locales (in C
 * each byte b is U+00b); multibyte text is the current locale's. */

/* C++11 has both types as keywords; C, and C++ before 2011, have them
 * only as these names of the unsigned types they are. */
#if !defined(__cplusplus) || __cplusplus < 201103L
typedef __CHAR16_TYPE__ char16_t;
typedef __CHAR32_TYPE__ char32_t;
#endif

#ifndef __DEFINED_mbstate_t
#define __DEFINED_mbstate_t
/* The conversion state: the bytes of a character not yet complete, or a
 * UTF-16 half still to come.  All zero is the initial state. */
typedef struct {
    unsigned int __count;
    unsigned int __value;
} mbstate_t;
#endif

size_t mbrtoc16(char16_t *pc16, const char *s, size_t n, mbstate_t *ps);
size_t c16rtomb(char *s, char16_t c16, mbstate_t *ps);
size_t mbrtoc32(char32_t *pc32, const char *s, size_t n, mbstate_t *ps);
size_t c32rtomb(char *s, char32_t c32, mbstate_t *ps);

#if (defined(__STDC_VERSION__) && __STDC_VERSION__ > 201710L) || defined(__cpp_char8_t)
#ifndef __cplusplus
typedef unsigned char char8_t;
#endif
size_t mbrtoc8(char8_t *pc8, const char *s, size_t n, mbstate_t *ps);
size_t c8rtomb(char *s, char8_t c8, mbstate_t *ps);
#endif

#ifdef __cplusplus
}
#endif

#endif
