#ifndef _REGEX_H
#define _REGEX_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- regular expressions ----
 * POSIX basic and extended syntax for single bytes in the C locale, with
 * \+, \? and \| in basic syntax as well.  Patterns without back-references
 * are matched by an automaton, in time linear in the subject; patterns
 * with them by a backtracking search with a fixed budget, which returns
 * REG_ESPACE when it runs out.  regcomp takes one block from malloc for the
 * compiled pattern (at most 4096 instructions: larger patterns and
 * intervals give REG_ESPACE).  regexec's working memory is one block from
 * malloc that all patterns share: taken at the first call, replaced (by one
 * at least twice as large) only when a call needs more, and otherwise
 * reused, so repeated calls allocate nothing.  Subjects are limited to 2^31 - 1 bytes. */

typedef long regoff_t;

typedef struct {
    size_t re_nsub;
    void *__re_program;
} regex_t;

typedef struct {
    regoff_t rm_so;
    regoff_t rm_eo;
} regmatch_t;

/* regcomp flags */
#define REG_EXTENDED 1
#define REG_ICASE 2
#define REG_NOSUB 4
#define REG_NEWLINE 8

/* regexec flags */
#define REG_NOTBOL 1
#define REG_NOTEOL 2

/* results */
#define REG_NOMATCH 1
#define REG_BADPAT 2
#define REG_ECOLLATE 3
#define REG_ECTYPE 4
#define REG_EESCAPE 5
#define REG_ESUBREG 6
#define REG_EBRACK 7
#define REG_EPAREN 8
#define REG_EBRACE 9
#define REG_BADBR 10
#define REG_ERANGE 11
#define REG_ESPACE 12
#define REG_BADRPT 13

int regcomp(regex_t *preg, const char *pattern, int cflags);
int regexec(const regex_t *preg, const char *string, size_t nmatch, regmatch_t pmatch[], int eflags);
size_t regerror(int errcode, const regex_t *preg, char *errbuf, size_t errbuf_size);
void regfree(regex_t *preg);

#ifdef __cplusplus
}
#endif

#endif
