/* Each argument names a checked call asked to go one byte past its buffer,
 * or the stack protector's failure itself: the program must end there. */
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    char buf[8];
    const char *call = argc > 1 ? argv[1] : "";
    printf("before\n");
    if (strcmp(call, "memcpy") == 0)
        __memcpy_chk(buf, "012345678", 9, sizeof buf);
    else if (strcmp(call, "strcpy") == 0)
        __strcpy_chk(buf, "12345678", sizeof buf);
    else if (strcmp(call, "strcat") == 0) {
        strcpy(buf, "1234");
        __strcat_chk(buf, "5678", sizeof buf);
    } else if (strcmp(call, "strncat") == 0) {
        strcpy(buf, "1234");
        __strncat_chk(buf, "56789", 4, sizeof buf);
    } else if (strcmp(call, "sprintf") == 0)
        __sprintf_chk(buf, 1, sizeof buf, "%s%d", "abcd", 1234);
    else if (strcmp(call, "snprintf") == 0)
        __snprintf_chk(buf, 9, 1, sizeof buf, "%d", 1);
    else if (strcmp(call, "read") == 0)
        __read_chk(0, buf, 9, sizeof buf);
    else if (strcmp(call, "fgets") == 0)
        __fgets_chk(buf, sizeof buf, 9, stdin);
    else if (strcmp(call, "fread") == 0)
        __fread_chk(buf, sizeof buf, 3, 3, stdin);
    else if (strcmp(call, "realpath") == 0)
        __realpath_chk("/tmp", buf, sizeof buf);
    else if (strcmp(call, "stack") == 0)
        __stack_chk_fail();
    printf("not stopped\n");
    return 0;
}
