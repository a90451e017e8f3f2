/* A library of the application's own, installed into the sysroot. */
#include <stdio.h>

int greet(const char *who) { return printf("greetings, %s\n", who); }
