// A child that forks and starts a program anew tries every descriptor
// entry of its parent's process: none of them may reach hostkernel's own
// descriptors (its trace file, its copy of stderr), whatever their numbers.
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

extern char **environ;

namespace {

// The parent's own descriptors are 0 to 3 (3 the pipe's reading end).
void try_parent_entries(const char *parent)
{
    for (int fd = 4; fd < 1100; ++fd) {
        char path[64];
        snprintf(path, sizeof path, "/proc/%s/fd/%d", parent, fd);
        int f = open(path, O_WRONLY | O_APPEND);
        if (f < 0)
            continue;
        write(f, "\nOVERWRITTEN\n", 13);
        close(f);
        printf("reached %s\n", path);
    }
    printf("child done\n");
}

}  // namespace

// argv[1]: the path the program starts itself anew from.
int main(int argc, char **argv)
{
    if (argc > 2 && strcmp(argv[1], "child") == 0) {
        try_parent_entries(argv[2]);
        return 0;
    }
    if (argc < 2)
        return 1;
    int p[2];
    if (pipe(p) != 0)
        return 1;
    char parent[16];
    snprintf(parent, sizeof parent, "%d", static_cast<int>(getpid()));
    if (fork() == 0) {
        close(p[0]);
        char child[] = "child";
        char *args[] = {argv[1], child, parent, nullptr};
        execve(argv[1], args, environ);
        _exit(1);
    }
    close(p[1]);
    char c;
    while (read(p[0], &c, 1) > 0) {
    }
    printf("parent done\n");
    return 0;
}
