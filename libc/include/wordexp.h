/* Word expansion as the shell does it, without the shell: tilde and
 * parameter expansion ($NAME, ${NAME}, ${NAME:-word} and the other
 * default, assignment, error and alternative forms, ${#NAME}), field
 * splitting on IFS, quote removal, and pathname expansion as glob does it.
 * What needs a shell -- command substitution, arithmetic, the pattern
 * forms ${NAME#...} and ${NAME%...}, positional and special parameters --
 * fails with WRDE_NOSYS (WRDE_CMDSUB for command substitution under
 * WRDE_NOCMD). */
#ifndef _WORDEXP_H
#define _WORDEXP_H

#include <features.h>
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct {
    size_t we_wordc;
    char **we_wordv;
    size_t we_offs;
} wordexp_t;

#define WRDE_DOOFFS (1 << 0)
#define WRDE_APPEND (1 << 1)
#define WRDE_NOCMD (1 << 2)
#define WRDE_REUSE (1 << 3)
#define WRDE_SHOWERR (1 << 4)
#define WRDE_UNDEF (1 << 5)

#define WRDE_NOSPACE 1
#define WRDE_BADCHAR 2
#define WRDE_BADVAL 3
#define WRDE_CMDSUB 4
#define WRDE_SYNTAX 5
#define WRDE_NOSYS 6

int wordexp(const char *words, wordexp_t *result, int flags);
void wordfree(wordexp_t *result);

#ifdef __cplusplus
}
#endif

#endif
