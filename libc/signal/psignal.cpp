// psignal: a signal's description on descriptor 2, as perror does for an
// error number.  The text is strsignal's (and so rewrites its buffer).
#include <signal.h>
#include <stdio.h>
#include <string.h>

extern "C" [[gnu::weak]] void psignal(int sig, const char *s)
{
    if (s != nullptr && s[0] != '\0')
        dprintf(2, "%s: ", s);
    dprintf(2, "%s\n", strsignal(sig));
}
