// A static object that needs a constructor: the OS runs nothing before
// main, so linking this must fail and name this file's object.
#include <stdio.h>

struct announcer {
    announcer() { puts("before main"); }
};

announcer early;

int main() { return 0; }
