// Prints every constant of constants_list.h as "EXPRESSION VALUE" lines on
// standard output, then perror's line for each number from -1 to 140 on
// standard error, for constants_compare to check against the host.
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stddef.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

int main()
{
#define CONSTANT(expr) printf("%s %ld\n", #expr, static_cast<long>(expr));
#include "tests/sys/constants_list.h"
#undef CONSTANT
    for (int number = -1; number <= 140; ++number) {
        char prefix[16];
        snprintf(prefix, sizeof prefix, "%d", number);
        errno = number;
        perror(prefix);
    }
    return 0;
}
