// Cost of one call through the gate: a program for the OS makes getpid
// calls through sys_raw0 under hostkernel, trapped (int 0x80) and with
// --direct; the same run measures a native getpid system call and the
// delivery of one signal to an empty handler, which every trapped call
// needs.  Prints cycles per call and the ratios.
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

unsigned long cycles()
{
    unsigned lo, hi;
    asm volatile("lfence\n\trdtsc" : "=a"(lo), "=d"(hi));
    return (static_cast<unsigned long>(hi) << 32) | lo;
}

void empty_handler(int) {}

double native_call_cycles(unsigned long calls)
{
    unsigned long start = cycles();
    for (unsigned long i = 0; i < calls; ++i)
        syscall(SYS_getpid);
    return double(cycles() - start) / double(calls);
}

double signal_cycles(unsigned long count)
{
    struct sigaction sa = {};
    sa.sa_handler = empty_handler;
    sigaction(SIGUSR1, &sa, nullptr);
    pid_t pid = getpid();
    pid_t tid = static_cast<pid_t>(syscall(SYS_gettid));
    unsigned long start = cycles();
    for (unsigned long i = 0; i < count; ++i)
        syscall(SYS_tgkill, pid, tid, SIGUSR1);
    return double(cycles() - start) / double(count);
}

double guest_call_cycles(unsigned long calls, const char *mode)
{
    // The paths are quoted: a build directory may contain spaces.
    std::string command = std::string("'") + HOSTKERNEL_PATH + "' " + mode + " '" + GATE_GUEST_PATH + "' " +
                          std::to_string(calls);
    FILE *p = popen(command.c_str(), "r");
    if (p == nullptr)
        return -1;
    double value = -1;
    if (std::fscanf(p, "%lf", &value) != 1)
        value = -1;
    pclose(p);
    return value;
}

}  // namespace

int main(int argc, char **argv)
{
    unsigned long calls = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 200000;
    native_call_cycles(calls / 10);  // warm up
    double native = native_call_cycles(calls);
    double signal = signal_cycles(calls);
    double trapped = guest_call_cycles(calls, "");
    double direct = guest_call_cycles(calls, "--direct");
    if (trapped <= 0 || direct <= 0) {
        std::fprintf(stderr, "gate_bench: running the guest under hostkernel failed\n");
        return 1;
    }
    std::printf("cycles per call: native getpid %.0f, signal delivery %.0f, trapped getpid %.0f, "
                "direct getpid %.0f\n",
                native, signal, trapped, direct);
    std::printf("ratios: trapped/native = %.2f, trapped/signal delivery = %.2f, direct/native = %.2f\n",
                trapped / native, trapped / signal, direct / native);
    return 0;
}
