#ifndef _WCTYPE_H
#define _WCTYPE_H

#include <features.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- wide character classes and case mappings ----
 * In C.UTF-8, Unicode's properties (the version README names); in C,
 * ASCII's rules, every character beyond U+007F in no class and its own
 * case.  Values that are no character (WEOF, above U+10FFFF) are in no
 * class and map to themselves. */

#ifndef __DEFINED_wint_t
#define __DEFINED_wint_t
typedef __WINT_TYPE__ wint_t;
#endif

#ifndef WEOF
#define WEOF ((wint_t)-1)
#endif

typedef unsigned long wctype_t;
typedef unsigned int wctrans_t;

int iswalnum(wint_t c);
int iswalpha(wint_t c);
int iswblank(wint_t c);
int iswcntrl(wint_t c);
int iswdigit(wint_t c);
int iswgraph(wint_t c);
int iswlower(wint_t c);
int iswprint(wint_t c);
int iswpunct(wint_t c);
int iswspace(wint_t c);
int iswupper(wint_t c);
int iswxdigit(wint_t c);
/* "alnum", "alpha", "blank", "cntrl", "digit", "graph", "lower", "print",
 * "punct", "space", "upper", "xdigit"; 0 for any other name. */
wctype_t wctype(const char *name);
int iswctype(wint_t c, wctype_t type);
wint_t towlower(wint_t c);
wint_t towupper(wint_t c);
/* "tolower", "toupper"; 0 for any other name. */
wctrans_t wctrans(const char *name);
wint_t towctrans(wint_t c, wctrans_t mapping);

#if __OSLIBC_POSIX >= 200809L
#ifndef __DEFINED_locale_t
#define __DEFINED_locale_t
/* A locale object: which categories are C.UTF-8. */
typedef struct __locale_struct *locale_t;
#endif
int iswalnum_l(wint_t c, locale_t locale);
int iswalpha_l(wint_t c, locale_t locale);
int iswblank_l(wint_t c, locale_t locale);
int iswcntrl_l(wint_t c, locale_t locale);
int iswdigit_l(wint_t c, locale_t locale);
int iswgraph_l(wint_t c, locale_t locale);
int iswlower_l(wint_t c, locale_t locale);
int iswprint_l(wint_t c, locale_t locale);
int iswpunct_l(wint_t c, locale_t locale);
int iswspace_l(wint_t c, locale_t locale);
int iswupper_l(wint_t c, locale_t locale);
int iswxdigit_l(wint_t c, locale_t locale);
wctype_t wctype_l(const char *name, locale_t locale);
int iswctype_l(wint_t c, wctype_t type, locale_t locale);
wint_t towlower_l(wint_t c, locale_t locale);
wint_t towupper_l(wint_t c, locale_t locale);
wctrans_t wctrans_l(const char *name, locale_t locale);
wint_t towctrans_l(wint_t c, wctrans_t mapping, locale_t locale);
#endif

#ifdef __cplusplus
}
#endif

#endif
