// strsignal: signal numbers as text.  The OS delivers no signals, but
// programs name them by the Linux numbers, so the texts are the ones Linux
// programs print for those numbers.
#include <signal.h>
#include <stddef.h>
#include <string.h>

#include "libc/string/message.h"

namespace libc {

namespace {

constexpr int SIGNAL_TEXT_COUNT = SIGSYS + 1;

constinit const char *const signal_texts[SIGNAL_TEXT_COUNT] = {
    nullptr,
    "Hangup",                     // SIGHUP
    "Interrupt",                  // SIGINT
    "Quit",                       // SIGQUIT
    "Illegal instruction",        // SIGILL
    "Trace/breakpoint trap",      // SIGTRAP
    "Aborted",                    // SIGABRT
    "Bus error",                  // SIGBUS
    "Floating point exception",   // SIGFPE
    "Killed",                     // SIGKILL
    "User defined signal 1",      // SIGUSR1
    "Segmentation fault",         // SIGSEGV
    "User defined signal 2",      // SIGUSR2
    "Broken pipe",                // SIGPIPE
    "Alarm clock",                // SIGALRM
    "Terminated",                 // SIGTERM
    "Stack fault",                // SIGSTKFLT
    "Child exited",               // SIGCHLD
    "Continued",                  // SIGCONT
    "Stopped (signal)",           // SIGSTOP
    "Stopped",                    // SIGTSTP
    "Stopped (tty input)",        // SIGTTIN
    "Stopped (tty output)",       // SIGTTOU
    "Urgent I/O condition",       // SIGURG
    "CPU time limit exceeded",    // SIGXCPU
    "File size limit exceeded",   // SIGXFSZ
    "Virtual timer expired",      // SIGVTALRM
    "Profiling timer expired",    // SIGPROF
    "Window changed",             // SIGWINCH
    "I/O possible",               // SIGIO
    "Power failure",              // SIGPWR
    "Bad system call",            // SIGSYS
};

// strsignal's result; every call rewrites it.  The longest text,
// "Unknown signal -2147483648", has 26 characters.
constinit char strsignal_buf[32] = {};

void build_signal_text(int sig)
{
    message text = {strsignal_buf, sizeof strsignal_buf, 0};
    if (sig > 0 && sig < SIGNAL_TEXT_COUNT) {
        message_add(&text, signal_texts[sig]);
    } else if (sig >= SIGRTMIN && sig <= SIGRTMAX) {
        // The real-time signals are numbered from 0 at the first of them.
        message_add(&text, "Real-time signal ");
        message_add_signed(&text, sig - SIGRTMIN);
    } else {
        message_add(&text, "Unknown signal ");
        message_add_signed(&text, sig);
    }
    message_end(&text);
}

}  // namespace

}  // namespace libc

extern "C" {

[[gnu::weak]] char *strsignal(int sig)
{
    libc::build_signal_text(sig);
    return libc::strsignal_buf;
}

}  // extern "C"
