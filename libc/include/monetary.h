/* Formatting monetary amounts in the C locale. */
#ifndef _MONETARY_H
#define _MONETARY_H

#include <features.h>
#include <locale.h>
#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

ssize_t strfmon(char *s, size_t max, const char *format, ...);
#if __OSLIBC_POSIX >= 200809L
ssize_t strfmon_l(char *s, size_t max, locale_t locale, const char *format, ...);
#endif

#ifdef __cplusplus
}
#endif

#endif
