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

/* ---- environment ---- */

/* ---- conversions, arithmetic, random numbers, sorting, temporary names, paths ---- */
int getsubopt(char **optionp, char *const *keylistp, char **valuep);

#ifdef __cplusplus
}
#endif

#endif
