#ifndef _ICONV_H
#define _ICONV_H

#include <features.h>
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- codeset conversion ----
 * Between UTF-8, ASCII (also "US-ASCII", "ANSI_X3.4-1968"), ISO-8859-1
 * (also "LATIN1"), UTF-16, UTF-16LE, UTF-16BE, UTF-32, UTF-32LE, UTF-32BE
 * and WCHAR_T, any case.  "//TRANSLIT" or "//IGNORE" after the target's
 * name says what becomes of a character the target lacks. */

typedef struct __iconv_descriptor *iconv_t;

iconv_t iconv_open(const char *tocode, const char *fromcode);
size_t iconv(iconv_t cd, char **inbuf, size_t *inbytesleft, char **outbuf, size_t *outbytesleft);
int iconv_close(iconv_t cd);

#ifdef __cplusplus
}
#endif

#endif
