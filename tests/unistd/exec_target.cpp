// Started by exec_program: prints the vectors it was given, leaving out
// PATH, whose value names the build tree.
#include <stdio.h>
#include <string.h>

int main(int argc, char **argv, char **envp)
{
    printf("argc=%d argv:", argc);
    for (int i = 0; i < argc; ++i)
        printf(" %s", argv[i]);
    printf("\nenv:");
    for (char **e = envp; *e != nullptr; ++e) {
        if (strncmp(*e, "PATH=", 5) != 0)
            printf(" %s", *e);
    }
    printf("\n");
    return 0;
}
