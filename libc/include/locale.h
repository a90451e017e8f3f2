#ifndef _LOCALE_H
#define _LOCALE_H

#include <features.h>
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- locales ----
 * Two locales: C (also called POSIX), one byte a character, and C.UTF-8
 * (also "C.utf8"), whose multibyte characters are UTF-8 and whose other
 * categories are C's.  "" takes each category's from LC_ALL, LC_<category>
 * or LANG: C for an empty or unset value, "C" or "POSIX", C.UTF-8 for any
 * value whose codeset is UTF-8 (en_US.UTF-8); any other name is refused. */

#define LC_CTYPE 0
#define LC_NUMERIC 1
#define LC_TIME 2
#define LC_COLLATE 3
#define LC_MONETARY 4
#define LC_MESSAGES 5
#define LC_ALL 6

#if __OSLIBC_POSIX >= 200809L
#define LC_CTYPE_MASK (1 << LC_CTYPE)
#define LC_NUMERIC_MASK (1 << LC_NUMERIC)
#define LC_TIME_MASK (1 << LC_TIME)
#define LC_COLLATE_MASK (1 << LC_COLLATE)
#define LC_MONETARY_MASK (1 << LC_MONETARY)
#define LC_MESSAGES_MASK (1 << LC_MESSAGES)
#define LC_ALL_MASK                                                                  \
    (LC_CTYPE_MASK | LC_NUMERIC_MASK | LC_TIME_MASK | LC_COLLATE_MASK |              \
     LC_MONETARY_MASK | LC_MESSAGES_MASK)

#ifndef __DEFINED_locale_t
#define __DEFINED_locale_t
/* A locale object: which categories are C.UTF-8. */
typedef struct __locale_struct *locale_t;
#endif

#define LC_GLOBAL_LOCALE ((locale_t)-1)
#endif

struct lconv {
    char *decimal_point;
    char *thousands_sep;
    char *grouping;
    char *int_curr_symbol;
    char *currency_symbol;
    char *mon_decimal_point;
    char *mon_thousands_sep;
    char *mon_grouping;
    char *positive_sign;
    char *negative_sign;
    char int_frac_digits;
    char frac_digits;
    char p_cs_precedes;
    char p_sep_by_space;
    char n_cs_precedes;
    char n_sep_by_space;
    char p_sign_posn;
    char n_sign_posn;
    char int_p_cs_precedes;
    char int_p_sep_by_space;
    char int_n_cs_precedes;
    char int_n_sep_by_space;
    char int_p_sign_posn;
    char int_n_sign_posn;
};

char *setlocale(int category, const char *locale);
struct lconv *localeconv(void);

#if __OSLIBC_POSIX >= 200809L
/* newlocale and duplocale answer constant shared objects, one for each
 * choice of C.UTF-8 categories, which freelocale leaves alone. */
locale_t newlocale(int category_mask, const char *locale, locale_t base);
locale_t duplocale(locale_t locale);
void freelocale(locale_t locale);
locale_t uselocale(locale_t locale);
#endif

#ifdef __cplusplus
}
#endif

#endif
