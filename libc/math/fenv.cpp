// <fenv.h> over both units: the x87 status and control words and SSE's
// MXCSR.  Flags read are the union of both units'; flags and modes set go
// to both.
#include <fenv.h>

namespace libc {

namespace {

constexpr unsigned ROUNDING_BITS = 0xc00;  // in the x87 control word; MXCSR's are 3 bits higher
constexpr unsigned MXCSR_DEFAULT = 0x1f80;  // every exception masked, round to nearest
constexpr unsigned short X87_CONTROL_DEFAULT = 0x037f;  // the same, 64-bit precision

unsigned read_mxcsr()
{
    unsigned v;
    asm volatile("stmxcsr %0" : "=m"(v));
    return v;
}

void write_mxcsr(unsigned v) { asm volatile("ldmxcsr %0" : : "m"(v)); }

unsigned short read_x87_status()
{
    unsigned short v;
    asm volatile("fnstsw %0" : "=m"(v));
    return v;
}

unsigned short read_x87_control()
{
    unsigned short v;
    asm volatile("fnstcw %0" : "=m"(v));
    return v;
}

void write_x87_control(unsigned short v) { asm volatile("fldcw %0" : : "m"(v)); }

void store_x87_environment(fenv_t *env) { asm volatile("fnstenv %0" : "=m"(*env)); }

void load_x87_environment(const fenv_t *env) { asm volatile("fldenv %0" : : "m"(*env)); }

// The x87 flags can only be cleared through its environment.
void clear_x87_flags(unsigned excepts)
{
    fenv_t env;
    store_x87_environment(&env);
    env.__status_word = static_cast<unsigned short>(env.__status_word & ~excepts);
    load_x87_environment(&env);
}

}  // namespace

}  // namespace libc

using namespace libc;

[[gnu::weak]] int feclearexcept(int excepts)
{
    unsigned bits = static_cast<unsigned>(excepts) & FE_ALL_EXCEPT;
    if (static_cast<unsigned>(excepts) & ~static_cast<unsigned>(FE_ALL_EXCEPT))
        return -1;
    clear_x87_flags(bits);
    write_mxcsr(read_mxcsr() & ~bits);
    return 0;
}

[[gnu::weak]] int fegetexceptflag(fexcept_t *flagp, int excepts)
{
    *flagp = static_cast<fexcept_t>(fetestexcept(excepts));
    return 0;
}

// Raised by operations that raise them, one at a time in the order C's
// annex gives, so a trap (were one enabled) sees each as an operation
// would raise it; the flags land in MXCSR.
[[gnu::weak]] int feraiseexcept(int excepts)
{
    if (static_cast<unsigned>(excepts) & ~static_cast<unsigned>(FE_ALL_EXCEPT))
        return -1;
    if (excepts & FE_INVALID) {
        volatile double zero = 0.0;
        double r = zero / zero;
        asm volatile("" : : "x"(r));
    }
    if (excepts & FE_DIVBYZERO) {
        volatile double zero = 0.0;
        double r = 1.0 / zero;
        asm volatile("" : : "x"(r));
    }
    unsigned rest = static_cast<unsigned>(excepts) & (FE_OVERFLOW | FE_UNDERFLOW | FE_INEXACT);
    if (rest != 0)
        write_mxcsr(read_mxcsr() | rest);
    return 0;
}

[[gnu::weak]] int fesetexceptflag(const fexcept_t *flagp, int excepts)
{
    unsigned bits = static_cast<unsigned>(excepts) & FE_ALL_EXCEPT;
    if (static_cast<unsigned>(excepts) & ~static_cast<unsigned>(FE_ALL_EXCEPT))
        return -1;
    clear_x87_flags(bits);
    write_mxcsr((read_mxcsr() & ~bits) | (*flagp & bits));
    return 0;
}

[[gnu::weak]] int fetestexcept(int excepts)
{
    unsigned raised = (read_mxcsr() | read_x87_status()) & FE_ALL_EXCEPT;
    return static_cast<int>(raised & static_cast<unsigned>(excepts));
}

[[gnu::weak]] int fegetround(void) { return static_cast<int>(read_x87_control() & ROUNDING_BITS); }

[[gnu::weak]] int fesetround(int round)
{
    if (static_cast<unsigned>(round) & ~ROUNDING_BITS)
        return -1;
    unsigned mode = static_cast<unsigned>(round);
    write_x87_control(static_cast<unsigned short>((read_x87_control() & ~ROUNDING_BITS) | mode));
    write_mxcsr((read_mxcsr() & ~(ROUNDING_BITS << 3)) | (mode << 3));
    return 0;
}

[[gnu::weak]] int fegetenv(fenv_t *envp)
{
    store_x87_environment(envp);
    // fnstenv masks every x87 exception as a side effect: put the control
    // word back.
    write_x87_control(envp->__control_word);
    envp->__mxcsr = read_mxcsr();
    return 0;
}

[[gnu::weak]] int feholdexcept(fenv_t *envp)
{
    fegetenv(envp);
    fenv_t held = *envp;
    held.__control_word = static_cast<unsigned short>(held.__control_word | FE_ALL_EXCEPT);
    held.__status_word = static_cast<unsigned short>(held.__status_word & ~FE_ALL_EXCEPT);
    load_x87_environment(&held);
    write_mxcsr((envp->__mxcsr | (FE_ALL_EXCEPT << 7)) & ~static_cast<unsigned>(FE_ALL_EXCEPT));
    return 0;
}

[[gnu::weak]] int fesetenv(const fenv_t *envp)
{
    fenv_t env;
    store_x87_environment(&env);
    if (envp == FE_DFL_ENV) {
        env.__control_word = X87_CONTROL_DEFAULT;
        env.__status_word = static_cast<unsigned short>(env.__status_word & ~FE_ALL_EXCEPT);
        load_x87_environment(&env);
        write_mxcsr(MXCSR_DEFAULT);
        return 0;
    }
    env.__control_word = envp->__control_word;
    env.__status_word = envp->__status_word;
    load_x87_environment(&env);
    write_mxcsr(envp->__mxcsr);
    return 0;
}

[[gnu::weak]] int feupdateenv(const fenv_t *envp)
{
    int raised = fetestexcept(FE_ALL_EXCEPT);
    fesetenv(envp);
    feraiseexcept(raised);
    return 0;
}
