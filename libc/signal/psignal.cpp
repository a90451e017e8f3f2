// psignal: a signal's description on stderr, as perror does for an error
// number.  The text is strsignal's (and so rewrites its buffer).
#include <signal.h>
#include <string.h>

#include "libc/string/errors.h"

extern "C" [[gnu::weak]] void psignal(int sig, const char *s)
{
    libc::write_diagnostic_prefix(s);
    libc::write_diagnostic_text(strsignal(sig));
}
