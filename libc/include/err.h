#ifndef _ERR_H
#define _ERR_H

#include <stdarg.h>

#ifdef __cplusplus
extern "C" {
#endif

/* "NAME: message: error text" on descriptor 2, where NAME is getprogname()
 * and the text is perror's for errno; the x forms leave the error text
 * out, and err, verr, errx and verrx then call exit with status. */
__attribute__((noreturn)) void err(int status, const char *format, ...);
__attribute__((noreturn)) void verr(int status, const char *format, va_list ap);
__attribute__((noreturn)) void errx(int status, const char *format, ...);
__attribute__((noreturn)) void verrx(int status, const char *format, va_list ap);
void warn(const char *format, ...);
void vwarn(const char *format, va_list ap);
void warnx(const char *format, ...);
void vwarnx(const char *format, va_list ap);

#ifdef __cplusplus
}
#endif

#endif
