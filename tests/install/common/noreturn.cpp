// main reaches its end without a return: C++ gives status 0.
#include <stdio.h>

int main()
{
    printf("hosted %d, snprintf %d\n", __STDC_HOSTED__, snprintf(0, 0, "%.3d", 7));
}
