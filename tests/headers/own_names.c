/* A strict C99 program that defines, for its own use and with its own
 * prototypes, names that POSIX and the GNU and BSD extensions give other
 * meanings: with no feature-test macro the ISO headers do not declare them,
 * so it compiles, links (its definitions replace the library's) and runs. */
#include <assert.h>
#include <ctype.h>
#include <errno.h>
#include <inttypes.h>
#include <limits.h>
#include <locale.h>
#include <setjmp.h>
#include <signal.h>
#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

/* The next word of *text, at most max - 1 bytes, into line. */
int getline(const char **text, char *line, int max)
{
    int n = 0;
    while (**text == ' ')
        ++*text;
    while (**text != '\0' && **text != ' ' && n < max - 1)
        line[n++] = *(*text)++;
    line[n] = '\0';
    return n;
}

/* The text in upper case, in a buffer of the caller's. */
char *strdup(char *to, const char *from)
{
    char *out = to;
    while (*from != '\0')
        *to++ = (char)toupper((unsigned char)*from++);
    *to = '\0';
    return out;
}

/* An index into a table of squares. */
long index(int i) { return (long)i * i; }

/* The last of four names. */
const char *basename(int which)
{
    static const char *const names[] = {"alpha", "beta", "gamma", "delta"};
    return names[which & 3];
}

int random;
/* The ISO headers bring none of <sys/types.h>'s names. */
typedef struct own_key {
    int id;
} key_t;
int stpcpy(void) { return 7; }

int main(void)
{
    const char *text = "one two";
    char word[16];
    char upper[16];
    key_t key = {7};
    int n = getline(&text, word, (int)sizeof word);
    printf("own names: %s %d %s %ld %s %d\n", word, n, strdup(upper, "strict"), index(12),
           basename(3), stpcpy() + random + key.id - 7);
    return 0;
}
