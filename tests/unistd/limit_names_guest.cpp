// Prints "NAME NUMBER" for each name of limit_names.h as this library's
// <unistd.h> defines it.
#include <stdio.h>
#include <unistd.h>

#include "tests/unistd/limit_names.h"

#define PRINT_NAME(name) printf("%s %ld\n", #name, static_cast<long>(name));

int main()
{
    LIMIT_NAMES(PRINT_NAME)
    return 0;
}
