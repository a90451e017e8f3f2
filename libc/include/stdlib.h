#ifndef _STDLIB_H
#define _STDLIB_H

#include <features.h>
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

#define EXIT_SUCCESS 0
#define EXIT_FAILURE 1

/* ---- program termination ---- */
__attribute__((noreturn)) void exit(int status);
int atexit(void (*handler)(void));
#if __OSLIBC_C11
__attribute__((noreturn)) void quick_exit(int status);
int at_quick_exit(void (*handler)(void));
#endif
__attribute__((noreturn)) void _Exit(int status);
__attribute__((noreturn)) void abort(void);

/* ---- memory allocation ---- */
void *malloc(size_t n);
void *calloc(size_t count, size_t size);
void *realloc(void *p, size_t n);
void free(void *p);
#if __OSLIBC_C11
void *aligned_alloc(size_t align, size_t n);
#endif
#if __OSLIBC_POSIX >= 200112L
int posix_memalign(void **out, size_t align, size_t n);
#endif
#if __OSLIBC_MISC
void *reallocarray(void *p, size_t count, size_t size);
void *memalign(size_t align, size_t n);
void *valloc(size_t n);
#endif
#if __OSLIBC_GNU
void *pvalloc(size_t n);
#endif

/* ---- environment ---- */
char *getenv(const char *name);
#if __OSLIBC_POSIX >= 200112L
int setenv(const char *name, const char *value, int overwrite);
int unsetenv(const char *name);
#endif
#if __OSLIBC_XOPEN >= 500
int putenv(char *string);
#endif
#if __OSLIBC_MISC
int clearenv(void);
#endif
#if __OSLIBC_GNU
char *secure_getenv(const char *name);
#endif

/* ---- multibyte characters: UTF-8 in the C.UTF-8 locale, a byte each in C ---- */
size_t __oslibc_mb_cur_max(void);
#define MB_CUR_MAX (__oslibc_mb_cur_max())
int mblen(const char *s, size_t n);
int mbtowc(wchar_t *pwc, const char *s, size_t n);
int wctomb(char *s, wchar_t wc);
size_t mbstowcs(wchar_t *dst, const char *src, size_t n);
size_t wcstombs(char *dst, const wchar_t *src, size_t n);

/* ---- conversions, arithmetic, random numbers, sorting, temporary names, paths ---- */
#if __OSLIBC_POSIX >= 200809L || __OSLIBC_XOPEN >= 500
int getsubopt(char **optionp, char *const *keylistp, char **valuep);
#endif

/* conversions and arithmetic */
typedef struct {
    int quot;
    int rem;
} div_t;
typedef struct {
    long quot;
    long rem;
} ldiv_t;
typedef struct {
    long long quot;
    long long rem;
} lldiv_t;

long strtol(const char *nptr, char **endptr, int base);
unsigned long strtoul(const char *nptr, char **endptr, int base);
long long strtoll(const char *nptr, char **endptr, int base);
unsigned long long strtoull(const char *nptr, char **endptr, int base);
int atoi(const char *nptr);
long atol(const char *nptr);
long long atoll(const char *nptr);
float strtof(const char *nptr, char **endptr);
double strtod(const char *nptr, char **endptr);
long double strtold(const char *nptr, char **endptr);
double atof(const char *nptr);
int abs(int v);
long labs(long v);
long long llabs(long long v);
div_t div(int numer, int denom);
ldiv_t ldiv(long numer, long denom);
lldiv_t lldiv(long long numer, long long denom);
int system(const char *command);

/* random numbers */
#define RAND_MAX 2147483647
int rand(void);
void srand(unsigned seed);
#if __OSLIBC_POSIX >= 199506L
int rand_r(unsigned *seedp);
#endif
#if __OSLIBC_XOPEN >= 500
char *initstate(unsigned seed, char *state, size_t n);
char *setstate(char *state);
long random(void);
void srandom(unsigned seed);
double drand48(void);
double erand48(unsigned short x[3]);
long lrand48(void);
long nrand48(unsigned short x[3]);
long mrand48(void);
long jrand48(unsigned short x[3]);
void srand48(long seedval);
unsigned short *seed48(unsigned short s[3]);
void lcong48(unsigned short p[7]);
#endif
#if __OSLIBC_MISC
int drand48_r(void *buffer, double *result);
int erand48_r(unsigned short x[3], void *buffer, double *result);
int lrand48_r(void *buffer, long *result);
__UINT32_TYPE__ arc4random(void);
void arc4random_buf(void *buf, size_t n);
__UINT32_TYPE__ arc4random_uniform(__UINT32_TYPE__ upper);
#endif

/* sorting and searching */
void qsort(void *base, size_t nmemb, size_t size, int (*compar)(const void *, const void *));
void *bsearch(const void *key, const void *base, size_t nmemb, size_t size,
              int (*compar)(const void *, const void *));
#if __OSLIBC_GNU
void qsort_r(void *base, size_t nmemb, size_t size,
             int (*compar)(const void *, const void *, void *), void *arg);
#endif

/* temporary names, radix-64 text, paths */
#if __OSLIBC_POSIX >= 200809L || __OSLIBC_XOPEN >= 500
int mkstemp(char *tmpl);
char *realpath(const char *path, char *resolved);
#endif
#if __OSLIBC_POSIX >= 200809L
char *mkdtemp(char *tmpl);
#endif
#if __OSLIBC_XOPEN >= 500
char *mktemp(char *tmpl);
long a64l(const char *s);
char *l64a(long value);
#endif
#if __OSLIBC_MISC
int mkstemps(char *tmpl, int suffixlen);
#endif
#if __OSLIBC_GNU
int mkostemps(char *tmpl, int suffixlen, int flags);
int mkostemp(char *tmpl, int flags);
#endif

#if __OSLIBC_MISC
/* program name: the part of argv[0] after its last '/', "" without one */
const char *getprogname(void);
void setprogname(const char *name);
#endif

/* ---- checked variants, for _FORTIFY_SOURCE, and the stack protector's end ---- */
char *__realpath_chk(const char *path, char *resolved, size_t resolvedlen);
__attribute__((noreturn)) void __stack_chk_fail(void);

#if __OSLIBC_FORTIFY && (__OSLIBC_POSIX >= 200809L || __OSLIBC_XOPEN >= 500)
__OSLIBC_FORTIFY_FN char *realpath(const char *path, char *resolved)
{
    return __realpath_chk(path, resolved, __oslibc_bos(resolved));
}
#endif

#ifdef __cplusplus
}
#endif

#endif
