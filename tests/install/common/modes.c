/* Prints a few answers that differ between the library's own rules and
 * C's (--oslibc-iso): an integer's precision, an error text, strtol's
 * overflow, and whether a 32 MiB block fits the arena. */
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(void)
{
#ifdef __OSLIBC_ISO__
    const char *rules = "iso";
#else
    const char *rules = "default";
#endif
    char digits[16];
    snprintf(digits, sizeof digits, "%.4x", 1u);
    errno = 0;
    long big = strtol("99999999999999999999", NULL, 10);
    int saturated = errno == ERANGE && big == 9223372036854775807L;
    /* volatile: the compiler must not fold the allocation away. */
    void *volatile block = malloc(32L << 20);
    printf("%s: %s %s %d %d\n", rules, digits, strerror(ENOENT), saturated, block != NULL);
    free(block);
    return 0;
}
