// Starting the program and trapping its calls: the seccomp filter, the
// signal handlers and the jump to the entry point.
#include "kernel.h"

#include "direct.h"
#include "elf_loader.h"
#include "guest_memory.h"
#include "start_stack.h"

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <exception>
#include <iterator>
#include <new>

namespace hk {

KernelState kernel;

namespace {

constexpr size_t STACK_SIZE = 8 * 1024 * 1024;
constexpr size_t STACK_GUARD = 64 * 1024;
constexpr size_t SIGNAL_STACK_SIZE = 1024 * 1024;

// Set while a call is carried out: the address of its int 0x80.
volatile uint64_t servicing_at = 0;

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

[[noreturn]] void die_of_signal(int sig, uint64_t at)
{
    Text t;
    t.put("hostkernel: ").put(kernel.program.c_str()).put(" killed by signal ").dec(sig).put(" (");
    put_signal_name(t, sig);
    t.put(") at ").hex(at);
    t.say();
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

// ---- the seccomp filter -----------------------------------------------

// Appends the test of one code range: a native call whose return address
// (the instruction after its `syscall`) lies in (start, end] traps, so an
// instruction ending right at the range's end counts as inside.
void append_range_test(std::vector<sock_filter> &code, const CodeRange &range)
{
    constexpr uint32_t IP_LO = offsetof(seccomp_data, instruction_pointer);
    constexpr uint32_t IP_HI = IP_LO + 4;
    const uint32_t sl = static_cast<uint32_t>(range.start), sh = static_cast<uint32_t>(range.start >> 32);
    const uint32_t el = static_cast<uint32_t>(range.end), eh = static_cast<uint32_t>(range.end >> 32);
    // Index (relative):                                                      jt  jf
    const sock_filter test[] = {
        /* 0 */ BPF_STMT(BPF_LD | BPF_W | BPF_ABS, IP_HI),
        /* 1 */ BPF_JUMP(BPF_JMP | BPF_JGT | BPF_K, sh, 3, 0),      // -> 5 above start
        /* 2 */ BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, sh, 0, 8),      // -> 11 next range
        /* 3 */ BPF_STMT(BPF_LD | BPF_W | BPF_ABS, IP_LO),
        /* 4 */ BPF_JUMP(BPF_JMP | BPF_JGT | BPF_K, sl, 0, 6),      // -> 11 next range
        /* 5 */ BPF_STMT(BPF_LD | BPF_W | BPF_ABS, IP_HI),
        /* 6 */ BPF_JUMP(BPF_JMP | BPF_JGT | BPF_K, eh, 4, 0),      // -> 11 next range
        /* 7 */ BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, eh, 0, 2),      // -> 10 trap
        /* 8 */ BPF_STMT(BPF_LD | BPF_W | BPF_ABS, IP_LO),
        /* 9 */ BPF_JUMP(BPF_JMP | BPF_JGT | BPF_K, el, 1, 0),      // -> 11 next range
        /* 10 */ BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_TRAP),
    };
    code.insert(code.end(), std::begin(test), std::end(test));
}

// Traps every 32-bit call (int 0x80) and every native call issued from
// the program's executable segments; everything else (hostkernel's own
// calls, wherever its code and libraries lie) passes.
bool install_filter(const std::vector<CodeRange> &ranges, std::string &error)
{
    constexpr uint32_t ARCH = offsetof(seccomp_data, arch);
    std::vector<sock_filter> code = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, ARCH),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_I386, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_TRAP),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    for (const CodeRange &range : ranges)
        append_range_test(code, range);
    code.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    sock_fprog program{static_cast<unsigned short>(code.size()), code.data()};
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program, 0, 0) != 0) {
        error = std::string("cannot install the seccomp filter: ") + strerror(errno);
        return false;
    }
    return true;
}

// ---- descriptors of hostkernel's own -----------------------------------

// The lowest number of hostkernel's own descriptors: far above what a
// program opens, within the descriptor limit.
long out_of_reach_base()
{
    rlimit limit{};
    long base = 1000;
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        static_cast<long>(limit.rlim_cur) - 16 < base)
        base = static_cast<long>(limit.rlim_cur) - 16;
    return base < 3 ? 3 : base;
}

int move_out_of_reach(int fd)
{
    long base = out_of_reach_base();
    if (fd >= base) {
        fcntl(fd, F_SETFD, FD_CLOEXEC);
        return fd;
    }
    int high = fcntl(fd, F_DUPFD_CLOEXEC, static_cast<int>(base));
    if (high < 0) {
        // Only a descriptor that is open may stay where it is.
        if (fcntl(fd, F_SETFD, FD_CLOEXEC) < 0)
            return -1;
        return fd;
    }
    close(fd);
    return high;
}

// A copy of `fd` among hostkernel's own descriptors: made straight out of
// reach where it can be, else low and moved up.  -1 when no copy is made.
int copy_out_of_reach(int fd)
{
    int high = fcntl(fd, F_DUPFD_CLOEXEC, static_cast<int>(out_of_reach_base()));
    if (high >= 0)
        return high;
    int low = fcntl(fd, F_DUPFD_CLOEXEC, 3);
    return low < 0 ? -1 : move_out_of_reach(low);
}

// A closed 0, 1 or 2 would be handed out by the next open, to a file of
// hostkernel's or of the program; /dev/null holds the place.
bool fill_standard_descriptors()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF)
            continue;
        int null_fd = open("/dev/null", O_RDWR);
        if (null_fd < 0)
            return false;
        if (null_fd != fd) {
            dup2(null_fd, fd);
            close(null_fd);
        }
    }
    return true;
}

// Opens --trace=FILE (created, or emptied when it is a regular file),
// refusing the program's own file.  -1 with `reason` on failure.
int open_trace_file(const std::string &path, const std::string &program, std::string &reason)
{
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        reason = strerror(errno);
        return -1;
    }
    struct stat trace_st {}, program_st {};
    if (fstat(fd, &trace_st) == 0 && stat(program.c_str(), &program_st) == 0 &&
        trace_st.st_dev == program_st.st_dev && trace_st.st_ino == program_st.st_ino) {
        close(fd);
        reason = "it is PROGRAM";
        return -1;
    }
    if (S_ISREG(trace_st.st_mode) && ftruncate(fd, 0) != 0) {
        reason = strerror(errno);
        close(fd);
        return -1;
    }
    return fd;
}

std::vector<std::string> build_environment(const Options &o, char **environment)
{
    std::vector<std::string> env;
    if (!o.env_clear)
        for (char **e = environment; e && *e; ++e)
            env.emplace_back(*e);
    for (const EnvStep &step : o.env_steps) {
        if (!step.generated) {
            env.push_back(step.entry);
            continue;
        }
        for (long i = 0; i < step.count; ++i)
            env.push_back("HKVAR" + std::to_string(i) + "=" + std::to_string(i));
    }
    return env;
}

std::vector<std::string> options_to_pass_on(const Options &o)
{
    std::vector<std::string> words;
    if (o.test_calls)
        words.emplace_back("--test-calls");
    for (const std::string &spec : o.inject)
        words.push_back("--inject=" + spec);
    for (const PathMapping &m : o.maps)
        words.push_back("--map=" + m.guest + "=" + m.host);
    if (o.direct)
        words.emplace_back("--direct");
    return words;
}

}  // namespace

int take_clobber_register()
{
    int index = kernel.clobber_on_return;
    kernel.clobber_on_return = -1;
    return index;
}

long dispatch(long number, const long args[6], uint64_t at)
{
    servicing_at = at;
    long result = carry_out(number, args, at);
    servicing_at = 0;
    return result;
}

void say(const std::string &line)
{
    std::string text = line + "\n";
    int fd = kernel.message_fd >= 0 ? kernel.message_fd : 2;
    ssize_t ignored = write(fd, text.data(), text.size());
    (void)ignored;
}

}  // namespace hk

// The program's entry address, read by hk_enter_program.
extern "C" {
uint64_t hk_guest_entry = 0;
}

// Jumps to the program: rsp at the argc word, every other general register
// zero, the direction flag clear, the vector registers zero.
extern "C" [[noreturn]] void hk_enter_program(uint64_t stack_pointer);
asm(R"(
    .text
    .globl hk_enter_program
    .type hk_enter_program, @function
hk_enter_program:
    mov %rdi, %rsp
    cld
    pxor %xmm0, %xmm0
    pxor %xmm1, %xmm1
    pxor %xmm2, %xmm2
    pxor %xmm3, %xmm3
    pxor %xmm4, %xmm4
    pxor %xmm5, %xmm5
    pxor %xmm6, %xmm6
    pxor %xmm7, %xmm7
    pxor %xmm8, %xmm8
    pxor %xmm9, %xmm9
    pxor %xmm10, %xmm10
    pxor %xmm11, %xmm11
    pxor %xmm12, %xmm12
    pxor %xmm13, %xmm13
    pxor %xmm14, %xmm14
    pxor %xmm15, %xmm15
    xor %eax, %eax
    xor %ebx, %ebx
    xor %ecx, %ecx
    xor %edx, %edx
    xor %esi, %esi
    xor %edi, %edi
    xor %ebp, %ebp
    xor %r8d, %r8d
    xor %r9d, %r9d
    xor %r10d, %r10d
    xor %r11d, %r11d
    xor %r12d, %r12d
    xor %r13d, %r13d
    xor %r14d, %r14d
    xor %r15d, %r15d
    jmp *hk_guest_entry(%rip)
    .size hk_enter_program, .-hk_enter_program
)");

namespace hk {

int run(const Options &o, char **environment, char *self_name)
{
    std::set_terminate(on_terminate);
    kernel.program = escaped(o.program);
    kernel.host_environ = environment;
    kernel.self_name = self_name;
    kernel.rerun_options = options_to_pass_on(o);
    kernel.test_calls = o.test_calls;
    kernel.track_fd_paths = o.test_calls || !kernel.faults.empty();
    kernel.pid_prefix = o.pid_prefix;
    for (const PathMapping &m : o.maps)
        kernel.paths.add(m.guest, m.host);

    // A fresh program owns 0, 1 and 2 only; after an execve its own
    // descriptors (and hostkernel's) are inherited on purpose.
    if (!o.after_execve) {
        if (!fill_standard_descriptors()) {
            say(std::string("hostkernel: internal error: cannot open /dev/null: ") + strerror(errno));
            return EXIT_INTERNAL;
        }
        closefrom(3);
    }

    // hostkernel's own messages go to its own copy of stderr, never to a
    // descriptor the program owns.
    if (o.message_fd >= 0) {
        kernel.message_fd = move_out_of_reach(o.message_fd);
    } else {
        kernel.message_fd = copy_out_of_reach(2);
        if (kernel.message_fd < 0) {
            say(std::string("hostkernel: internal error: cannot copy stderr: ") + strerror(errno));
            return EXIT_INTERNAL;
        }
    }
    if (kernel.message_fd < 0) {
        say("hostkernel: internal error: cannot keep a copy of stderr");
        return EXIT_INTERNAL;
    }
    kernel.own_fds.push_back(kernel.message_fd);

    // The segments are mapped writable, the gates rewritten for --direct,
    // and only then does each segment get its own protections: no page of
    // the program is ever writable and executable for a rewrite's sake.
    ProgramFile file;
    LoadResult r = open_program_file(o.program, file);
    ProgramImage image;
    if (r.status == 0)
        r = read_program_headers(file, image);
    if (r.status == 0)
        r = map_program(image, file);
    DirectPlan direct;
    if (r.status == 0 && o.direct)
        direct = rewrite_gates(file, image);
    if (r.status == 0)
        r = protect_program(image);
    close_program_file(file);
    if (r.status != 0) {
        say("hostkernel: " + kernel.program + ": " + r.reason);
        return r.status;
    }
    kernel.guest_low = image.lowest;
    kernel.guest_high = image.highest;
    hk_guest_entry = image.entry;

    // Only now, with the program read, may --trace=FILE create or truncate
    // a file.
    if (o.trace) {
        if (o.trace_fd >= 0) {
            kernel.trace_fd = move_out_of_reach(o.trace_fd);
        } else if (!o.trace_file.empty()) {
            std::string reason;
            int fd = open_trace_file(o.trace_file, o.program, reason);
            if (fd < 0) {
                say("hostkernel: " + escaped(o.trace_file) + ": cannot open the trace file: " + reason);
                return EXIT_TRACE_FILE;
            }
            kernel.trace_fd = move_out_of_reach(fd);
        } else {
            kernel.trace_fd = copy_out_of_reach(2);
        }
        if (kernel.trace_fd >= 0)
            kernel.own_fds.push_back(kernel.trace_fd);
        kernel.tracing = kernel.trace_fd >= 0;
        if (kernel.tracing && !o.exec_line.empty()) {
            std::string line = o.exec_line + "\n";
            ssize_t ignored = write(kernel.trace_fd, line.data(), line.size());
            (void)ignored;
        }
    }

    StartVectors v;
    if (!o.argc0) {
        v.argv.push_back(o.argv0 ? *o.argv0 : o.program);
        for (const std::string &a : o.args)
            v.argv.push_back(a);
    }
    v.envp = build_environment(o, environment);
    v.unterminated = o.argv_unterminated;
    v.argc_word = o.argc_word;
    size_t stack_size = STACK_SIZE + start_stack_bytes(v);
    stack_size = (stack_size + 4095) & ~size_t{4095};
    void *region = mmap(nullptr, STACK_GUARD + stack_size, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (region == MAP_FAILED) {
        say("hostkernel: " + kernel.program + ": cannot map the stack: " + strerror(errno));
        return EXIT_MAP_FAILED;
    }
    mprotect(region, STACK_GUARD, PROT_NONE);
    uintptr_t rsp = build_start_stack(static_cast<unsigned char *>(region) + STACK_GUARD, stack_size, v);
    v = StartVectors{};

    if (o.test_calls) {
        void *log = mmap(nullptr, CALL_LOG_CAPACITY * sizeof(hk_call_record), PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (log == MAP_FAILED) {
            say(std::string("hostkernel: cannot map the call log: ") + strerror(errno));
            return EXIT_INTERNAL;
        }
        kernel.log = static_cast<hk_call_record *>(log);
    }

    guest_memory_set_pid(getpid());
    std::string error;
    if (o.direct)
        install_direct_gates(direct);
    if (!install_handlers(error) || !install_filter(image.code, error)) {
        say("hostkernel: " + error);
        return EXIT_INTERNAL;
    }
    hk_enter_program(rsp);
}

}  // namespace hk
