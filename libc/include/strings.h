#ifndef _STRINGS_H
#define _STRINGS_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- case-insensitive comparisons and bit functions ---- */

#ifndef __DEFINED_locale_t
#define __DEFINED_locale_t
/* The library has only the default locale; a locale_t argument is ignored. */
typedef struct __locale_struct *locale_t;
#endif

int strcasecmp(const char *a, const char *b);
int strncasecmp(const char *a, const char *b, size_t n);
int strcasecmp_l(const char *a, const char *b, locale_t locale);
int strncasecmp_l(const char *a, const char *b, size_t n, locale_t locale);

char *index(const char *s, int c);
char *rindex(const char *s, int c);

void bcopy(const void *src, void *dst, size_t n);
void bzero(void *s, size_t n);
int bcmp(const void *a, const void *b, size_t n);

int ffs(int i);
int ffsl(long i);
int ffsll(long long i);

#ifdef __cplusplus
}
#endif

#endif
