// Checks float functions of one argument on every bit pattern of a range
// (all 2^32 unless told) against the correctly rounded result, to nearest.
//
//   float_sweep HOSTKERNEL GUEST FUNCTION[,FUNCTION...]|all [FIRST COUNT [WORKERS]]
//
// FIRST is the first pattern in hexadecimal, COUNT how many; the range is
// cut into WORKERS parts (3 unless told), each computed by its own
// float_sweep_guest under hostkernel and checked by its own process here,
// so a run takes 2 * WORKERS processes.
//
// Where the correctly rounded float comes from.  MPFR gives it for every
// argument, but at a few microseconds a call 2^32 of them would take hours,
// so the host's double function serves as a filter.  Let y be the exact
// value and d the host's double answer.  The host C library's double
// functions are within a few ulps of double, |d - y| <= 2^-50 |y| or so;
// the filter assumes only
//     |d - y| <= 2^-40 |d| + 2^-1060
// (the second term for answers in double's subnormal range).  Rounding to
// float to nearest changes only at the points halfway between two
// neighbouring floats (that between the largest float and 2^128 sends it
// to infinity).  If d is farther than that bound from every such point,
// y lies on the same side of each as d does, so d rounded to float (one
// correct rounding by the processor) is y's correctly rounded float, in
// the subnormal range and at the overflow threshold alike.  Where d is
// zero the nearest such point is 2^-150 away, so the rule holds there
// too; where d is infinite (y beyond double's range) the float is an
// infinity, and where d is a NaN (a domain error) a NaN.  Everything else
// goes to MPFR (precision 24, exponents -148 to 128, subnormalized): the
// arguments the rule leaves open (within the bound of a halfway point,
// which includes the results that are such points exactly) and the
// arguments 0 and infinity of either sign.  A NaN argument must give a
// quiet NaN.
//
// The assumption is checked on every run: the arguments whose bits times
// 0x9E3779B1 (mod 2^32) have their top 12 bits clear, 2^20 of the 2^32,
// are also given to MPFR when the filter decided them, and every
// disagreement is shown and fails the run.
//
// The functions not meant to be correctly rounded (erff erfcf tgammaf
// lgammaf) are judged in ulps: every answer that is not the correctly
// rounded one has its error measured with MPFR; more than 1 ulp fails.
#include <fcntl.h>
#include <mpfr.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/math/float_sweep.h"

namespace {

using host_function = double (*)(double);
using mpfr_function = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

struct function {
    const char *name;
    const char *base;
    bool correctly_rounded;
};

#define SWEEP_HOST_ENTRY(name, base, cr) {#name, #base, cr != 0},
const function FUNCTIONS[] = {FLOAT_SWEEP_LIST(SWEEP_HOST_ENTRY)};

int mp_lgamma(mpfr_ptr r, mpfr_srcptr x, mpfr_rnd_t m)
{
    int sign;
    return mpfr_lgamma(r, &sign, x, m);
}

// The double function and MPFR's function of a base name.
struct reference {
    const char *base;
    host_function host;
    mpfr_function mp;
};

const reference REFERENCES[] = {
    {"exp", ::exp, mpfr_exp},       {"exp2", ::exp2, mpfr_exp2},     {"exp10", ::exp10, mpfr_exp10},
    {"expm1", ::expm1, mpfr_expm1}, {"log", ::log, mpfr_log},        {"log2", ::log2, mpfr_log2},
    {"log10", ::log10, mpfr_log10}, {"log1p", ::log1p, mpfr_log1p},  {"sin", ::sin, mpfr_sin},
    {"cos", ::cos, mpfr_cos},       {"tan", ::tan, mpfr_tan},        {"asin", ::asin, mpfr_asin},
    {"acos", ::acos, mpfr_acos},    {"atan", ::atan, mpfr_atan},     {"sinh", ::sinh, mpfr_sinh},
    {"cosh", ::cosh, mpfr_cosh},    {"tanh", ::tanh, mpfr_tanh},     {"asinh", ::asinh, mpfr_asinh},
    {"acosh", ::acosh, mpfr_acosh}, {"atanh", ::atanh, mpfr_atanh},  {"cbrt", ::cbrt, mpfr_cbrt},
    {"sqrt", ::sqrt, mpfr_sqrt},    {"floor", ::floor, mpfr_rint_floor}, {"ceil", ::ceil, mpfr_rint_ceil},
    {"trunc", ::trunc, mpfr_rint_trunc}, {"round", ::round, mpfr_rint_round}, {"rint", ::rint, mpfr_rint},
    {"nearbyint", ::nearbyint, mpfr_rint}, {"erf", ::erf, mpfr_erf}, {"erfc", ::erfc, mpfr_erfc},
    {"tgamma", ::tgamma, mpfr_gamma}, {"lgamma", ::lgamma, mp_lgamma},
};

const reference *reference_of(const function &f)
{
    for (const reference &r : REFERENCES)
        if (strcmp(r.base, f.base) == 0)
            return &r;
    return nullptr;
}

uint32_t bits_of(float x) { return __builtin_bit_cast(uint32_t, x); }
float float_of(uint32_t b) { return __builtin_bit_cast(float, b); }
bool is_nan_bits(uint32_t b) { return (b & 0x7fffffff) > 0x7f800000; }

// MPFR's correctly rounded float of f(x), to nearest.
uint32_t mpfr_answer(const reference &r, float x)
{
    mpfr_exp_t old_min = mpfr_get_emin(), old_max = mpfr_get_emax();
    mpfr_t a, v;
    mpfr_init2(a, 24);
    mpfr_init2(v, 24);
    mpfr_set_flt(a, x, MPFR_RNDN);
    mpfr_set_emin(-148);
    mpfr_set_emax(128);
    int t = r.mp(v, a, MPFR_RNDN);
    t = mpfr_check_range(v, t, MPFR_RNDN);
    mpfr_subnormalize(v, t, MPFR_RNDN);
    mpfr_set_emin(old_min);
    mpfr_set_emax(old_max);
    float result = mpfr_get_flt(v, MPFR_RNDN);
    mpfr_clears(a, v, (mpfr_ptr)0);
    return bits_of(result);
}

// |got - f(x)| in ulps of float at f(x) (the subnormals' spacing below
// them), from MPFR at 104 bits.
double ulp_error(const reference &r, float x, float got)
{
    mpfr_t a, exact, diff;
    mpfr_init2(a, 24);
    mpfr_inits2(104, exact, diff, (mpfr_ptr)0);
    mpfr_set_flt(a, x, MPFR_RNDN);
    r.mp(exact, a, MPFR_RNDN);
    double error;
    if (mpfr_nan_p(exact) || std::isnan(got)) {
        error = mpfr_nan_p(exact) && std::isnan(got) ? 0 : 1e9;
    } else if (std::isinf(got)) {
        // right for a value of its sign past the halfway point between the
        // largest float and 2^128
        bool same_sign = (mpfr_sgn(exact) > 0) == (got > 0);
        mpfr_set_ui_2exp(diff, 0x1ffffff, 103, MPFR_RNDN);
        error = same_sign && mpfr_cmpabs(exact, diff) >= 0 ? 0 : 1e9;
    } else if (mpfr_inf_p(exact)) {
        error = 1e9;
    } else {
        mpfr_sub_d(diff, exact, got, MPFR_RNDN);
        long e = mpfr_zero_p(exact) ? -149 : mpfr_get_exp(exact) - 24;
        if (e < -149)
            e = -149;
        mpfr_div_2si(diff, diff, e, MPFR_RNDN);
        error = std::fabs(mpfr_get_d(diff, MPFR_RNDN));
    }
    mpfr_clears(a, exact, diff, (mpfr_ptr)0);
    return error;
}

// d rounded to float when the filter's rule (above) decides f(x) from it.
bool decided_by_double(double d, uint32_t *out)
{
    double a = std::fabs(d);
    if (a >= 0x1p128) {  // past the overflow threshold by far, or infinite
        *out = bits_of(static_cast<float>(d));
        return true;
    }
    if (d != d || d == 0) {
        *out = bits_of(static_cast<float>(d));
        return true;
    }
    // a in units of the float spacing u at a: halfway points are where the
    // fraction is 1/2.  (The halfway point below a power of two, a quarter
    // of u below it, is never the nearest within the bound.)
    int e = std::ilogb(a);
    if (e < -126)
        e = -126;
    double u = std::ldexp(1.0, e - 23);
    double t = a / u;  // exact: a power of two
    double fraction = t - std::floor(t);
    double distance = std::fabs(fraction - 0.5) * u;
    if (distance <= 0x1p-40 * a + 0x1p-1060)
        return false;
    *out = bits_of(static_cast<float>(d));
    return true;
}

bool in_sample(uint32_t bits) { return (bits * 0x9E3779B1u) >> 20 == 0; }

struct tally {
    uint64_t arguments = 0, nans = 0, by_double = 0, by_mpfr = 0, sampled = 0, sample_disagreements = 0;
    uint64_t wrong = 0;         // not the correctly rounded float
    uint64_t beyond_bound = 0;  // wrong and beyond the function's bound
    double max_error = 0;       // ulps, of the wrong ones
    uint64_t missing = 0;       // results the guest did not deliver
    int guest_failed = 0;
};

constexpr int SHOWN = 10;

void show(const function &f, const char *what, uint32_t x, uint32_t got, uint32_t want, double error)
{
    printf("%s(%08x = %a): %s: got %08x (%a) want %08x (%a)", f.name, x, float_of(x), what, got,
           float_of(got), want, float_of(want));
    if (error >= 0)
        printf(" error %.3f ulp", error);
    printf("\n");
    fflush(stdout);
}

// Checks one argument's result.
void check(const function &f, const reference &r, uint32_t x, uint32_t got, tally *t, int *shown)
{
    ++t->arguments;
    uint32_t want;
    if (is_nan_bits(x)) {
        if (!is_nan_bits(got) || (got & 0x00400000) == 0) {
            ++t->wrong;
            ++t->beyond_bound;
            if ((*shown)++ < SHOWN)
                show(f, "not a quiet NaN", x, got, 0x7fc00000, -1);
        }
        ++t->nans;
        return;
    }
    float xf = float_of(x);
    bool special_argument = (x & 0x7fffffff) == 0 || (x & 0x7fffffff) == 0x7f800000;
    if (!special_argument && decided_by_double(r.host(xf), &want)) {
        ++t->by_double;
        if (in_sample(x)) {
            ++t->sampled;
            uint32_t exact = mpfr_answer(r, xf);
            bool agree = exact == want || (is_nan_bits(exact) && is_nan_bits(want));
            if (!agree) {
                ++t->sample_disagreements;
                if ((*shown)++ < SHOWN)
                    show(f, "the host's double and MPFR disagree", x, want, exact, -1);
                want = exact;
            }
        }
    } else {
        ++t->by_mpfr;
        want = mpfr_answer(r, xf);
    }
    if (got == want || (is_nan_bits(got) && is_nan_bits(want)))
        return;
    ++t->wrong;
    double error = ulp_error(r, xf, float_of(got));
    if (error > t->max_error)
        t->max_error = error;
    bool bad = f.correctly_rounded || error > 1.0;
    if (bad)
        ++t->beyond_bound;
    if (bad && (*shown)++ < SHOWN)
        show(f, f.correctly_rounded ? "not correctly rounded" : "beyond 1 ulp", x, got, want, error);
}

// Runs the guest on [first, first + count) and checks its results.
tally check_part(const char *hostkernel, const char *guest, const function &f, uint64_t first, uint64_t count)
{
    tally t;
    const reference *r = reference_of(f);
    int out[2];
    if (pipe(out) != 0) {
        perror("float_sweep: pipe");
        t.guest_failed = 1;
        return t;
    }
    pid_t child = fork();
    if (child == 0) {
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        int none = open("/dev/null", O_RDONLY);
        dup2(none, 0);
        char first_text[32], count_text[32];
        snprintf(first_text, sizeof first_text, "%llx", static_cast<unsigned long long>(first));
        snprintf(count_text, sizeof count_text, "%llu", static_cast<unsigned long long>(count));
        execl(hostkernel, hostkernel, guest, f.name, first_text, count_text, static_cast<char *>(nullptr));
        _exit(127);
    }
    close(out[1]);
    static uint32_t block[16384 + 1];
    size_t carried = 0;  // bytes of a result split between reads
    uint64_t done = 0;
    int shown = 0;
    for (;;) {
        ssize_t got = read(out[0], reinterpret_cast<char *>(block) + carried, sizeof block - 4 - carried);
        if (got <= 0)
            break;
        size_t bytes = carried + static_cast<size_t>(got);
        size_t n = bytes / 4;
        for (size_t i = 0; i < n && done < count; ++i, ++done)
            check(f, *r, static_cast<uint32_t>(first + done), block[i], &t, &shown);
        carried = bytes % 4;
        memmove(block, reinterpret_cast<char *>(block) + 4 * n, carried);
    }
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    t.missing = count - done;
    t.guest_failed = !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return t;
}

void add(tally *sum, const tally &t)
{
    sum->arguments += t.arguments;
    sum->nans += t.nans;
    sum->by_double += t.by_double;
    sum->by_mpfr += t.by_mpfr;
    sum->sampled += t.sampled;
    sum->sample_disagreements += t.sample_disagreements;
    sum->wrong += t.wrong;
    sum->beyond_bound += t.beyond_bound;
    if (t.max_error > sum->max_error)
        sum->max_error = t.max_error;
    sum->missing += t.missing;
    sum->guest_failed += t.guest_failed;
}

// The whole range in parts, each in a process of its own; true when it
// passed.
bool sweep(const char *hostkernel, const char *guest, const function &f, uint64_t first, uint64_t count,
           int workers)
{
    std::vector<int> replies;
    std::vector<pid_t> children;
    for (int w = 0; w < workers; ++w) {
        uint64_t lo = first + count * w / workers, hi = first + count * (w + 1) / workers;
        int reply[2];
        if (pipe(reply) != 0) {
            perror("float_sweep: pipe");
            return false;
        }
        fflush(stdout);
        pid_t child = fork();
        if (child == 0) {
            close(reply[0]);
            tally t = check_part(hostkernel, guest, f, lo, hi - lo);
            ssize_t written = write(reply[1], &t, sizeof t);
            _exit(written == sizeof t ? 0 : 1);
        }
        close(reply[1]);
        replies.push_back(reply[0]);
        children.push_back(child);
    }
    tally sum;
    bool complete = true;
    for (size_t w = 0; w < replies.size(); ++w) {
        tally t;
        if (read(replies[w], &t, sizeof t) != sizeof t)
            complete = false;
        else
            add(&sum, t);
        close(replies[w]);
        waitpid(children[w], nullptr, 0);
    }
    printf("%-10s %llu arguments from %08llx: %llu NaNs, %llu decided by the host's double (%llu of them sampled, "
           "%llu disagreeing with MPFR), %llu by MPFR; %llu not correctly rounded",
           f.name, static_cast<unsigned long long>(sum.arguments), static_cast<unsigned long long>(first),
           static_cast<unsigned long long>(sum.nans),
           static_cast<unsigned long long>(sum.by_double), static_cast<unsigned long long>(sum.sampled),
           static_cast<unsigned long long>(sum.sample_disagreements), static_cast<unsigned long long>(sum.by_mpfr),
           static_cast<unsigned long long>(sum.wrong));
    if (sum.wrong > 0)
        printf(" (max error %.3f ulp)", sum.max_error);
    if (sum.missing > 0 || sum.guest_failed > 0 || !complete)
        printf("; %llu results missing, %d guests failed", static_cast<unsigned long long>(sum.missing),
               sum.guest_failed);
    printf("\n");
    fflush(stdout);
    return complete && sum.missing == 0 && sum.guest_failed == 0 && sum.beyond_bound == 0 &&
           sum.sample_disagreements == 0 && sum.arguments == count;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 4) {
        fprintf(stderr, "usage: %s HOSTKERNEL GUEST FUNCTION[,FUNCTION...]|all [FIRST COUNT [WORKERS]]\n", argv[0]);
        return 2;
    }
    uint64_t first = argc > 4 ? strtoull(argv[4], nullptr, 16) : 0;
    uint64_t count = argc > 5 ? strtoull(argv[5], nullptr, 10) : (1ULL << 32);
    int workers = argc > 6 ? atoi(argv[6]) : 3;
    if (first + count > (1ULL << 32) || workers < 1 || workers > 64 || count < static_cast<uint64_t>(workers)) {
        fprintf(stderr, "float_sweep: bad range or workers\n");
        return 2;
    }
    std::string names = std::string(",") + argv[3] + ",";
    bool all = names == ",all,";
    bool passed = true;
    int run = 0;
    for (const function &f : FUNCTIONS) {
        if (!all && names.find(std::string(",") + f.name + ",") == std::string::npos)
            continue;
        if (reference_of(f) == nullptr) {
            fprintf(stderr, "float_sweep: no reference for %s\n", f.name);
            return 2;
        }
        ++run;
        passed = sweep(argv[1], argv[2], f, first, count, workers) && passed;
    }
    if (run == 0) {
        fprintf(stderr, "float_sweep: no such function: %s\n", argv[3]);
        return 2;
    }
    return passed ? 0 : 1;
}
