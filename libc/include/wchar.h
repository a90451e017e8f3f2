#ifndef _WCHAR_H
#define _WCHAR_H

#include <features.h>
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- wide characters and multibyte text ----
 * wchar_t holds a Unicode code point in the C.UTF-8 locale; in the C
 * locale each byte is a character and bytes 0x80 to 0xFF stand for
 * U+0080 to U+00FF.  Multibyte text is UTF-8 in C.UTF-8 (RFC 3629: EILSEQ
 * for overlong forms, surrogates and values above U+10FFFF). */

#ifndef __DEFINED_wint_t
#define __DEFINED_wint_t
typedef __WINT_TYPE__ wint_t;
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

#ifndef __DEFINED_locale_t
#define __DEFINED_locale_t
/* A locale object: which categories are C.UTF-8. */
typedef struct __locale_struct *locale_t;
#endif

#define WCHAR_MAX __WCHAR_MAX__
#define WCHAR_MIN (-WCHAR_MAX - 1)
#ifndef WEOF
#define WEOF ((wint_t)-1)
#endif

struct tm;

#ifndef __DEFINED_FILE
#define __DEFINED_FILE
typedef struct FILE FILE;
#endif

/* ---- conversions between multibyte and wide text ---- */
wint_t btowc(int c);
int wctob(wint_t c);
int mbsinit(const mbstate_t *ps);
size_t mbrlen(const char *s, size_t n, mbstate_t *ps);
size_t mbrtowc(wchar_t *pwc, const char *s, size_t n, mbstate_t *ps);
size_t wcrtomb(char *s, wchar_t wc, mbstate_t *ps);
size_t mbsrtowcs(wchar_t *dst, const char **src, size_t len, mbstate_t *ps);
size_t wcsrtombs(char *dst, const wchar_t **src, size_t len, mbstate_t *ps);
#if __OSLIBC_POSIX >= 200809L
size_t mbsnrtowcs(wchar_t *dst, const char **src, size_t nms, size_t len, mbstate_t *ps);
size_t wcsnrtombs(char *dst, const wchar_t **src, size_t nwc, size_t len, mbstate_t *ps);
#endif

/* ---- numbers: the rules of strtol and strtod ---- */
long wcstol(const wchar_t *nptr, wchar_t **endptr, int base);
long long wcstoll(const wchar_t *nptr, wchar_t **endptr, int base);
unsigned long wcstoul(const wchar_t *nptr, wchar_t **endptr, int base);
unsigned long long wcstoull(const wchar_t *nptr, wchar_t **endptr, int base);
float wcstof(const wchar_t *nptr, wchar_t **endptr);
double wcstod(const wchar_t *nptr, wchar_t **endptr);
long double wcstold(const wchar_t *nptr, wchar_t **endptr);

/* ---- wide strings ---- */
wchar_t *wcscpy(wchar_t *dst, const wchar_t *src);
wchar_t *wcsncpy(wchar_t *dst, const wchar_t *src, size_t n);
wchar_t *wcscat(wchar_t *dst, const wchar_t *src);
wchar_t *wcsncat(wchar_t *dst, const wchar_t *src, size_t n);
int wcscmp(const wchar_t *a, const wchar_t *b);
int wcsncmp(const wchar_t *a, const wchar_t *b, size_t n);
/* Collation is code point order in both locales. */
int wcscoll(const wchar_t *a, const wchar_t *b);
size_t wcsxfrm(wchar_t *dst, const wchar_t *src, size_t n);
wchar_t *wcschr(const wchar_t *s, wchar_t c);
wchar_t *wcsrchr(const wchar_t *s, wchar_t c);
size_t wcsspn(const wchar_t *s, const wchar_t *accept);
size_t wcscspn(const wchar_t *s, const wchar_t *reject);
wchar_t *wcspbrk(const wchar_t *s, const wchar_t *accept);
wchar_t *wcsstr(const wchar_t *haystack, const wchar_t *needle);
wchar_t *wcstok(wchar_t *s, const wchar_t *delimiters, wchar_t **saveptr);
size_t wcslen(const wchar_t *s);
wchar_t *wmemchr(const wchar_t *s, wchar_t c, size_t n);
int wmemcmp(const wchar_t *a, const wchar_t *b, size_t n);
wchar_t *wmemcpy(wchar_t *dst, const wchar_t *src, size_t n);
wchar_t *wmemmove(wchar_t *dst, const wchar_t *src, size_t n);
wchar_t *wmemset(wchar_t *s, wchar_t c, size_t n);
#if __OSLIBC_POSIX >= 200809L
wchar_t *wcpcpy(wchar_t *dst, const wchar_t *src);
wchar_t *wcpncpy(wchar_t *dst, const wchar_t *src, size_t n);
size_t wcsnlen(const wchar_t *s, size_t max);
/* A copy from the arena, which is never given back. */
wchar_t *wcsdup(const wchar_t *s);
/* Case folded by towlower, in the current locale or the one given. */
int wcscasecmp(const wchar_t *a, const wchar_t *b);
int wcsncasecmp(const wchar_t *a, const wchar_t *b, size_t n);
int wcscasecmp_l(const wchar_t *a, const wchar_t *b, locale_t locale);
int wcsncasecmp_l(const wchar_t *a, const wchar_t *b, size_t n, locale_t locale);
int wcscoll_l(const wchar_t *a, const wchar_t *b, locale_t locale);
size_t wcsxfrm_l(wchar_t *dst, const wchar_t *src, size_t n, locale_t locale);
#endif

/* ---- wide stream input and output ----
 * The wide functions read and write the stream's multibyte text in the
 * current locale.  A stream takes its orientation from fwide or the
 * first wide function; a wide function on a stream fwide made
 * byte-oriented fails (WEOF or -1, EINVAL).  The byte functions do not
 * orient a stream.  One wide character can be pushed back. */
wint_t fgetwc(FILE *stream);
wint_t getwc(FILE *stream);
wint_t getwchar(void);
wint_t fputwc(wchar_t c, FILE *stream);
wint_t putwc(wchar_t c, FILE *stream);
wint_t putwchar(wchar_t c);
wchar_t *fgetws(wchar_t *s, int n, FILE *stream);
int fputws(const wchar_t *s, FILE *stream);
wint_t ungetwc(wint_t c, FILE *stream);
int fwide(FILE *stream, int mode);
#if __OSLIBC_POSIX >= 200809L
/* A wide-oriented stream writing wide characters into a buffer that grows
 * from the arena; each fflush and fclose stores the buffer in *bufp and
 * in *sizep the wide characters before the position (at most the data's
 * length), a null wide character ending the data.  Its positions
 * (fseek, ftell) count wide characters. */
FILE *open_wmemstream(wchar_t **bufp, size_t *sizep);
#endif

/* ---- wide formatted output: the printf engine of the program's rules
 * (the library's own, or C's under --oslibc-iso) over the format as
 * multibyte text; the output read back as wide characters.  The widths
 * of %s, %ls, %c and %lc, and their precisions, count wide characters
 * ---- */
int fwprintf(FILE *stream, const wchar_t *format, ...);
int wprintf(const wchar_t *format, ...);
int swprintf(wchar_t *s, size_t n, const wchar_t *format, ...);
int vfwprintf(FILE *stream, const wchar_t *format, __builtin_va_list ap);
int vwprintf(const wchar_t *format, __builtin_va_list ap);
int vswprintf(wchar_t *s, size_t n, const wchar_t *format, __builtin_va_list ap);

/* ---- wide formatted input: the scanf engine over the format and a
 * string's text as multibyte text, or over a stream's bytes; %n counts
 * characters ---- */
int fwscanf(FILE *stream, const wchar_t *format, ...);
int wscanf(const wchar_t *format, ...);
int swscanf(const wchar_t *s, const wchar_t *format, ...);
int vfwscanf(FILE *stream, const wchar_t *format, __builtin_va_list ap);
int vwscanf(const wchar_t *format, __builtin_va_list ap);
int vswscanf(const wchar_t *s, const wchar_t *format, __builtin_va_list ap);

/* ---- time ---- */
size_t wcsftime(wchar_t *s, size_t maxsize, const wchar_t *format, const struct tm *tm);

/* ---- column widths: Unicode's East Asian widths, 0 for combining marks ---- */
#if __OSLIBC_XOPEN
int wcwidth(wchar_t c);
int wcswidth(const wchar_t *s, size_t n);
#endif

#ifdef __cplusplus
}
#endif

#endif
