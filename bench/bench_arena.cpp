// The arena of the prefixed library in a host program: what the OS's
// linker script reserves for a program for the OS, here a static array of
// BENCH_HEAP_SIZE bytes under the two names the library looks for.
#ifndef BENCH_HEAP_SIZE
#define BENCH_HEAP_SIZE 262144
#endif
#define BENCH_TEXT(x) #x
#define BENCH_NUMBER(x) BENCH_TEXT(x)

alignas(16) unsigned char bench_arena[BENCH_HEAP_SIZE] asm("os___oslibc_heap_start");

asm(".globl os___oslibc_heap_end\n"
    ".set os___oslibc_heap_end, os___oslibc_heap_start + " BENCH_NUMBER(BENCH_HEAP_SIZE) "\n");

// The environment the library's _start would set (a host program starts at
// its own main): empty, and defined here so that nothing which reads it
// (getenv, and through it setlocale) brings in the library's _start.
char *bench_no_environment[1] = {nullptr};
char **bench_environ asm("os_environ") = bench_no_environment;
