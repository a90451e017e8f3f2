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

/* _FORTIFY_SOURCE (1, 2 or 3) in optimised code: the headers let the
 * compiler check the sizes of the buffers it can see, through the checked
 * variants (__memcpy_chk, __read_chk ...), which end the program with one
 * line and status 134 when a call would overrun its buffer.
 *   __OSLIBC_FORTIFY            0, or the level in force
 *   __oslibc_bos(p), __oslibc_bos0(p)  the size of the object (level 2 on:
 *                               of the member) p points into, or (size_t)-1
 *   __OSLIBC_FORTIFY_FN         the attributes of a checking inline function */
#if defined(_FORTIFY_SOURCE) && (_FORTIFY_SOURCE + 0) > 0 && defined(__OPTIMIZE__) && \
    defined(__GNUC__)
#if (_FORTIFY_SOURCE + 0) >= 3 && defined(__has_builtin)
#if __has_builtin(__builtin_dynamic_object_size)
#define __OSLIBC_FORTIFY 3
#endif
#endif
#ifndef __OSLIBC_FORTIFY
#define __OSLIBC_FORTIFY ((_FORTIFY_SOURCE + 0) >= 2 ? 2 : 1)
#endif
#if __OSLIBC_FORTIFY >= 3
#define __oslibc_bos(p) __builtin_dynamic_object_size(p, 1)
#define __oslibc_bos0(p) __builtin_dynamic_object_size(p, 0)
#else
#define __oslibc_bos(p) __builtin_object_size(p, __OSLIBC_FORTIFY > 1)
#define __oslibc_bos0(p) __builtin_object_size(p, 0)
#endif
#ifdef __clang__
#define __OSLIBC_FORTIFY_FN extern __inline __attribute__((__always_inline__, __gnu_inline__))
#else
#define __OSLIBC_FORTIFY_FN \
    extern __inline __attribute__((__always_inline__, __gnu_inline__, __artificial__))
#endif
#else
#define __OSLIBC_FORTIFY 0
#endif

#endif
