// Run by iso_tty_check with a terminal on its standard input and output:
// with the iso layer both are line buffered and stderr is unbuffered, and
// a stream fdopen makes on the terminal is line buffered too.
#include <stdio.h>
#include <unistd.h>

int main()
{
    puts("line one");
    fputs("part", stdout);
    fputs("ial\n", stdout);
    fputs("prompt? ", stdout);
    int c = getchar();
    FILE *terminal = fdopen(dup(1), "w");
    int terminal_mode = terminal != NULL ? terminal->buf_mode : -1;
    printf("modes %d %d %d %d got %c\n", stdin->buf_mode, stdout->buf_mode, stderr->buf_mode, terminal_mode, c);
    return 0;
}
