/* Asks the allocator for one block of the size given: whether the arena
 * holds it tells the arena's size chosen at link time. */
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char **argv)
{
    long n = argc > 1 ? atol(argv[1]) : 1;
    printf("heap: %ld bytes %s\n", n, malloc((size_t)n) != NULL ? "given" : "refused");
    return 0;
}
