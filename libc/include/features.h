/* Which names the headers declare, from the feature-test macros a program
 * defines before its first include, following the conventions programs
 * written for Linux expect:
 *
 *   -std=c99/c11/c17 (__STRICT_ANSI__), no macro   ISO C's names only
 *   _POSIX_SOURCE, _POSIX_C_SOURCE=N               ISO C and POSIX up to N
 *   _XOPEN_SOURCE (500, 600, 700)                  and the XSI option
 *   _DEFAULT_SOURCE, _BSD_SOURCE, _SVID_SOURCE     POSIX.1-2008, XSI and the
 *                                                  common BSD/SVID additions
 *   _GNU_SOURCE, or a gnu mode with no macro       everything
 *
 * Headers test only the four levels below:
 *   __OSLIBC_POSIX   0, or the POSIX.1 revision revealed (199009L ... 200809L)
 *   __OSLIBC_XOPEN   0, or the XSI level revealed (500, 600, 700)
 *   __OSLIBC_MISC    1 when the BSD/SVID additions are revealed
 *   __OSLIBC_GNU     1 when the GNU extensions are revealed
 *   __OSLIBC_C11     1 when C11's library names are revealed
 */
#ifndef _FEATURES_H
#define _FEATURES_H

#if defined(_GNU_SOURCE) || \
    (!defined(__STRICT_ANSI__) && !defined(_POSIX_SOURCE) && !defined(_POSIX_C_SOURCE) && \
     !defined(_XOPEN_SOURCE) && !defined(_DEFAULT_SOURCE) && !defined(_BSD_SOURCE) && \
     !defined(_SVID_SOURCE) && !defined(_ISOC99_SOURCE) && !defined(_ISOC11_SOURCE))
#define __OSLIBC_GNU 1
#define __OSLIBC_MISC 1
#define __OSLIBC_XOPEN 700
#define __OSLIBC_POSIX 200809L
#else
#define __OSLIBC_GNU 0

#if defined(_DEFAULT_SOURCE) || defined(_BSD_SOURCE) || defined(_SVID_SOURCE)
#define __OSLIBC_MISC 1
#else
#define __OSLIBC_MISC 0
#endif

#if defined(_XOPEN_SOURCE) && (_XOPEN_SOURCE + 0) >= 700
#define __OSLIBC_XOPEN 700
#elif defined(_XOPEN_SOURCE) && (_XOPEN_SOURCE + 0) >= 600
#define __OSLIBC_XOPEN 600
#elif defined(_XOPEN_SOURCE) && (_XOPEN_SOURCE + 0) >= 500
#define __OSLIBC_XOPEN 500
#elif __OSLIBC_MISC
#define __OSLIBC_XOPEN 700
#else
#define __OSLIBC_XOPEN 0
#endif

#if __OSLIBC_MISC || __OSLIBC_XOPEN >= 700 || (defined(_POSIX_C_SOURCE) && (_POSIX_C_SOURCE + 0) >= 200809L)
#define __OSLIBC_POSIX 200809L
#elif __OSLIBC_XOPEN >= 600 || (defined(_POSIX_C_SOURCE) && (_POSIX_C_SOURCE + 0) >= 200112L)
#define __OSLIBC_POSIX 200112L
#elif __OSLIBC_XOPEN >= 500 || (defined(_POSIX_C_SOURCE) && (_POSIX_C_SOURCE + 0) >= 199506L)
#define __OSLIBC_POSIX 199506L
#elif defined(_POSIX_C_SOURCE) && (_POSIX_C_SOURCE + 0) >= 199309L
#define __OSLIBC_POSIX 199309L
#elif defined(_XOPEN_SOURCE) || (defined(_POSIX_C_SOURCE) && (_POSIX_C_SOURCE + 0) >= 2)
#define __OSLIBC_POSIX 199209L
#elif defined(_POSIX_SOURCE) || defined(_POSIX_C_SOURCE)
#define __OSLIBC_POSIX 199009L
#else
#define __OSLIBC_POSIX 0
#endif
#endif

#if defined(__cplusplus) || !defined(__STRICT_ANSI__) || defined(_ISOC11_SOURCE) || \
    (defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L) || __OSLIBC_MISC
#define __OSLIBC_C11 1
#else
#define __OSLIBC_C11 0
#endif

#endif
