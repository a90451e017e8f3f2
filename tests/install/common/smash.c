/* With an argument, copies it into an 8-byte buffer: a long one overwrites
 * the frame's canary, which the stack protector finds before returning. */
#include <stdio.h>
#include <string.h>

static __attribute__((noinline)) void copy_into_frame(const char *text)
{
    char small[8];
    char *volatile target = small; /* out of the fortified strcpy's sight */
    strcpy(target, text);
    printf("copied %s\n", small);
}

int main(int argc, char **argv)
{
    copy_into_frame(argc > 1 ? argv[1] : "short");
    return 0;
}
