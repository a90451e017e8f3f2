// Divides by its argument: `divide_fault 0` must end in the processor's
// divide fault, since div does not check its divisor.
#include <stdlib.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    div_t q = div(7, atoi(argv[1]));
    write(1, "survived\n", 9);
    return q.quot == 7 ? 0 : 3;
}
