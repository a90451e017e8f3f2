// exec_program MODE DIR: starts DIR/unistd_exec_target through one exec
// form.  The search forms get PATH "/tmp/none:/tmp/denied:DIR", where
// /tmp/denied/unistd_exec_target exists but may not be run; mode "refused"
// leaves DIR out.  Only a failed exec comes back here, and says so.
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

char target[] = "unistd_exec_target";
char first[] = "first";
char second[] = "second";
char entry[] = "ONLY=1";
char *own_env[] = {entry, nullptr};

void make_refused_copy()
{
    mkdir("/tmp/denied", 0755);
    int fd = open("/tmp/denied/unistd_exec_target", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    close(fd);
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 3)
        return 2;
    const char *mode = argv[1];
    const char *dir = argv[2];
    char search[4200];
    snprintf(search, sizeof search, "/tmp/none:/tmp/denied:%s", dir);
    make_refused_copy();
    setenv("PATH", search, 1);
    char full[4200];
    snprintf(full, sizeof full, "%s/%s", dir, target);
    char *vector[] = {target, first, second, nullptr};

    if (strcmp(mode, "execvp") == 0)
        execvp(target, vector);
    else if (strcmp(mode, "execvpe") == 0)
        execvpe(target, vector, own_env);
    else if (strcmp(mode, "execlp") == 0)
        execlp(target, "named", "a", "b", "c", nullptr);
    else if (strcmp(mode, "execl") == 0)
        execl(full, "plain", nullptr);
    else if (strcmp(mode, "execle") == 0)
        execle(full, "withenv", "z", nullptr, own_env);
    else if (strcmp(mode, "refused") == 0) {
        setenv("PATH", "/tmp/none:/tmp/denied", 1);
        execvp(target, vector);
    }
    perror("exec");
    return 1;
}
