// The seccomp filter's verdicts, run by a small interpreter of the few
// classic BPF instructions it is made of.
#include "catching/seccomp_filter.h"

#include <linux/audit.h>
#include <linux/seccomp.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

struct Verdict {
    uint32_t action = 0;
    int executed = 0;  // instructions run
};

// Runs `code` on a call of `arch` whose return address is `ip`; an
// instruction the interpreter does not know fails the test.
Verdict run(const std::vector<sock_filter> &code, uint32_t arch, uint64_t ip)
{
    seccomp_data data{};
    data.arch = arch;
    data.instruction_pointer = ip;
    unsigned char bytes[sizeof data];
    std::memcpy(bytes, &data, sizeof data);
    Verdict v;
    uint32_t a = 0;
    for (size_t pc = 0; pc < code.size(); ++pc) {
        const sock_filter &in = code[pc];
        ++v.executed;
        switch (in.code) {
        case BPF_LD | BPF_W | BPF_ABS:
            EXPECT_LE(in.k + 4, sizeof data);
            std::memcpy(&a, bytes + in.k, 4);
            break;
        case BPF_JMP | BPF_JEQ | BPF_K:
            pc += a == in.k ? in.jt : in.jf;
            break;
        case BPF_JMP | BPF_JGT | BPF_K:
            pc += a > in.k ? in.jt : in.jf;
            break;
        case BPF_RET | BPF_K:
            v.action = in.k;
            return v;
        default:
            ADD_FAILURE() << "instruction " << pc << " has code " << in.code;
            return v;
        }
    }
    ADD_FAILURE() << "the filter ran off its end";
    return v;
}

TEST(SeccompFilter, TrapsIntEightyAndTheProgramsNativeCallsOnly)
{
    const std::vector<hk::CodeRange> ranges = {
        {0x400000, 0x402000}, {0x100001000, 0x100003000}, {0x2aa9fffff000, hk::CODE_CEILING}};
    const auto code = hk::seccomp_trap_filter(ranges);
    struct Case {
        uint32_t arch;
        uint64_t ip;
        uint32_t action;
    };
    const Case cases[] = {
        {AUDIT_ARCH_I386, 0x400100, SECCOMP_RET_TRAP},
        {AUDIT_ARCH_I386, 0x7f0000001000, SECCOMP_RET_TRAP},
        {AUDIT_ARCH_X86_64, 0x400000, SECCOMP_RET_ALLOW},  // an instruction ending at a range's start is outside
        {AUDIT_ARCH_X86_64, 0x400001, SECCOMP_RET_TRAP},
        {AUDIT_ARCH_X86_64, 0x402000, SECCOMP_RET_TRAP},
        {AUDIT_ARCH_X86_64, 0x402001, SECCOMP_RET_ALLOW},
        {AUDIT_ARCH_X86_64, 0x100001000, SECCOMP_RET_ALLOW},
        {AUDIT_ARCH_X86_64, 0x100001001, SECCOMP_RET_TRAP},
        {AUDIT_ARCH_X86_64, 0x100003000, SECCOMP_RET_TRAP},
        {AUDIT_ARCH_X86_64, 0x100003001, SECCOMP_RET_ALLOW},
        {AUDIT_ARCH_X86_64, 0x2aa9fffff001, SECCOMP_RET_TRAP},
        {AUDIT_ARCH_X86_64, hk::CODE_CEILING, SECCOMP_RET_TRAP},  // the ceiling's own high word is the ranges'
        {AUDIT_ARCH_X86_64, hk::CODE_CEILING + 1, SECCOMP_RET_ALLOW},
        {AUDIT_ARCH_X86_64, 0x2aab00000000, SECCOMP_RET_ALLOW},
        {AUDIT_ARCH_X86_64, 0x7ffff7a01234, SECCOMP_RET_ALLOW},
        {AUDIT_ARCH_X86_64, 0x1000, SECCOMP_RET_ALLOW},
        {0, 0x400100, SECCOMP_RET_ALLOW},  // no other kind of call exists on x86-64
    };
    for (const Case &c : cases)
        EXPECT_EQ(run(code, c.arch, c.ip).action, c.action) << std::hex << "arch 0x" << c.arch << " at 0x" << c.ip;
}

// Each of hostkernel's own host calls runs the filter: from above the
// ceiling, where hostkernel's code lies, it passes after the same five
// instructions however many ranges the program has.
TEST(SeccompFilter, HostkernelsOwnCallsPassInFiveInstructions)
{
    for (size_t count : {size_t{1}, size_t{8}, hk::MAX_CODE_RANGES}) {
        std::vector<hk::CodeRange> ranges;
        for (size_t i = 0; i < count; ++i)
            ranges.push_back({0x400000 + i * 0x10000, 0x401000 + i * 0x10000});
        const auto code = hk::seccomp_trap_filter(ranges);
        for (uint64_t ip : {uint64_t{0x2aab00000000}, uint64_t{0x555555556000}, uint64_t{0x7ffff7a01234}}) {
            const Verdict v = run(code, AUDIT_ARCH_X86_64, ip);
            EXPECT_EQ(v.action, SECCOMP_RET_ALLOW) << count << " ranges";
            EXPECT_EQ(v.executed, 5) << count << " ranges";
        }
        EXPECT_EQ(run(code, AUDIT_ARCH_X86_64, ranges.back().end).action, SECCOMP_RET_TRAP) << count << " ranges";
    }
}

}  // namespace
