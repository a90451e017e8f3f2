#ifndef _STRING_H
#define _STRING_H

#include <features.h>
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- memory and string functions ---- */

void *memcpy(void *dst, const void *src, size_t n);
void *memmove(void *dst, const void *src, size_t n);
void *memset(void *s, int c, size_t n);
int memcmp(const void *a, const void *b, size_t n);
void *memchr(const void *s, int c, size_t n);

size_t strlen(const char *s);
char *strcpy(char *dst, const char *src);
char *strncpy(char *dst, const char *src, size_t n);
char *strcat(char *dst, const char *src);
char *strncat(char *dst, const char *src, size_t n);

int strcmp(const char *a, const char *b);
int strncmp(const char *a, const char *b, size_t n);
int strcoll(const char *a, const char *b);
size_t strxfrm(char *dst, const char *src, size_t n);

char *strchr(const char *s, int c);
char *strrchr(const char *s, int c);
char *strstr(const char *haystack, const char *needle);
char *strpbrk(const char *s, const char *set);
size_t strspn(const char *s, const char *set);
size_t strcspn(const char *s, const char *set);

char *strtok(char *s, const char *delim);

/* ---- error texts ---- */
char *strerror(int errnum);

#if __OSLIBC_POSIX >= 199506L
char *strtok_r(char *s, const char *delim, char **saveptr);
#endif
#if __OSLIBC_POSIX >= 200112L
int strerror_r(int errnum, char *buf, size_t buflen);
#endif
#if __OSLIBC_POSIX >= 200809L || __OSLIBC_XOPEN >= 500
void *memccpy(void *dst, const void *src, int c, size_t n);
char *strdup(const char *s);
#endif
#if __OSLIBC_POSIX >= 200809L
#ifndef __DEFINED_locale_t
#define __DEFINED_locale_t
/* The library has only the default locale; a locale_t argument is ignored. */
typedef struct __locale_struct *locale_t;
#endif
size_t strnlen(const char *s, size_t max);
char *stpcpy(char *dst, const char *src);
char *stpncpy(char *dst, const char *src, size_t n);
char *strndup(const char *s, size_t n);
int strcoll_l(const char *a, const char *b, locale_t locale);
size_t strxfrm_l(char *dst, const char *src, size_t n, locale_t locale);
char *strerror_l(int errnum, locale_t locale);
/* ---- signal texts ---- */
char *strsignal(int sig);
#endif
#if __OSLIBC_MISC
size_t strlcpy(char *dst, const char *src, size_t size);
size_t strlcat(char *dst, const char *src, size_t size);
char *strsep(char **stringp, const char *delim);
#endif
#if __OSLIBC_GNU || (defined(__STDC_VERSION__) && __STDC_VERSION__ > 201710L)
void *memset_explicit(void *s, int c, size_t n);
#endif
#if __OSLIBC_GNU
void *memrchr(const void *s, int c, size_t n);
void *memmem(const void *haystack, size_t haystacklen, const void *needle, size_t needlelen);
int strverscmp(const char *a, const char *b);
char *strcasestr(const char *haystack, const char *needle);
#endif

/* ---- checked variants, for _FORTIFY_SOURCE ---- */
void *__memcpy_chk(void *dst, const void *src, size_t n, size_t dstlen);
void *__memmove_chk(void *dst, const void *src, size_t n, size_t dstlen);
void *__memset_chk(void *s, int c, size_t n, size_t slen);
char *__strcpy_chk(char *dst, const char *src, size_t dstlen);
char *__stpcpy_chk(char *dst, const char *src, size_t dstlen);
char *__strncpy_chk(char *dst, const char *src, size_t n, size_t dstlen);
char *__stpncpy_chk(char *dst, const char *src, size_t n, size_t dstlen);
char *__strcat_chk(char *dst, const char *src, size_t dstlen);
char *__strncat_chk(char *dst, const char *src, size_t n, size_t dstlen);

#if __OSLIBC_FORTIFY
__OSLIBC_FORTIFY_FN void *memcpy(void *dst, const void *src, size_t n)
{
    return __builtin___memcpy_chk(dst, src, n, __oslibc_bos0(dst));
}
__OSLIBC_FORTIFY_FN void *memmove(void *dst, const void *src, size_t n)
{
    return __builtin___memmove_chk(dst, src, n, __oslibc_bos0(dst));
}
__OSLIBC_FORTIFY_FN void *memset(void *s, int c, size_t n)
{
    return __builtin___memset_chk(s, c, n, __oslibc_bos0(s));
}
__OSLIBC_FORTIFY_FN char *strcpy(char *dst, const char *src)
{
    return __builtin___strcpy_chk(dst, src, __oslibc_bos(dst));
}
__OSLIBC_FORTIFY_FN char *strncpy(char *dst, const char *src, size_t n)
{
    return __builtin___strncpy_chk(dst, src, n, __oslibc_bos(dst));
}
#if __OSLIBC_POSIX >= 200809L
__OSLIBC_FORTIFY_FN char *stpcpy(char *dst, const char *src)
{
    return __builtin___stpcpy_chk(dst, src, __oslibc_bos(dst));
}
__OSLIBC_FORTIFY_FN char *stpncpy(char *dst, const char *src, size_t n)
{
    return __builtin___stpncpy_chk(dst, src, n, __oslibc_bos(dst));
}
#endif
__OSLIBC_FORTIFY_FN char *strcat(char *dst, const char *src)
{
    return __builtin___strcat_chk(dst, src, __oslibc_bos(dst));
}
__OSLIBC_FORTIFY_FN char *strncat(char *dst, const char *src, size_t n)
{
    return __builtin___strncat_chk(dst, src, n, __oslibc_bos(dst));
}
#endif

#ifdef __cplusplus
}
#endif

#endif
