// The seccomp filter.  Every host call hostkernel makes runs it, so the
// calls from above CODE_CEILING -- hostkernel's own code and libraries --
// are let through by the first test on the instruction pointer, in five
// instructions however many ranges the program has; only a native call
// from below the ceiling goes on to the test of each range.
#include "catching/seccomp_filter.h"

#include <linux/audit.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <iterator>

namespace hk {

namespace {

constexpr uint32_t ARCH = offsetof(seccomp_data, arch);
constexpr uint32_t IP_LO = offsetof(seccomp_data, instruction_pointer);
constexpr uint32_t IP_HI = IP_LO + 4;

// Appends the test of one code range: a native call whose return address
// (the instruction after its `syscall`) lies in (start, end] traps, so an
// instruction ending right at the range's end counts as inside.
void append_range_test(std::vector<sock_filter> &code, const CodeRange &range)
{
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

}  // namespace

std::vector<sock_filter> seccomp_trap_filter(const std::vector<CodeRange> &ranges)
{
    // A return address whose high word is above the ceiling's lies above
    // the ceiling, clear of every range.
    constexpr uint32_t CEILING_HI = static_cast<uint32_t>(CODE_CEILING >> 32);
    std::vector<sock_filter> code = {
        /* 0 */ BPF_STMT(BPF_LD | BPF_W | BPF_ABS, ARCH),
        /* 1 */ BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 3, 0),  // -> 5 native
        /* 2 */ BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_I386, 0, 1),    // -> 4 allow
        /* 3 */ BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_TRAP),
        /* 4 */ BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        /* 5 */ BPF_STMT(BPF_LD | BPF_W | BPF_ABS, IP_HI),
        /* 6 */ BPF_JUMP(BPF_JMP | BPF_JGT | BPF_K, CEILING_HI, 0, 1),         // -> 8 ranges
        /* 7 */ BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    for (const CodeRange &range : ranges)
        append_range_test(code, range);
    code.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    return code;
}

// The filter only catches calls, it guards nothing, so it asks Linux not
// to turn on its speculation mitigations (speculative store bypass,
// indirect branch prediction) for the process, as kernels before 5.16 do
// by default for every filter, slowing all of the program's code, not
// only its calls; a kernel that does not know the flag (before 4.17) gets
// the filter without it.
bool install_seccomp_filter(const std::vector<sock_filter> &filter)
{
    sock_fprog program{static_cast<unsigned short>(filter.size()), const_cast<sock_filter *>(filter.data())};
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
        return false;
    if (syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_SPEC_ALLOW, &program) == 0)
        return true;
    return (errno == EINVAL || errno == ENOSYS) && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program, 0, 0) == 0;
}

}  // namespace hk
