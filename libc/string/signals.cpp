// strsignal: signal numbers as text.  The OS delivers no signals, but
// programs name them by the Linux numbers, so the texts are the ones Linux
// programs print for those numbers.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

namespace libc {

namespace {

constexpr int SIGNAL_TEXT_COUNT = 32;
// The real-time signals, numbered from 0 at the first of them.
constexpr int REALTIME_FIRST = 34;
constexpr int REALTIME_LAST = 64;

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

void append(size_t &n, char c)
{
    if (n < sizeof strsignal_buf - 1)
        strsignal_buf[n++] = c;
}

void append_text(size_t &n, const char *s)
{
    for (; *s != '\0'; ++s)
        append(n, *s);
}

void append_decimal(size_t &n, int value)
{
    uint32_t magnitude = static_cast<uint32_t>(value);
    if (value < 0) {
        append(n, '-');
        magnitude = 0u - magnitude;
    }
    char reversed[10];
    int digits = 0;
    do {
        reversed[digits++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    while (digits > 0)
        append(n, reversed[--digits]);
}

void build_signal_text(int sig)
{
    size_t n = 0;
    if (sig > 0 && sig < SIGNAL_TEXT_COUNT) {
        append_text(n, signal_texts[sig]);
    } else if (sig >= REALTIME_FIRST && sig <= REALTIME_LAST) {
        append_text(n, "Real-time signal ");
        append_decimal(n, sig - REALTIME_FIRST);
    } else {
        append_text(n, "Unknown signal ");
        append_decimal(n, sig);
    }
    strsignal_buf[n] = '\0';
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
