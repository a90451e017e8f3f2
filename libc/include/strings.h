#ifndef _STRINGS_H
#define _STRINGS_H

#include <features.h>
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- case-insensitive comparisons and bit functions ---- */


int strcasecmp(const char *a, const char *b);
int strncasecmp(const char *a, const char *b, size_t n);
#if __OSLIBC_POSIX >= 200809L
#ifndef __DEFINED_locale_t
#define __DEFINED_locale_t
/* The library has only the default locale; a locale_t argument is ignored. */
typedef struct __locale_struct *locale_t;
#endif
int strcasecmp_l(const char *a, const char *b, locale_t locale);
int strncasecmp_l(const char *a, const char *b, size_t n, locale_t locale);
#endif

/* The old names POSIX.1-2008 dropped: there only with the BSD names or
 * before that revision. */
#if __OSLIBC_MISC || __OSLIBC_POSIX < 200809L
char *index(const char *s, int c);
char *rindex(const char *s, int c);

void bcopy(const void *src, void *dst, size_t n);
void bzero(void *s, size_t n);
int bcmp(const void *a, const void *b, size_t n);
#endif

int ffs(int i);
#if __OSLIBC_MISC
int ffsl(long i);
int ffsll(long long i);
#endif

#ifdef __cplusplus
}
#endif

#endif
