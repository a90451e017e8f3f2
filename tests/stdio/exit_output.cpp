// What a program's stream output becomes when it returns from main:
//   lost     text left pending in an fopen stream
//   flushed  the same text flushed before returning
//   closeall the same text with fcloseall before returning
//   stdout   text written through the initial, unbuffered stdout
//   flushall fflush(NULL) in a program that opened no stream
//   closeall_std  fcloseall with text pending in a buffered stdout
#include <stdio.h>
#include <string.h>

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    const char *mode = argv[1];
    if (strcmp(mode, "stdout") == 0) {
        fputs("direct", stdout);
        fputc('!', stdout);
        return 0;
    }
    if (strcmp(mode, "flushall") == 0)
        return fflush(nullptr) == 0 ? 0 : 6;
    static char stdout_buffer[BUFSIZ];
    if (strcmp(mode, "closeall_std") == 0) {
        if (setvbuf(stdout, stdout_buffer, _IOFBF, sizeof stdout_buffer) != 0)
            return 7;
        if (fputs("held", stdout) != 4)
            return 8;
        fcloseall();
        return 0;
    }
    FILE *f = fopen("/tmp/out", "w");
    if (f == nullptr)
        return 3;
    if (fputs("pending", f) != 7)
        return 4;
    if (strcmp(mode, "flushed") == 0 && fflush(f) != 0)
        return 5;
    if (strcmp(mode, "closeall") == 0)
        fcloseall();
    return 0;
}
