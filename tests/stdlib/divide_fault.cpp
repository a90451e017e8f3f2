// Divides by its first argument: `divide_fault 0` must end in the processor's
// divide fault, since div does not check its divisor.  A second argument
// replaces the numerator 7, and a third makes it ldiv, so the most negative
// value divided by -1 can be tried at both widths.
#include <stdlib.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    long denom = atol(argv[1]);
    long numer = argc > 2 ? atol(argv[2]) : 7;
    long quot, rem;
    if (argc > 3) {
        ldiv_t q = ldiv(numer, denom);
        quot = q.quot;
        rem = q.rem;
    } else {
        div_t q = div(static_cast<int>(numer), static_cast<int>(denom));
        quot = q.quot;
        rem = q.rem;
        numer = static_cast<int>(numer);
        denom = static_cast<int>(denom);
    }
    write(1, "survived\n", 9);
    return static_cast<unsigned long>(quot) * static_cast<unsigned long>(denom) + static_cast<unsigned long>(rem) ==
                   static_cast<unsigned long>(numer)
               ? 0
               : 3;
}
