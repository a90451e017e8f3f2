// Cost of one call through the gate: a program for the OS makes getpid
// calls through sys_raw0 under hostkernel, direct and trapped, with
// syscall user dispatch (where the host kernel has it) and with seccomp;
// the same run measures a native getpid system call and, as the floors a
// trapped call cannot go below, a bare trap round trip of each kind: an
// int 0x80 turned into SIGSYS, an empty handler, sigreturn.  A direct
// call is a host call of hostkernel's own, so its floor under --seccomp
// is a native getpid in a process that has installed the filter
// hostkernel installs for the guest.  Rounds run in turn; prints the
// median cycles per call of each and the ratios.
// argv[1]: calls per measurement (default 200000); argv[2]: rounds (5).
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <stddef.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <ucontext.h>
#include <unistd.h>

#include "catching/seccomp_filter.h"
#include "loading/elf_loader.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

unsigned long cycles()
{
    unsigned lo, hi;
    asm volatile("lfence\n\trdtsc" : "=a"(lo), "=d"(hi));
    return (static_cast<unsigned long>(hi) << 32) | lo;
}

double native_call_cycles(unsigned long calls)
{
    unsigned long start = cycles();
    for (unsigned long i = 0; i < calls; ++i)
        syscall(SYS_getpid);
    return double(cycles() - start) / double(calls);
}

// ---- the floors: a bare trap round trip ----------------------------------

void empty_sigsys(int, siginfo_t *, void *context)
{
    static_cast<ucontext_t *>(context)->uc_mcontext.gregs[REG_RAX] = 0;
}

enum class Trap { Seccomp, Dispatch };

// Below 0x2aaa00000000, where the programs' code lies: `int $0x80; ret`.
using TrapFunction = long (*)();
TrapFunction map_trap_code()
{
    void *page = mmap(reinterpret_cast<void *>(0x10000000), 4096, PROT_READ | PROT_WRITE | PROT_EXEC,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
    if (page == MAP_FAILED)
        return nullptr;
    static const unsigned char code[] = {0xb8, 20, 0, 0, 0, 0xcd, 0x80, 0xc3};  // mov $20, %eax; int $0x80; ret
    memcpy(page, code, sizeof code);
    return reinterpret_cast<TrapFunction>(page);
}

bool install(Trap kind)
{
    if (kind == Trap::Dispatch) {
        const unsigned long from = 0x2aaa00000001;
        return prctl(59 /* PR_SET_SYSCALL_USER_DISPATCH */, 1, from, ~0UL - from, 0) == 0;
    }
    sock_filter code[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_I386, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_TRAP),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(std::size(code)), code};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program, 0, 0) == 0;
}

// Runs measure() in a child (neither trap can be taken back) and returns
// what it measured, or -1.
template <typename Measure> double in_child(Measure measure)
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    pid_t pid = fork();
    if (pid == 0) {
        double value = measure();
        ssize_t ignored = write(fds[1], &value, sizeof value);
        (void)ignored;
        _exit(0);
    }
    close(fds[1]);
    double value = -1;
    if (pid < 0 || read(fds[0], &value, sizeof value) != sizeof value)
        value = -1;
    close(fds[0]);
    if (pid > 0)
        waitpid(pid, nullptr, 0);
    return value;
}

// Cycles per round trip, or -1 where the kernel lacks the mechanism.
double trap_floor_cycles(Trap kind, unsigned long calls)
{
    return in_child([kind, calls] {
        struct sigaction sa = {};
        sa.sa_sigaction = empty_sigsys;
        sa.sa_flags = SA_SIGINFO;
        sigaction(SIGSYS, &sa, nullptr);
        TrapFunction trap = map_trap_code();
        if (!trap || !install(kind))
            return -1.0;
        for (unsigned long i = 0; i < calls / 10; ++i)
            trap();
        unsigned long start = cycles();
        for (unsigned long i = 0; i < calls; ++i)
            trap();
        return double(cycles() - start) / double(calls);
    });
}

// ---- the floor of a direct call under the filter ------------------------

// The filter hostkernel installs for the guest, or an empty one when the
// guest's headers cannot be read.
std::vector<sock_filter> guest_filter()
{
    hk::ProgramFile file;
    hk::ProgramImage image;
    if (hk::open_program_file(GATE_GUEST_PATH, file).status != 0)
        return {};
    bool read = hk::read_program_headers(file, image).status == 0;
    hk::close_program_file(file);
    return read ? hk::seccomp_trap_filter(image.code) : std::vector<sock_filter>{};
}

// Cycles per native getpid under that filter, or -1.  This code must lie
// above the programs' ceiling, as hostkernel's does, or its calls would be
// the program's.
double filtered_native_cycles(const std::vector<sock_filter> &filter, unsigned long calls)
{
    if (filter.empty() || reinterpret_cast<uintptr_t>(&native_call_cycles) <= hk::CODE_CEILING)
        return -1;
    return in_child([&filter, calls] {
        if (!hk::install_seccomp_filter(filter))
            return -1.0;
        native_call_cycles(calls / 10);
        return native_call_cycles(calls);
    });
}

// ---- the guest under hostkernel --------------------------------------

double guest_call_cycles(unsigned long calls, const char *options)
{
    // The paths are quoted: a build directory may contain spaces.
    std::string command = std::string("'") + HOSTKERNEL_PATH + "' " + options + " '" + GATE_GUEST_PATH + "' " +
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

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

struct Measure {
    const char *name;
    const char *options;  // for the guest; null for the others
    std::vector<double> values;
    double median = -1;
};

}  // namespace

int main(int argc, char **argv)
{
    unsigned long calls = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 200000;
    int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    if (calls == 0 || rounds < 1) {
        std::fprintf(stderr, "usage: gate_bench [CALLS [ROUNDS]]\n");
        return 2;
    }
    bool dispatch = trap_floor_cycles(Trap::Dispatch, 100) > 0;
    const std::vector<sock_filter> filter = guest_filter();
    Measure native{"native getpid", nullptr, {}}, filtered_native{"native getpid under the filter", nullptr, {}};
    Measure seccomp_floor{"bare seccomp trap", nullptr, {}}, dispatch_floor{"bare dispatch trap", nullptr, {}};
    Measure direct{"direct", "--direct", {}}, trapped{"trapped", "--trapped", {}};
    Measure direct_seccomp{"direct --seccomp", "--direct --seccomp", {}}, trapped_seccomp{"trapped --seccomp", "--trapped --seccomp", {}};
    native_call_cycles(calls / 10);  // warm up
    for (int round = 0; round < rounds; ++round) {
        native.values.push_back(native_call_cycles(calls));
        filtered_native.values.push_back(filtered_native_cycles(filter, calls));
        seccomp_floor.values.push_back(trap_floor_cycles(Trap::Seccomp, calls / 10));
        if (dispatch)
            dispatch_floor.values.push_back(trap_floor_cycles(Trap::Dispatch, calls / 10));
        for (Measure *m : {&direct, &trapped, &direct_seccomp, &trapped_seccomp}) {
            // Trapped calls are slow: fewer of them.
            unsigned long n = m == &direct || m == &direct_seccomp ? calls : calls / 10;
            double v = guest_call_cycles(n, m->options);
            if (v <= 0) {
                std::fprintf(stderr, "gate_bench: running the guest under hostkernel %s failed\n", m->options);
                return 1;
            }
            m->values.push_back(v);
        }
    }
    for (Measure *m : {&native, &filtered_native, &seccomp_floor, &dispatch_floor, &direct, &trapped, &direct_seccomp, &trapped_seccomp})
        m->median = median(m->values);
    std::printf("median cycles per call of %d rounds: native getpid %.0f, under hostkernel's seccomp filter %.0f, "
                "bare seccomp trap %.0f, bare dispatch trap %.0f\n",
                rounds, native.median, filtered_native.median, seccomp_floor.median, dispatch_floor.median);
    std::printf("hostkernel (catching with %s): direct %.0f, trapped %.0f; with --seccomp: direct %.0f, trapped %.0f\n",
                dispatch ? "syscall user dispatch" : "seccomp, no dispatch here", direct.median, trapped.median,
                direct_seccomp.median, trapped_seccomp.median);
    const double floor = dispatch ? dispatch_floor.median : seccomp_floor.median;
    std::printf("ratios: direct/native = %.2f, trapped/its trap floor = %.2f; --seccomp: direct/native = %.2f, "
                "trapped/seccomp floor = %.2f\n",
                direct.median / native.median, trapped.median / floor, direct_seccomp.median / native.median,
                trapped_seccomp.median / seccomp_floor.median);
    if (filtered_native.median > 0)
        std::printf("the filter's floor: native getpid under the filter/native = %.2f, --seccomp direct/that floor = %.2f\n",
                    filtered_native.median / native.median, direct_seccomp.median / filtered_native.median);
    else
        std::printf("the filter's floor: not measured (the guest's headers unreadable, seccomp refused, or this "
                    "bench below the programs' ceiling)\n");
    return 0;
}
