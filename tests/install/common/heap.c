/* Asks the allocator for one block of the size given: whether the arena
 * holds it tells the arena's size chosen at link time. */
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char **argv)
{
    long n = argc > 1 ? atol(argv[1]) : 1;
    /* Kept where the compiler must store it: hosted code may otherwise drop
     * an allocation whose only use is the test for null. */
    void *volatile block = malloc((size_t)n);
    printf("heap: %ld bytes %s\n", n, block != NULL ? "given" : "refused");
    return 0;
}
