// A small program to debug: main calls outer twice, and outer calls inner
// twice.
#include <stdio.h>

[[gnu::noinline]] int inner(int x) { return x * 3 + 1; }

[[gnu::noinline]] int outer(int x)
{
    int a = inner(x);
    int b = inner(a);
    return a + b;
}

int main(int argc, char **, char **)
{
    int first = outer(argc);
    printf("first %d\n", first);
    int second = outer(first);
    printf("second %d\n", second);
    return 0;
}
