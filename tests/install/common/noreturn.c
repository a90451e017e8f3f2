/* main reaches its end without a return: C gives status 0.  The program is
 * hosted C, with the printf family's results the library's own (its
 * precision plays no part in integer conversions: 1, where C says 3). */
#include <stdio.h>

int main(void)
{
    printf("hosted %d, snprintf %d\n", __STDC_HOSTED__, snprintf(0, 0, "%.3d", 7));
}
