// <fenv.h> over both units: modes and flags set, read, saved and restored,
// and kept across a call into the kernel (this program runs trapped and
// --direct).
#include <fenv.h>
#include <float.h>
#include <unistd.h>

#include "tests/harness/harness.h"

namespace {

volatile double one = 1.0, three = 3.0, zero = 0.0;
volatile long double wide_one = 1.0L, wide_three = 3.0L;

double third() { return one / three; }
long double wide_third() { return wide_one / wide_three; }

}  // namespace

TEST(rounding_modes_round_both_units)
{
    const int modes[] = {FE_TONEAREST, FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO};
    for (int mode : modes) {
        th::set_case(mode);
        CHECK_EQ(fesetround(mode), 0);
        CHECK_EQ(fegetround(), mode);
        double down = 0x1.5555555555555p-2, up = 0x1.5555555555556p-2;
        double expected = (mode == FE_UPWARD) ? up : down;
        CHECK(third() == expected);
        long double w = wide_third();
        long double wide_down = 0x1.5555555555555554p-2L, wide_up = 0x1.5555555555555556p-2L;
        CHECK(w == ((mode == FE_UPWARD || mode == FE_TONEAREST) ? wide_up : wide_down));
    }
    CHECK(fesetround(12345) != 0);
    CHECK_EQ(fegetround(), FE_TOWARDZERO);
    fesetround(FE_TONEAREST);
}

TEST(flags_from_either_unit_are_seen_and_cleared)
{
    feclearexcept(FE_ALL_EXCEPT);
    CHECK_EQ(fetestexcept(FE_ALL_EXCEPT), 0);
    volatile double q = one / zero;
    (void)q;
    CHECK_EQ(fetestexcept(FE_ALL_EXCEPT), FE_DIVBYZERO);
    volatile long double w = wide_third();
    (void)w;
    CHECK_EQ(fetestexcept(FE_INEXACT), FE_INEXACT);
    CHECK_EQ(feclearexcept(FE_INEXACT), 0);
    CHECK_EQ(fetestexcept(FE_ALL_EXCEPT), FE_DIVBYZERO);
    CHECK_EQ(feraiseexcept(FE_OVERFLOW | FE_UNDERFLOW | FE_INVALID), 0);
    CHECK_EQ(fetestexcept(FE_ALL_EXCEPT), FE_DIVBYZERO | FE_OVERFLOW | FE_UNDERFLOW | FE_INVALID);
    fexcept_t saved;
    CHECK_EQ(fegetexceptflag(&saved, FE_OVERFLOW | FE_INEXACT), 0);
    feclearexcept(FE_ALL_EXCEPT);
    CHECK_EQ(fesetexceptflag(&saved, FE_OVERFLOW | FE_INEXACT), 0);
    CHECK_EQ(fetestexcept(FE_ALL_EXCEPT), FE_OVERFLOW);
    feclearexcept(FE_ALL_EXCEPT);
}

TEST(environments_save_hold_and_update)
{
    fesetround(FE_DOWNWARD);
    feraiseexcept(FE_INEXACT);
    fenv_t env;
    CHECK_EQ(feholdexcept(&env), 0);
    CHECK_EQ(fetestexcept(FE_ALL_EXCEPT), 0);
    CHECK_EQ(fegetround(), FE_DOWNWARD);
    feraiseexcept(FE_UNDERFLOW);
    CHECK_EQ(feupdateenv(&env), 0);
    CHECK_EQ(fetestexcept(FE_ALL_EXCEPT), FE_INEXACT | FE_UNDERFLOW);
    CHECK_EQ(fegetround(), FE_DOWNWARD);
    CHECK_EQ(fesetenv(FE_DFL_ENV), 0);
    CHECK_EQ(fegetround(), FE_TONEAREST);
    CHECK_EQ(fetestexcept(FE_ALL_EXCEPT), 0);
    CHECK(third() == 0x1.5555555555555p-2);
    CHECK_EQ(fesetenv(&env), 0);  // the held environment, flags and all
    CHECK_EQ(fegetround(), FE_DOWNWARD);
    CHECK_EQ(fetestexcept(FE_ALL_EXCEPT), FE_INEXACT);
    fesetenv(FE_DFL_ENV);
}

TEST(modes_and_flags_survive_a_kernel_call)
{
    fesetenv(FE_DFL_ENV);
    fesetround(FE_UPWARD);
    feraiseexcept(FE_OVERFLOW | FE_INEXACT);
    volatile long double w = wide_third();  // an x87 flag as well
    (void)w;
    CHECK(write(1, "", 0) == 0);
    CHECK(getpid() > 0);
    CHECK_EQ(fegetround(), FE_UPWARD);
    CHECK_EQ(fetestexcept(FE_ALL_EXCEPT), FE_OVERFLOW | FE_INEXACT);
    CHECK(third() == 0x1.5555555555556p-2);
    CHECK(wide_third() == 0x1.5555555555555556p-2L);
    fesetenv(FE_DFL_ENV);
}
