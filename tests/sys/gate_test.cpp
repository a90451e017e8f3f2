/*
 * Checks how numbers and errors cross between the program and the kernel. The two conversion
 * helpers are tested first on plain values, with no call made. The raw gates and the wrapped calls
 * are then driven with numbers the kernel does not know, so the call fails without effect but its
 * registers are still recorded. The tests read those records back through the harness and compare
 * them with what was passed.
 */
#include <errno.h>

#include "libc/sys/syscall.h"
#include "tests/harness/harness.h"

using namespace libc;

TEST(error_convention_turns_kernel_errors_into_errno)
{
    // Only -4095 to -1 counts as an error: -4095 gives -1 and errno 4095, while -4096 comes back
    // untouched. The last row is the smallest long, which cannot be negated without overflow.
    struct {
        long raw;
        long result;
        int errno_after;  // -1: left as it was
    } cases[] = {
        {-1, -1, 1},
        {-4095, -1, 4095},
        {-4096, -4096, -1},
        {-22, -1, 22},
        {0, 0, -1},
        {5, 5, -1},
        {-9223372036854775807L - 1, -9223372036854775807L - 1, -1},
    };
    for (long i = 0; i < long(sizeof cases / sizeof cases[0]); ++i) {
        th::set_case(i);
        errno = 777;
        CHECK_EQ(sys_result(cases[i].raw), cases[i].result);
        CHECK_EQ(errno, cases[i].errno_after < 0 ? 777 : cases[i].errno_after);
    }
}

TEST(error_number_convention)
{
    // Here the error is the return value: -22 gives 22, and zero or a positive result gives 0. A
    // negative value below -4095 has no error number of its own and becomes 22.
    struct {
        long raw;
        int result;
    } cases[] = {{-22, 22}, {5, 0}, {0, 0}, {-1, 1}, {-4095, 4095}, {-4096, 22}, {-100000, 22}};
    for (long i = 0; i < long(sizeof cases / sizeof cases[0]); ++i) {
        th::set_case(i);
        errno = 777;
        CHECK_EQ(sys_errnum(cases[i].raw), cases[i].result);
        CHECK_EQ(errno, 777);
    }
}

TEST(raw_gate_reaches_the_kernel_with_every_argument_register)
{
    // An unknown number: the kernel answers -ENOSYS and records what it saw.
    long raw = sys_raw6(4000, 11, 22, 33, 44, 55, 66);
    CHECK_EQ(raw, -38);
    hk_call_record seen;
    CHECK(th::find_call(4000, 0, seen));
    long expected[6] = {11, 22, 33, 44, 55, 66};
    for (int i = 0; i < 6; ++i) {
        th::set_case(i);
        CHECK_EQ(seen.args[i], expected[i]);
    }
    CHECK_EQ(seen.result, -38);
}

TEST(every_gate_width_passes_its_arguments_in_order)
{
    sys_raw0(4001);
    sys_raw1(4002, 1);
    sys_raw2(4003, 1, 2);
    sys_raw3(4004, 1, 2, 3);
    sys_raw4(4005, 1, 2, 3, 4);
    sys_raw5(4006, 1, 2, 3, 4, 5);
    // Each width used its own number, 4001 + width, so a record can be found without resetting the
    // log between calls.
    for (int width = 0; width <= 5; ++width) {
        th::set_case(width);
        hk_call_record seen;
        CHECK(th::find_call(4001 + width, 0, seen));
        for (int i = 0; i < width; ++i)
            CHECK_EQ(seen.args[i], i + 1);
    }
}

TEST(wrapped_call_sets_errno_only_on_failure)
{
    errno = 0;
    CHECK_EQ(sys_call0(4010), -1);
    CHECK_EQ(errno, ENOSYS);

    errno = 123;
    long pid = sys_call0(SYS_getpid);
    CHECK_GT(pid, 0);
    CHECK_EQ(errno, 123);
}

namespace {

// sys_callN with arguments 1 ... N on call number nr.
long call_of_width(int width, long nr)
{
    switch (width) {
    case 0: return sys_call0(nr);
    case 1: return sys_call1(nr, 1);
    case 2: return sys_call2(nr, 1, 2);
    case 3: return sys_call3(nr, 1, 2, 3);
    case 4: return sys_call4(nr, 1, 2, 3, 4);
    case 5: return sys_call5(nr, 1, 2, 3, 4, 5);
    default: return sys_call6(nr, 1, 2, 3, 4, 5, 6);
    }
}

}  // namespace

TEST(every_wrapper_width_reaches_its_gate_and_applies_the_convention)
{
    for (int width = 0; width <= 6; ++width) {
        th::set_case(width);
        // The reset lets the count of 1 below prove that a wrapper enters the kernel once per
        // call.
        th::calls_reset();
        errno = 0;
        CHECK_EQ(call_of_width(width, 4020 + width), -1);
        CHECK_EQ(errno, ENOSYS);
        CHECK_EQ(th::calls_count(), 1);
        hk_call_record seen;
        CHECK(th::find_call(4020 + width, 0, seen));
        CHECK_EQ(seen.result, -38);
        for (int i = 0; i < width; ++i)
            CHECK_EQ(seen.args[i], i + 1);
    }
}

TEST(argument_widening)
{
    // An int keeps its sign when widened, while the same 32 bits as unsigned become 4294967295.
    CHECK_EQ(sys_arg(-1), -1L);
    CHECK_EQ(sys_arg(0xFFFFFFFFu), 0xFFFFFFFFL);
    CHECK_EQ(sys_arg(static_cast<unsigned>(0644)), 0644L);
}
