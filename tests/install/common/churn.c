/* Takes and gives back a block 10000 times: only an allocator whose free
 * takes memory back serves every round from a 256 KiB arena. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(void)
{
    int rounds = 0;
    for (int i = 0; i < 10000; ++i) {
        char *p = malloc(1000);
        if (p == NULL)
            break;
        memset(p, i, 1000);
        free(p);
        ++rounds;
    }
    printf("churn: %d rounds\n", rounds);
    return 0;
}
