// psignal: a signal's description on descriptor 2, as perror does for an
// error number.
#include <signal.h>
#include <stdio.h>

namespace libc {
namespace {

constinit const char *const signal_descriptions[32] = {
    nullptr,
    "Hangup",                    // SIGHUP
    "Interrupt",                 // SIGINT
    "Quit",                      // SIGQUIT
    "Illegal instruction",       // SIGILL
    "Trace/breakpoint trap",     // SIGTRAP
    "Aborted",                   // SIGABRT
    "Bus error",                 // SIGBUS
    "Floating point exception",  // SIGFPE
    "Killed",                    // SIGKILL
    "User defined signal 1",     // SIGUSR1
    "Segmentation fault",        // SIGSEGV
    "User defined signal 2",     // SIGUSR2
    "Broken pipe",               // SIGPIPE
    "Alarm clock",               // SIGALRM
    "Terminated",                // SIGTERM
    "Stack fault",               // SIGSTKFLT
    "Child exited",              // SIGCHLD
    "Continued",                 // SIGCONT
    "Stopped (signal)",          // SIGSTOP
    "Stopped",                   // SIGTSTP
    "Stopped (tty input)",       // SIGTTIN
    "Stopped (tty output)",      // SIGTTOU
    "Urgent I/O condition",      // SIGURG
    "CPU time limit exceeded",   // SIGXCPU
    "File size limit exceeded",  // SIGXFSZ
    "Virtual timer expired",     // SIGVTALRM
    "Profiling timer expired",   // SIGPROF
    "Window changed",            // SIGWINCH
    "I/O possible",              // SIGIO
    "Power failure",             // SIGPWR
    "Bad system call",           // SIGSYS
};

}  // namespace
}  // namespace libc

extern "C" [[gnu::weak]] void psignal(int sig, const char *s)
{
    if (s != nullptr && s[0] != '\0')
        dprintf(2, "%s: ", s);
    if (sig >= 1 && sig < 32)
        dprintf(2, "%s\n", libc::signal_descriptions[sig]);
    else if (sig >= SIGRTMIN && sig <= SIGRTMAX)
        dprintf(2, "Real-time signal %d\n", sig - SIGRTMIN);
    else
        dprintf(2, "Unknown signal %d\n", sig);
}
