// Run by iso_tty_check with a terminal on its standard input and output:
// with the iso layer both are line buffered and stderr is unbuffered.
#include <stdio.h>

int main()
{
    puts("line one");
    fputs("part", stdout);
    fputs("ial\n", stdout);
    fputs("prompt? ", stdout);
    int c = getchar();
    printf("modes %d %d %d got %c\n", stdin->buf_mode, stdout->buf_mode, stderr->buf_mode, c);
    return 0;
}
