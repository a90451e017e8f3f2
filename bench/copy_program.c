/* Copies a file through a stream, built twice: for the OS (with C's rules,
 * run under hostkernel) and natively against the host C library.
 *
 *   copy_program block|bytes SOURCE DESTINATION
 *
 * block copies with fread and fwrite of 64 KiB at a time, bytes with getc
 * and putc. */
#include <stdio.h>
#include <string.h>

static char block[65536];

int main(int argc, char **argv)
{
    if (argc != 4)
        return 2;
    FILE *in = fopen(argv[2], "r");
    FILE *out = fopen(argv[3], "w");
    if (in == NULL || out == NULL)
        return 1;
    if (strcmp(argv[1], "block") == 0) {
        size_t n;
        while ((n = fread(block, 1, sizeof block, in)) > 0)
            if (fwrite(block, 1, n, out) != n)
                return 1;
    } else {
        int c;
        while ((c = getc(in)) != EOF)
            if (putc(c, out) == EOF)
                return 1;
    }
    if (ferror(in) || fclose(out) != 0)
        return 1;
    fclose(in);
    return 0;
}
