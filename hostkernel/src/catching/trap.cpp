// Catching the program's calls by a trap: the seccomp filter turns each
// into SIGSYS, whose handler carries it out; the other signal handlers
// report how the program ended.
#include "catching/trap.h"

#include "calls/kernel.h"
#include "catching/direct.h"
#include "catching/seccomp_filter.h"
#include "guest/guest_memory.h"

#include <linux/audit.h>
#include <signal.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <ucontext.h>
#include <unistd.h>

#include <cerrno>
#include <exception>
#include <new>

namespace hk {

namespace {

constexpr size_t SIGNAL_STACK_SIZE = 1024 * 1024;

// ---- messages that must work inside signal handlers ------------------------

struct Text {
    char data[1024];
    size_t size = 0;
    Text &put(const char *s)
    {
        while (*s && size < sizeof data - 1)
            data[size++] = *s++;
        return *this;
    }
    Text &dec(long v)
    {
        char digits[24];
        int n = 0;
        unsigned long u = v < 0 ? 0ul - static_cast<unsigned long>(v) : static_cast<unsigned long>(v);
        do {
            digits[n++] = static_cast<char>('0' + u % 10);
            u /= 10;
        } while (u);
        if (v < 0)
            put("-");
        while (n > 0 && size < sizeof data - 1)
            data[size++] = digits[--n];
        return *this;
    }
    Text &hex(uint64_t v)
    {
        char digits[20];
        int n = 0;
        do {
            digits[n++] = "0123456789abcdef"[v & 15];
            v >>= 4;
        } while (v);
        put("0x");
        while (n > 0 && size < sizeof data - 1)
            data[size++] = digits[--n];
        return *this;
    }
    void say()
    {
        data[size++] = '\n';
        if (kernel.message_fd >= 0) {
            ssize_t ignored = write(kernel.message_fd, data, size);
            (void)ignored;
        }
    }
};

void put_signal_name(Text &t, int sig)
{
    const char *abbrev = sigabbrev_np(sig);
    if (abbrev) {
        t.put("SIG").put(abbrev);
    } else if (sig >= SIGRTMIN && sig <= SIGRTMAX) {
        t.put("SIGRTMIN+").dec(sig - SIGRTMIN);
    } else {
        t.put("signal ").dec(sig);
    }
}

uint64_t context_rip(void *context)
{
    return static_cast<uint64_t>(static_cast<ucontext_t *>(context)->uc_mcontext.gregs[REG_RIP]);
}

// The instruction the program was at, as it sees it (a direct call is at
// its gate).
uint64_t program_rip(void *context) { return direct_program_address(context_rip(context)); }

// SIGPIPE ends a writer whose reader has gone, which is how a pipeline
// such as `yes | head` ends: like a shell, hostkernel says nothing then.
[[noreturn]] void die_of_signal(int sig, uint64_t at)
{
    if (sig != SIGPIPE) {
        Text t;
        t.put("hostkernel: ").put(kernel.program.c_str()).put(" killed by signal ").dec(sig).put(" (");
        put_signal_name(t, sig);
        t.put(") at ").hex(at);
        t.say();
    }
    write_call_summary();
    _exit(128 + sig);
}

[[noreturn]] void die_internal(int sig, uint64_t at)
{
    Text t;
    t.put("hostkernel: internal error: ");
    put_signal_name(t, sig);
    t.put(" at ").hex(at).put(" while carrying out the call at ").hex(servicing_at);
    t.say();
    _exit(EXIT_INTERNAL);
}

// An exception nothing caught (out of memory, say) is hostkernel's own
// failure, not a signal that ended the program.
[[noreturn]] void on_terminate()
{
    const char *what = "uncaught exception";
    try {
        if (std::exception_ptr e = std::current_exception())
            std::rethrow_exception(e);
    } catch (const std::bad_alloc &) {
        what = "out of memory";
    } catch (...) {
    }
    Text t;
    t.put("hostkernel: internal error: ").put(what);
    if (servicing_at != 0)
        t.put(" while carrying out the call at ").hex(servicing_at);
    if (kernel.message_fd < 0)
        kernel.message_fd = 2;
    t.say();
    _exit(EXIT_INTERNAL);
}

// ---- carrying out a trapped call ---------------------------------------

void service(ucontext_t *uc, uint64_t at)
{
    greg_t *g = uc->uc_mcontext.gregs;
    long args[6] = {g[REG_RDI], g[REG_RSI], g[REG_RDX], g[REG_R10], g[REG_R8], g[REG_R9]};
    g[REG_RAX] = dispatch(g[REG_RAX], args, at);
    static constexpr int CLOBBER_SLOTS[] = {REG_RBX, REG_RBP, REG_R12, REG_R13, REG_R14, REG_R15};
    apply_clobber(g, CLOBBER_SLOTS);
}

void on_sigsys(int, siginfo_t *info, void *context)
{
    int saved_errno = errno;
    auto *uc = static_cast<ucontext_t *>(context);
    uint64_t after = reinterpret_cast<uint64_t>(info->si_call_addr);
    if (info->si_arch == AUDIT_ARCH_I386) {
        service(uc, after - 2);
    } else {
        Text t;
        t.put("hostkernel: ").put(kernel.program.c_str()).put(": native syscall ").dec(info->si_syscall);
        t.put(" at ").hex(after - 2);
        t.put(" refused; programs for the OS enter the kernel through int 0x80 only");
        t.say();
        _exit(EXIT_NATIVE_SYSCALL);
    }
    errno = saved_errno;
}

bool is_int80(uint64_t rip)
{
    unsigned char bytes[2];
    return guest_read(rip, bytes, 2) && bytes[0] == 0xcd && bytes[1] == 0x80;
}

void on_sigsegv(int sig, siginfo_t *, void *context)
{
    int saved_errno = errno;
    auto *uc = static_cast<ucontext_t *>(context);
    uint64_t rip = context_rip(context);
    if (servicing_at != 0)
        die_internal(sig, rip);
    if (sig == SIGSEGV && rip >= kernel.guest_low && rip < kernel.guest_high && is_int80(rip)) {
        // A host kernel without 32-bit emulation faults on int 0x80.
        service(uc, rip);
        uc->uc_mcontext.gregs[REG_RIP] = static_cast<greg_t>(rip + 2);
        errno = saved_errno;
        return;
    }
    die_of_signal(sig, program_rip(context));
}

void on_fatal(int sig, siginfo_t *, void *context)
{
    uint64_t at = servicing_at != 0 ? servicing_at : program_rip(context);
    die_of_signal(sig, at);
}

bool install_handlers(std::string &error)
{
    void *stack = mmap(nullptr, SIGNAL_STACK_SIZE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (stack == MAP_FAILED) {
        error = std::string("cannot map the signal stack: ") + strerror(errno);
        return false;
    }
    stack_t ss{};
    ss.ss_sp = stack;
    ss.ss_size = SIGNAL_STACK_SIZE;
    if (sigaltstack(&ss, nullptr) != 0) {
        error = std::string("sigaltstack: ") + strerror(errno);
        return false;
    }
    auto install = [](int sig, void (*handler)(int, siginfo_t *, void *)) {
        struct sigaction sa {};
        sa.sa_sigaction = handler;
        sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&sa.sa_mask);
        return sigaction(sig, &sa, nullptr) == 0;
    };
    bool ok = install(SIGSYS, on_sigsys) && install(SIGSEGV, on_sigsegv) && install(SIGBUS, on_sigsegv) &&
              install(SIGILL, on_sigsegv) && install(SIGFPE, on_sigsegv);
    static constexpr int FATAL[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGTRAP,   SIGABRT,  SIGUSR1, SIGUSR2,
                                    SIGPIPE, SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU,  SIGXFSZ, SIGVTALRM,
                                    SIGPROF, SIGIO,   SIGPWR};
    for (int sig : FATAL)
        ok = ok && install(sig, on_fatal);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig)
        install(sig, on_fatal);
    if (!ok)
        error = std::string("sigaction: ") + strerror(errno);
    return ok;
}

// Traps every 32-bit call (int 0x80) and every native call issued from
// the program's executable segments; everything else (hostkernel's own
// calls, wherever its code and libraries lie) passes.
bool install_filter(const std::vector<CodeRange> &ranges, std::string &error)
{
    if (!install_seccomp_filter(seccomp_trap_filter(ranges))) {
        error = std::string("cannot install the seccomp filter: ") + strerror(errno);
        return false;
    }
    return true;
}

// ---- syscall user dispatch ---------------------------------------------

#ifndef PR_SET_SYSCALL_USER_DISPATCH
#define PR_SET_SYSCALL_USER_DISPATCH 59
#endif
constexpr unsigned long DISPATCH_ON = 1;  // every call from outside the range

// Every call whose instruction ends at or below CODE_CEILING -- the
// program's code lies there, hostkernel's and its libraries' above --
// becomes SIGSYS, int 0x80 as a 32-bit call, syscall as a native one.
// Linux drops the setting on fork and execve.
bool dispatch_calls_to_handler()
{
    const unsigned long allowed_from = CODE_CEILING + 1;
    return prctl(PR_SET_SYSCALL_USER_DISPATCH, DISPATCH_ON, allowed_from, ~0UL - allowed_from, 0) == 0;
}

// A forked child is not caught until it asks again.
void dispatch_again_in_child()
{
    if (dispatch_calls_to_handler())
        return;
    Text t;
    t.put("hostkernel: internal error: cannot set up syscall user dispatch in the child: ").put(strerror(errno));
    t.say();
    _exit(EXIT_INTERNAL);
}

}  // namespace

void install_failure_handler() { std::set_terminate(on_terminate); }

bool install_trap(const std::vector<CodeRange> &code, bool seccomp, std::string &error)
{
    if (!install_handlers(error))
        return false;
    if (!seccomp && dispatch_calls_to_handler()) {
        kernel.after_fork_in_child = dispatch_again_in_child;
        return true;
    }
    return install_filter(code, error);
}

}  // namespace hk
