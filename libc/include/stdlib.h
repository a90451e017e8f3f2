#ifndef _STDLIB_H
#define _STDLIB_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

#define EXIT_SUCCESS 0
#define EXIT_FAILURE 1

/* ---- program termination ---- */
__attribute__((noreturn)) void exit(int status);
int atexit(void (*handler)(void));
__attribute__((noreturn)) void quick_exit(int status);
int at_quick_exit(void (*handler)(void));
__attribute__((noreturn)) void _Exit(int status);
__attribute__((noreturn)) void abort(void);

/* ---- memory allocation ---- */
void *malloc(size_t n);
void *calloc(size_t count, size_t size);
void *realloc(void *p, size_t n);
void *reallocarray(void *p, size_t count, size_t size);
void free(void *p);
void *memalign(size_t align, size_t n);
void *aligned_alloc(size_t align, size_t n);
int posix_memalign(void **out, size_t align, size_t n);
void *valloc(size_t n);
void *pvalloc(size_t n);

/* ---- environment ---- */
char *getenv(const char *name);
char *secure_getenv(const char *name);
int setenv(const char *name, const char *value, int overwrite);
int unsetenv(const char *name);
int putenv(char *string);
int clearenv(void);

/* ---- conversions, arithmetic, random numbers, sorting, temporary names, paths ---- */
int getsubopt(char **optionp, char *const *keylistp, char **valuep);

#ifdef __cplusplus
}
#endif

#endif
