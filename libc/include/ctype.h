#ifndef _CTYPE_H
#define _CTYPE_H

#include <features.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- character classes of the C locale ----
 * Only ASCII is classified: EOF and the bytes 128 to 255 are in no class,
 * and tolower and toupper change 'A'-'Z' and 'a'-'z' only. */


int isalnum(int c);
int isalpha(int c);
int isblank(int c);
int iscntrl(int c);
int isdigit(int c);
int isgraph(int c);
int islower(int c);
int isprint(int c);
int ispunct(int c);
int isspace(int c);
int isupper(int c);
int isxdigit(int c);
int tolower(int c);
int toupper(int c);

#if __OSLIBC_XOPEN >= 500
int isascii(int c);
int toascii(int c);
#endif

#if __OSLIBC_POSIX >= 200809L
#ifndef __DEFINED_locale_t
#define __DEFINED_locale_t
/* The library has only the default locale; a locale_t argument is ignored. */
typedef struct __locale_struct *locale_t;
#endif
int isalnum_l(int c, locale_t locale);
int isalpha_l(int c, locale_t locale);
int isblank_l(int c, locale_t locale);
int iscntrl_l(int c, locale_t locale);
int isdigit_l(int c, locale_t locale);
int isgraph_l(int c, locale_t locale);
int islower_l(int c, locale_t locale);
int isprint_l(int c, locale_t locale);
int ispunct_l(int c, locale_t locale);
int isspace_l(int c, locale_t locale);
int isupper_l(int c, locale_t locale);
int isxdigit_l(int c, locale_t locale);
int tolower_l(int c, locale_t locale);
int toupper_l(int c, locale_t locale);
#endif

#ifdef __cplusplus
}
#endif

#endif
