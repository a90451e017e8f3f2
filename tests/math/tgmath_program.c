/* <tgmath.h> and <complex.h> from C: each type-generic macro picks the
 * function its arguments' types choose and evaluates them once, and the
 * complex functions give annex G's special cases.  Built as C99 and as
 * C11; prints one line per failure and a summary. */
#include <complex.h>
#include <fenv.h>
#include <math.h>
#include <stdio.h>
#include <string.h>
#include <tgmath.h>

static int failures, checks;

static void check(int ok, const char *what, int line)
{
    ++checks;
    if (!ok) {
        ++failures;
        printf("FAIL line %d: %s\n", line, what);
    }
}
#define CHECK(e) check((e) != 0, #e, __LINE__)

/* A complex value from its parts, also where C99 has no CMPLX. */
static double complex CMPLX_OR(double re, double im)
{
    double complex z;
    memcpy(&z, &re, sizeof re);
    memcpy((char *)&z + sizeof re, &im, sizeof im);
    return z;
}

static int evaluations;
static double counted(double v)
{
    ++evaluations;
    return v;
}

/* The same double, signed zeros and NaNs included. */
static int same(double a, double b)
{
    if (a != a || b != b)
        return a != a && b != b;
    return memcmp(&a, &b, sizeof a) == 0;
}

static int same_complex(double complex z, double re, double im)
{
    return same(creal(z), re) && same(cimag(z), im);
}

static void type_generic_choice(void)
{
    float f = 0.5f;
    long double l = 0.5L;
    int n = 2;
    double complex z = -4.0;
    float complex zf = -4.0f;
    CHECK(sizeof(sin(f)) == sizeof(float));
    CHECK(sizeof(sin(l)) == sizeof(long double));
    CHECK(sizeof(sin(n)) == sizeof(double));
    CHECK(sizeof(sin(z)) == sizeof(double complex));
    CHECK(sizeof(sqrt(zf)) == sizeof(float complex));
    CHECK(sizeof(fabs(z)) == sizeof(double));
    CHECK(sizeof(pow(f, n)) == sizeof(double));
    CHECK(sizeof(pow(f, f)) == sizeof(float));
    CHECK(sizeof(pow(f, l)) == sizeof(long double));
    CHECK(sizeof(pow(z, f)) == sizeof(double complex));
    CHECK(sizeof(atan2(f, 1.0f)) == sizeof(float));
    CHECK(sizeof(fma(f, f, l)) == sizeof(long double));
    CHECK(sizeof(ldexp(f, n)) == sizeof(float));
    CHECK(sizeof(carg(f)) == sizeof(float));
    CHECK(sizeof(creal(z)) == sizeof(double));
    CHECK(sqrt(z) == 2.0 * I);
    CHECK(fabs(3.0 + 4.0 * I) == 5.0);
    CHECK(exp(0.0 * I) == 1.0);
    CHECK(sqrt(n) == sqrt(2.0));
    CHECK(cos(f) == cosf(0.5f));
    CHECK(cos(l) == cosl(0.5L));
    CHECK(ceil(-0.5f) == 0.0f && signbit(ceil(-0.5f)));
    {
        int e;
        CHECK(frexp(l, &e) == 0.5L && e == 0);
    }
    evaluations = 0;
    (void)cos(counted(1.0));
    (void)pow(counted(2.0), counted(3.0));
    (void)fma(counted(1.0), counted(2.0), counted(3.0));
    CHECK(evaluations == 6);
}

static double complex (*const functions[])(double complex) = {
    cexp, clog, csqrt, ccosh, csinh, ctanh, cacosh, casinh, catanh, cacos,
};
enum { CEXP, CLOG, CSQRT, CCOSH, CSINH, CTANH, CACOSH, CASINH, CATANH, CACOS };

struct annex_g_case {
    int function;
    double re, im, want_re, want_im;
    int flags; /* of FE_INVALID and FE_DIVBYZERO, exactly */
    int any_sign_im; /* the imaginary part's sign is unspecified */
};

static void annex_g_special_cases(void)
{
    const double inf = INFINITY, nan = NAN, pi = 3.141592653589793;
    const struct annex_g_case cases[] = {
        {CEXP, 0.0, 0.0, 1.0, 0.0, 0, 0},
        {CEXP, -0.0, -0.0, 1.0, -0.0, 0, 0},
        {CEXP, 1.0, inf, nan, nan, FE_INVALID, 0},
        {CEXP, inf, 0.0, inf, 0.0, 0, 0},
        {CEXP, -inf, 1.0, 0.0, 0.0, 0, 0},
        {CEXP, -inf, inf, 0.0, 0.0, 0, 1},
        {CEXP, inf, nan, inf, nan, 0, 0},
        {CEXP, nan, 0.0, nan, 0.0, 0, 0},
        {CEXP, nan, 1.0, nan, nan, 0, 0},
        {CLOG, -0.0, 0.0, -inf, pi, FE_DIVBYZERO, 0},
        {CLOG, 0.0, 0.0, -inf, 0.0, FE_DIVBYZERO, 0},
        {CLOG, 1.0, inf, inf, pi / 2, 0, 0},
        {CLOG, -inf, 1.0, inf, pi, 0, 0},
        {CLOG, inf, 1.0, inf, 0.0, 0, 0},
        {CLOG, -inf, inf, inf, 3 * pi / 4, 0, 0},
        {CLOG, inf, nan, inf, nan, 0, 0},
        {CLOG, nan, inf, inf, nan, 0, 0},
        {CLOG, 1.0, 0.0, 0.0, 0.0, 0, 0},
        {CSQRT, -0.0, 0.0, 0.0, 0.0, 0, 0},
        {CSQRT, nan, inf, inf, inf, 0, 0},
        {CSQRT, -inf, 1.0, 0.0, inf, 0, 0},
        {CSQRT, inf, -1.0, inf, -0.0, 0, 0},
        {CSQRT, -inf, nan, nan, inf, 0, 1},
        {CSQRT, -4.0, -0.0, 0.0, -2.0, 0, 0},
        {CCOSH, 0.0, 0.0, 1.0, 0.0, 0, 0},
        {CCOSH, 0.0, inf, nan, 0.0, FE_INVALID, 1},
        {CCOSH, inf, 0.0, inf, 0.0, 0, 0},
        {CCOSH, inf, inf, inf, nan, FE_INVALID, 0},
        {CCOSH, nan, 0.0, nan, 0.0, 0, 1},
        {CSINH, 0.0, 0.0, 0.0, 0.0, 0, 0},
        {CSINH, 0.0, inf, 0.0, nan, FE_INVALID, 0},
        {CSINH, 1.0, inf, nan, nan, FE_INVALID, 0},
        {CSINH, inf, 0.0, inf, 0.0, 0, 0},
        {CSINH, nan, 0.0, nan, 0.0, 0, 0},
        {CTANH, 0.0, 0.0, 0.0, 0.0, 0, 0},
        {CTANH, inf, 1.0, 1.0, 0.0, 0, 0},
        {CTANH, inf, inf, 1.0, 0.0, 0, 1},
        {CTANH, nan, 0.0, nan, 0.0, 0, 0},
        {CTANH, 1.0, inf, nan, nan, FE_INVALID, 0},
        {CACOSH, 0.0, 0.0, 0.0, pi / 2, 0, 0},
        {CACOSH, 1.0, inf, inf, pi / 2, 0, 0},
        {CACOSH, -inf, 1.0, inf, pi, 0, 0},
        {CACOSH, inf, 1.0, inf, 0.0, 0, 0},
        {CACOSH, -inf, inf, inf, 3 * pi / 4, 0, 0},
        {CACOSH, inf, nan, inf, nan, 0, 0},
        {CACOSH, nan, inf, inf, nan, 0, 0},
        {CACOSH, 1.0, 0.0, 0.0, 0.0, 0, 0},
        {CASINH, 0.0, 0.0, 0.0, 0.0, 0, 0},
        {CASINH, 1.0, inf, inf, pi / 2, 0, 0},
        {CASINH, inf, 1.0, inf, 0.0, 0, 0},
        {CASINH, inf, inf, inf, pi / 4, 0, 0},
        {CASINH, nan, 0.0, nan, 0.0, 0, 0},
        {CASINH, -0.0, -0.0, -0.0, -0.0, 0, 0},
        {CATANH, 0.0, 0.0, 0.0, 0.0, 0, 0},
        {CATANH, 0.0, nan, 0.0, nan, 0, 0},
        {CATANH, 1.0, 0.0, inf, 0.0, FE_DIVBYZERO, 0},
        {CATANH, 1.0, inf, 0.0, pi / 2, 0, 0},
        {CATANH, inf, 1.0, 0.0, pi / 2, 0, 0},
        {CATANH, inf, nan, 0.0, nan, 0, 0},
        {CATANH, nan, inf, 0.0, pi / 2, 0, 0},
        {CATANH, -1.0, -0.0, -inf, -0.0, FE_DIVBYZERO, 0},
        {CACOS, 0.0, 0.0, pi / 2, -0.0, 0, 0},
        {CACOS, -0.0, nan, pi / 2, nan, 0, 0},
        {CACOS, 1.0, inf, pi / 2, -inf, 0, 0},
        {CACOS, -inf, 1.0, pi, -inf, 0, 0},
        {CACOS, inf, 1.0, 0.0, -inf, 0, 0},
        {CACOS, -inf, inf, 3 * pi / 4, -inf, 0, 0},
        {CACOS, inf, inf, pi / 4, -inf, 0, 0},
        {CACOS, 1.0, -0.0, 0.0, 0.0, 0, 0},
    };
    size_t i;
    for (i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const struct annex_g_case *c = &cases[i];
        double complex z = CMPLX_OR(c->re, c->im);
        double complex r;
        int flags;
        feclearexcept(FE_ALL_EXCEPT);
        r = functions[c->function](z);
        flags = fetestexcept(FE_INVALID | FE_DIVBYZERO);
        ++checks;
        if (!(same(creal(r), c->want_re) &&
              (same(cimag(r), c->want_im) || (c->any_sign_im && same(fabs(cimag(r)), fabs(c->want_im))))) ||
            flags != c->flags) {
            ++failures;
            printf("FAIL case %d (function %d of %g%+gi): %g%+gi flags %d, expected %g%+gi flags %d\n", (int)i,
                   c->function, c->re, c->im, creal(r), cimag(r), flags, c->want_re, c->want_im, c->flags);
        }
    }
    CHECK(same_complex(conj(1.0 + 2.0 * I), 1.0, -2.0));
    CHECK(same_complex(cproj(CMPLX_OR(INFINITY, -1.0)), INFINITY, -0.0));
    CHECK(cabs(CMPLX_OR(3.0, -4.0)) == 5.0);
    CHECK(carg(CMPLX_OR(-1.0, -0.0)) == -pi);
    CHECK(cabs(cpow(2.0 * I, 2.0) + 4.0) < 1e-15);
    CHECK(cabs(csin(1.0 + 1.0 * I) - (1.2984575814159773 + 0.6349639147847361 * I)) < 1e-15);
    CHECK(cabs(catan(1.0 + 2.0 * I) - (1.3389725222944935 + 0.4023594781085251 * I)) < 1e-15);
    CHECK(cabs(casin(2.0) - (1.5707963267948966 + 1.3169578969248166 * I)) < 1e-15);
    CHECK(cabs(ctan(1.0 - 1.0 * I) - (0.2717525853195117 - 1.0839233273386946 * I)) < 1e-15);
}

int main(void)
{
    type_generic_choice();
    annex_g_special_cases();
    printf("%d checks, %d failed\n", checks, failures);
    return failures != 0;
}
