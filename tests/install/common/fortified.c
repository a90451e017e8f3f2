/* Built with -D_FORTIFY_SOURCE=2 -O2.  Without an argument, every checked
 * call stays within its buffer and the program prints one line; with the
 * name of a call, that call is asked to overrun an 8-byte buffer by a
 * length known only at run time, and the check must end the program. */
#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

static int format_into_eight(size_t size, const char *format, ...)
{
    char small[8];
    va_list ap;
    va_start(ap, format);
    int n = vsnprintf(small, size, format, ap);
    va_end(ap);
    return n + small[0];
}

int main(int argc, char **argv)
{
    const char *call = argc > 1 ? argv[1] : "";
    size_t length = (size_t)argc * 8; /* 8 in bounds, 16 with an argument */
    const char *text = argc > 1 ? "sixteen bytes..." : "seven..";
    char small[8];
    memset(small, 0, sizeof small);

    if (strcmp(call, "memcpy") == 0 || argc == 1)
        memcpy(small, "0123456789abcdef", length);
    if (strcmp(call, "strcpy") == 0 || argc == 1)
        strcpy(small, text);
    if (strcmp(call, "strcat") == 0 || argc == 1) {
        small[0] = '\0';
        strcat(small, text);
    }
    if (strcmp(call, "sprintf") == 0 || argc == 1)
        sprintf(small, "%s", text);
    if (strcmp(call, "snprintf") == 0 || argc == 1)
        snprintf(small, length, "%s", text);
    if (strcmp(call, "vsnprintf") == 0 || argc == 1)
        format_into_eight(length, "%s", text);
    if (strcmp(call, "read") == 0 || argc == 1)
        if (read(0, small, length) < 0)
            return 1;
    if (strcmp(call, "fgets") == 0 || argc == 1)
        fgets(small, (int)length, stdin);
    printf("fortified: %s\n", argc > 1 ? "not stopped" : "within bounds");
    fprintf(stdout, "fortified: %d\n", (int)strlen(text));
    return argc > 1;
}
