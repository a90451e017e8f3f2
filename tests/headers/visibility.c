/* Which names the headers declare in the mode this file is compiled in.
 * The build gives the levels the mode must reveal (EXPECT_POSIX,
 * EXPECT_XOPEN, EXPECT_MISC, EXPECT_GNU, EXPECT_C11); a name revealed is
 * used, a name not revealed is defined as an int of the program's own,
 * which would clash with a declaration. */
#include "all_headers.h"

#if __OSLIBC_POSIX != EXPECT_POSIX
#error "__OSLIBC_POSIX is not the level this mode asks for"
#endif
#if __OSLIBC_XOPEN != EXPECT_XOPEN
#error "__OSLIBC_XOPEN is not the level this mode asks for"
#endif
#if __OSLIBC_MISC != EXPECT_MISC
#error "__OSLIBC_MISC is not the level this mode asks for"
#endif
#if __OSLIBC_GNU != EXPECT_GNU
#error "__OSLIBC_GNU is not the level this mode asks for"
#endif
#if __OSLIBC_C11 != EXPECT_C11
#error "__OSLIBC_C11 is not the level this mode asks for"
#endif

#define REVEALED(name) void (*const revealed_##name)(void) = (void (*)(void))name;
#define HIDDEN(name) int name;
#define NAME_IF(condition, name) NAME_IF_(condition, name)
#define NAME_IF_(condition, name) NAME_IF_##condition(name)
#define NAME_IF_1(name) REVEALED(name)
#define NAME_IF_0(name) HIDDEN(name)

/* Each level as 0 or 1, for NAME_IF. */
#if EXPECT_POSIX
#define POSIX_1990 1
#else
#define POSIX_1990 0
#endif
#if EXPECT_POSIX >= 199309L
#define POSIX_1993 1
#else
#define POSIX_1993 0
#endif
#if EXPECT_POSIX >= 199506L
#define POSIX_1995 1
#else
#define POSIX_1995 0
#endif
#if EXPECT_POSIX >= 200112L
#define POSIX_2001 1
#else
#define POSIX_2001 0
#endif
#if EXPECT_POSIX >= 200809L
#define POSIX_2008 1
#else
#define POSIX_2008 0
#endif
#if EXPECT_POSIX >= 200809L || EXPECT_XOPEN >= 500
#define POSIX_2008_OR_XSI 1
#else
#define POSIX_2008_OR_XSI 0
#endif
#if EXPECT_POSIX >= 200112L || EXPECT_XOPEN >= 500
#define POSIX_2001_OR_XSI 1
#else
#define POSIX_2001_OR_XSI 0
#endif
#if EXPECT_XOPEN >= 500
#define XSI 1
#else
#define XSI 0
#endif
#if EXPECT_MISC || EXPECT_POSIX < 200809L
#define BEFORE_POSIX_2008_OR_MISC 1
#else
#define BEFORE_POSIX_2008_OR_MISC 0
#endif
#define MISC EXPECT_MISC
#define GNU EXPECT_GNU
#define C11 EXPECT_C11

/* ISO C's own, in every mode. */
REVEALED(strtok)
REVEALED(strerror)
REVEALED(fopen)
REVEALED(setvbuf)
REVEALED(snprintf)
REVEALED(strtoull)
REVEALED(bsearch)
REVEALED(strftime)
REVEALED(isblank)
REVEALED(localeconv)
REVEALED(signal)

NAME_IF(C11, quick_exit)
NAME_IF(C11, aligned_alloc)
NAME_IF(C11, timespec_get)

NAME_IF(POSIX_1990, fdopen)
NAME_IF(POSIX_1990, fileno)
NAME_IF(POSIX_1990, tzset)
NAME_IF(POSIX_1993, clock_gettime)
NAME_IF(POSIX_1993, nanosleep)
NAME_IF(POSIX_1995, strtok_r)
NAME_IF(POSIX_1995, rand_r)
NAME_IF(POSIX_1995, getc_unlocked)
NAME_IF(POSIX_1995, flockfile)
NAME_IF(POSIX_1995, gmtime_r)
NAME_IF(POSIX_1995, localtime_r)
NAME_IF(POSIX_2001, setenv)
NAME_IF(POSIX_2001, unsetenv)
NAME_IF(POSIX_2001, posix_memalign)
NAME_IF(POSIX_2001, strerror_r)
NAME_IF(POSIX_2001_OR_XSI, fseeko)
NAME_IF(POSIX_2008, getline)
NAME_IF(POSIX_2008, getdelim)
NAME_IF(POSIX_2008, strnlen)
NAME_IF(POSIX_2008, stpcpy)
NAME_IF(POSIX_2008, strndup)
NAME_IF(POSIX_2008, strsignal)
NAME_IF(POSIX_2008, dprintf)
NAME_IF(POSIX_2008, fmemopen)
NAME_IF(POSIX_2008, open_memstream)
NAME_IF(POSIX_2008, mkdtemp)
NAME_IF(POSIX_2008, renameat)
NAME_IF(POSIX_2008, newlocale)
NAME_IF(POSIX_2008, isalnum_l)
NAME_IF(POSIX_2008_OR_XSI, strdup)
NAME_IF(POSIX_2008_OR_XSI, memccpy)
NAME_IF(POSIX_2008_OR_XSI, mkstemp)
NAME_IF(POSIX_2008_OR_XSI, realpath)
NAME_IF(XSI, putenv)
NAME_IF(XSI, random)
NAME_IF(XSI, drand48)
NAME_IF(XSI, a64l)
NAME_IF(XSI, isascii)
NAME_IF(XSI, _setjmp)
NAME_IF(MISC, strsep)
NAME_IF(MISC, strlcpy)
NAME_IF(MISC, reallocarray)
NAME_IF(MISC, getprogname)
NAME_IF(MISC, setbuffer)
NAME_IF(MISC, fpurge)
NAME_IF(MISC, timegm)
NAME_IF(MISC, clearenv)
NAME_IF(MISC, arc4random)
NAME_IF(GNU, secure_getenv)
NAME_IF(GNU, qsort_r)
NAME_IF(GNU, mkostemp)
NAME_IF(GNU, memmem)
NAME_IF(GNU, memrchr)
NAME_IF(GNU, strcasestr)
NAME_IF(GNU, strverscmp)
NAME_IF(GNU, fcloseall)
NAME_IF(GNU, asprintf)
NAME_IF(MISC, getpagesize)
NAME_IF(GNU, pipe2)
NAME_IF(GNU, execvpe)
NAME_IF(GNU, getresuid)
NAME_IF(POSIX_1990, sigaction)
NAME_IF(POSIX_1990, kill)
NAME_IF(POSIX_1990, sigsetjmp)
NAME_IF(POSIX_2008, psignal)
NAME_IF(BEFORE_POSIX_2008_OR_MISC, index)
NAME_IF(BEFORE_POSIX_2008_OR_MISC, bzero)
NAME_IF(MISC, ffsl)
NAME_IF(MISC, settimeofday)
NAME_IF(GNU, tdestroy)

/* Macros: defined exactly in the modes that reveal them. */
#if defined(FNM_CASEFOLD) != EXPECT_GNU || defined(FNM_LEADING_DIR) != EXPECT_GNU
#error "fnmatch.h's GNU flags do not follow the mode"
#endif
#if defined(DT_DIR) != EXPECT_MISC || defined(timeradd) != EXPECT_MISC
#error "dirent.h's DT_ types or sys/time.h's timer macros do not follow the mode"
#endif
#if defined(CLOCK_REALTIME) != (EXPECT_POSIX >= 199309L)
#error "time.h's clocks do not follow the mode"
#endif
#if defined(TIME_UTC) != EXPECT_C11
#error "time.h's TIME_UTC does not follow the mode"
#endif
