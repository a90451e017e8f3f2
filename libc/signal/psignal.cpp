// psignal: a signal's description on descriptor 2, as perror does for an
// error number.  The text is strsignal's (and so rewrites its buffer).
#include <signal.h>
#include <stdio.h>
#include <string.h>

#include "libc/format/format.h"

// A failed write sets stderr's error indicator, as perror's does.
extern "C" [[gnu::weak]] void psignal(int sig, const char *s)
{
    if (s != nullptr && s[0] != '\0')
        libc::format_to_descriptor(stderr, 2, "%s: ", s);
    libc::format_to_descriptor(stderr, 2, "%s\n", strsignal(sig));
}
