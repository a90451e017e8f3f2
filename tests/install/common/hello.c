/* A plain C program for the OS, built outside the library's tree. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* The compiler calls its support library for these. */
static int bits_set(unsigned long v) { return __builtin_popcountl(v); }
static unsigned long long quotient(unsigned __int128 a, unsigned __int128 b)
{
    return (unsigned long long)(a / b);
}

int main(int argc, char **argv)
{
#ifdef __linux__
    puts("hello: built as a Linux program");
    return 1;
#else
    volatile unsigned long word = 0xF0F0UL;
    volatile unsigned __int128 big = ((unsigned __int128)1 << 80);
    char *copy = strdup(argc > 1 ? argv[1] : "nobody");
    if (copy == NULL)
        return 1;
    printf("hello, %s: %d bits, %llu\n", copy, bits_set(word),
           quotient(big, (unsigned __int128)1 << 70));
    return 0;
#endif
}
