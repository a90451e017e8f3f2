// entryprobe: prints the arguments and environment a program received and
// checks that both vectors arrive null-terminated where the start-up
// convention puts them.  Exit status 0 for PASS, 1 for FAIL.
#include <stdio.h>
#include <stdlib.h>

namespace {

constexpr int MAX_ENV_PRINTED = 64;

// Prints argv[0] ... and returns argv_null: 1 when the first null pointer
// is exactly at index argc.  At most argc + 1 entries are read.
int walk_arguments(int argc, char **argv)
{
    if (argc < 0)
        return 0;
    for (int i = 0;; ++i) {
        if (argv[i] == nullptr)
            return i == argc ? 1 : 0;
        printf("entryprobe: argv[%d]=%s\n", i, argv[i]);
        if (i + 1 > argc)
            return 0;
    }
}

// Prints up to 64 entries; returns envp_null and stores the count printed.
int walk_environment(char **envp, int *envc)
{
    *envc = 0;
    if (envp == nullptr)
        return 1;
    int i = 0;
    while (envp[i] != nullptr) {
        if (i == MAX_ENV_PRINTED) {
            *envc = i;
            return 0;
        }
        printf("entryprobe: envp[%d]=%s\n", i, envp[i]);
        ++i;
    }
    *envc = i;
    return 1;
}

const char *value_or_unset(const char *name)
{
    const char *value = getenv(name);
    return value != nullptr ? value : "(unset)";
}

}  // namespace

int main(int argc, char **argv, char **envp)
{
    printf("entryprobe: argc=%d\n", argc);
    int argv_null = walk_arguments(argc, argv);
    int envc = 0;
    int envp_null = walk_environment(envp, &envc);
    printf("entryprobe: envc=%d\n", envc);
    printf("entryprobe: PATH=%s\n", value_or_unset("PATH"));
    printf("entryprobe: HOME=%s\n", value_or_unset("HOME"));
    if (argv_null == 1 && argc > 0 && envp_null == 1) {
        printf("entryprobe: PASS\n");
        return 0;
    }
    printf("entryprobe: FAIL argc=%d argv_null=%d envp_null=%d\n", argc, argv_null, envp_null);
    return 1;
}
