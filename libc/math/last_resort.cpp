// The last step of the correctly rounded functions (double and float).
//
// The double-double step: kernels.h's kernels keep a relative error of a
// few units of 2^-104 (series taken to about 2^-104, a handful of
// double-double operations of relative error below 2^-102 each, and in
// the directed modes error terms that are no longer exact, which cost a
// few bits more); the identities elementary.h builds on them (sinh from
// expm1, asin from atan and a square root, pow's exp of a product within
// 745 of 0 ...) add at most a few more units of 2^-100.  DD_BOUND, 2^-72,
// leaves a margin of 2^24 over that, room for a kernel's later change too (measured against the exact step on
// 10^6 random arguments a function, the answers that reached the decision
// were within 2^-93.7 of the value: pow; exp10 2^-94.8, the rest below
// 2^-98); the answer is taken only when every value within it rounds
// alike.
//
// The exact step evaluates f in fixed point (multi.h) at 192, 448, 960
// and 2112 bits, each operation's error bounded as it goes, and takes the
// rounding when both ends of the bound give the same double.  It ends for
// every argument that reaches it: an exact double or an exact midpoint
// between two (which no bound can separate from its neighbours) is
// caught first by exact_case, and any other value of these functions is
// not a rounding boundary: the boundaries are dyadic rationals, while
// e^r, log r, sin r, cos r, tan r, atan r for a rational r != 0 (r != 1
// for log) are transcendental (Lindemann and Weierstrass), and so are the
// functions built from them here; 2^r, 10^r, log2 r, log10 r are dyadic
// only where exact_case answers; pow's exact results are found as the
// comments below derive.  cbrt and hypot are rounded from an exact
// integer root instead.
#include "libc/math/last_resort.h"

#include "libc/math/big_constants.h"
#include "libc/math/kernels.h"
#include "libc/math/multi.h"
#include "libc/math/tables.h"

namespace libc::fp {

namespace {

using namespace multi;
namespace bc = big_constants;

// v * 2^scale, and v's error bound.
struct scaled_value {
    approx v;
    int scale;
};

approx one(int n) { return exact_int(n, 1); }

int bit_length(uint64_t m) { return m == 0 ? 0 : 64 - __builtin_clzll(m); }

bool odd_integer(double y)
{
    return y > -0x1p53 && y < 0x1p53 && static_cast<double>(static_cast<long>(y)) == y &&
           (static_cast<long>(y) & 1) != 0;
}

// a > 0 as m * 2^e with 1 <= m < 2.
double significand_of(double a, int *e)
{
    unpacked u = unpack(a);
    int b = bit_length(u.m);
    *e = u.e + b - 1;
    return static_cast<double>(u.m) * pow2(1 - b);
}

// ---- series ----
// Each series below stops at the first term that comes out as 0; from
// there on its terms shrink at least by half each, so the rest of the
// series adds up to at most that term's exact value, which is within its
// error of 0.  A series that never reached such a term (it cannot, in
// these ranges) would get an unbounded error.
double tail_error(const approx &last) { return is_zero(last.v) ? last.err + 1 : 1e300; }

// e^r for |r| <= 1: the terms r^i / i!, each r / i times the one before.
approx exp_series(const approx &r)
{
    approx term = one(r.v.n), sum = term;
    for (uint64_t i = 1; i < 4000; ++i) {
        term = div_int(mul(term, r), i);
        sum = add(sum, term);
        if (is_zero(term.v))
            break;
    }
    sum.err += tail_error(term);
    return sum;
}

// log(1 + d) for |d| <= 1/2: the terms -(-d)^i / i, whose tail after
// the i-th is at most |d|^i.
approx log1p_series(const approx &d)
{
    approx power = d, sum = d;
    for (uint64_t i = 2; i < 4000; ++i) {
        power = mul(power, d);
        approx term = div_int(power, i);
        sum = (i & 1) ? add(sum, term) : sub(sum, term);
        if (is_zero(power.v))
            break;
    }
    sum.err += tail_error(power);
    return sum;
}

// sin r and cos r for |r| <= 0.8: each term is -r^2 / (2i (2i + 1)) (or
// / ((2i - 1) 2i)) times the one before, below a third of it.
approx sin_series(const approx &r)
{
    approx r2 = mul(r, r), term = r, sum = r;
    for (uint64_t i = 1; i < 4000; ++i) {
        term = div_int(mul(term, r2), (2 * i) * (2 * i + 1));
        sum = (i & 1) ? sub(sum, term) : add(sum, term);
        if (is_zero(term.v))
            break;
    }
    sum.err += tail_error(term);
    return sum;
}

approx cos_series(const approx &r)
{
    approx r2 = mul(r, r), term = one(r.v.n), sum = term;
    for (uint64_t i = 1; i < 4000; ++i) {
        term = div_int(mul(term, r2), (2 * i - 1) * (2 * i));
        sum = (i & 1) ? sub(sum, term) : add(sum, term);
        if (is_zero(term.v))
            break;
    }
    sum.err += tail_error(term);
    return sum;
}

// sum of (-u)^i / (2i + 1) for 0 <= u <= 1/2: atan t = t times it at
// u = t^2.
approx atan_quotient_series(const approx &u)
{
    approx power = one(u.v.n), sum = power;
    for (uint64_t i = 1; i < 4000; ++i) {
        power = mul(power, u);
        approx term = div_int(power, 2 * i + 1);
        sum = (i & 1) ? sub(sum, term) : add(sum, term);
        if (is_zero(power.v))
            break;
    }
    sum.err += tail_error(power);
    return sum;
}

// ---- exp and log ----

// e^t as v * 2^k for |t| < 2^12: t = k ln 2 + r with |r| <= 0.35.
scaled_value exp_of(const approx &t)
{
    int n = t.v.n;
    long k = nearest_int(to_double(t.v) * 1.4426950408889634);
    approx r = sub(t, mul_int(constant(n, bc::LN2), k));
    return {exp_series(r), static_cast<int>(k)};
}

// log m for 0.7 <= m <= 1.42: with c near log m, log m = c + log(m e^-c),
// m e^-c within about 2^-50 of 1.  The identity holds for whatever value
// c is stored as, so c carries no error.
approx log_near_one(const approx &m)
{
    int n = m.v.n;
    approx c = exact_double(n, log_kernel({to_double(m.v), 0}).hi);
    c.err = 0;
    approx d = sub(mul(m, exp_series(neg(c))), one(n));
    if (magnitude(d.v) > 0.25)
        d.err = 1e300;  // never: the kernel's log is far closer than that
    return add(log1p_series(d), c);
}

// log a for a > 0: a = m 2^e with m within [sqrt(1/2), sqrt(2)).
approx log_of(const approx &a)
{
    int e = binary_exponent(a.v);
    approx m = shift(a, -e);
    if (to_double(m.v) > 1.4142135623730951) {
        ++e;
        m = shift(a, -e);
    }
    return add(log_near_one(m), mul_int(constant(a.v.n, bc::LN2), e));
}

approx log_of_double(int n, double x)
{
    int e;
    double m = significand_of(x, &e);
    if (m > 1.4142135623730951) {
        m *= 0.5;
        ++e;
    }
    return add(log_near_one(exact_double(n, m)), mul_int(constant(n, bc::LN2), e));
}

// 1/a for a double a > 0.
approx reciprocal(int n, double a)
{
    int e;
    double m = significand_of(a, &e);
    return shift(div(one(n), exact_double(n, m)), -e);
}

// ---- trigonometric ----

// b_i ... b_{i+63} of 2/pi = 0.b_1 b_2 ... (b_i at the top), 0 before b_1
// and past the table.
uint64_t two_over_pi_bits(long i)
{
    constexpr long WORDS = sizeof tables::two_over_pi / sizeof tables::two_over_pi[0];
    long p = i - 1;
    long word = p >= 0 ? p / 64 : -((-p + 63) / 64);
    int offset = static_cast<int>(p - word * 64);
    auto at = [](long w) -> uint64_t { return w >= 0 && w < WORDS ? tables::two_over_pi[w] : 0; };
    return offset == 0 ? at(word) : (at(word) << offset) | (at(word + 1) >> (64 - offset));
}

// x - q pi/2 for the integer q nearest x 2/pi, and q mod 4 as *quadrant;
// |result| <= pi/4 and a little.  For |x| = m 2^e >= 0.78, x 2/pi mod 4
// is m times the bits of 2/pi from b_{e-1} on (those before add
// multiples of 4) up to b_last, last = e + F + 64: the bits after it add
// less than 2^53 2^(e - last) = 2^-11 units, the truncation below the
// units less than one.
approx reduced(int n, double x, int *quadrant)
{
    double a = x < 0 ? -x : x;
    if (a < 0.78) {
        *quadrant = 0;
        return exact_double(n, x);
    }
    unpacked u = unpack(a);
    int F = fraction_bits(n);
    long last = static_cast<long>(u.e) + F + 64, first = static_cast<long>(u.e) - 1;
    int words = static_cast<int>((last - first) / 64) + 2;
    uint64_t W[MAX_LIMBS + 4], P[MAX_LIMBS + 5];
    for (int j = 0; j < words; ++j)
        W[j] = two_over_pi_bits(last - 64L * j - 63);
    uint64_t carry = 0;
    for (int j = 0; j < words; ++j) {
        unsigned __int128 t = static_cast<unsigned __int128>(W[j]) * u.m + carry;
        P[j] = static_cast<uint64_t>(t);
        carry = static_cast<uint64_t>(t >> 64);
    }
    P[words] = carry;
    approx f;  // x 2/pi mod 4 in units: P 2^-64
    f.v.n = n;
    for (int i = 0; i < n; ++i)
        f.v.w[i] = P[i + 1];
    f.err = 2;
    uint64_t whole = f.v.w[n - 1] & 3;
    bool up = (f.v.w[n - 2] >> 63) != 0;  // the fraction is at least 1/2
    f.v.w[n - 1] = up ? ~0ULL : 0;        // the fraction, less 1 when up
    long q = static_cast<long>(whole) + (up ? 1 : 0);
    approx r = mul(f, constant(n, bc::PI_2));
    if (x < 0) {
        r = neg(r);
        q = -q;
    }
    *quadrant = static_cast<int>(q & 3);
    return r;
}

approx trig_of(int n, cr_function f, double x)
{
    int q;
    approx r = reduced(n, x, &q);
    approx s = sin_series(r), c = cos_series(r);
    if (f == cr_function::tan)
        return (q & 1) ? neg(div(c, s)) : div(s, c);
    switch ((q + (f == cr_function::cos ? 1 : 0)) & 3) {
    case 0:
        return s;
    case 1:
        return c;
    case 2:
        return neg(s);
    default:
        return neg(c);
    }
}

// atan t for 0 <= t <= 1.01: three halvings t -> t / (1 + sqrt(1 + t^2))
// (atan t is twice atan of it) bring t below 0.1.
approx atan_of(const approx &t0)
{
    int n = t0.v.n;
    approx t = t0;
    for (int i = 0; i < 3; ++i)
        t = div(t, add(one(n), sqrt(add(one(n), mul(t, t)))));
    return shift(mul(t, atan_quotient_series(mul(t, t))), 3);
}

approx pi_2(int n) { return constant(n, bc::PI_2); }

// atan x, asin x, acos x for |x| >= 2^-27 (|x| <= 1 for the last two).
approx atan_double(int n, double x)
{
    double a = x < 0 ? -x : x;
    approx r = a <= 1 ? atan_of(exact_double(n, a)) : sub(pi_2(n), atan_of(reciprocal(n, a)));
    return x < 0 ? neg(r) : r;
}

// sqrt(1 - a^2) for 0 <= a <= 1, as sqrt((1 - a)(1 + a)).
approx complement_of(int n, double a)
{
    approx A = exact_double(n, a);
    return sqrt(mul(sub(one(n), A), add(one(n), A)));
}

approx asin_double(int n, double x)
{
    double a = x < 0 ? -x : x;
    approx A = exact_double(n, a), c = complement_of(n, a);
    approx r;
    if (a == 1)
        r = pi_2(n);
    else if (a <= 0.71)
        r = atan_of(div(A, c));
    else
        r = sub(pi_2(n), atan_of(div(c, A)));
    return x < 0 ? neg(r) : r;
}

approx acos_double(int n, double x)
{
    double a = x < 0 ? -x : x;
    approx A = exact_double(n, a), c = complement_of(n, a);
    approx r = a >= 0.71 ? atan_of(div(c, A)) : sub(pi_2(n), atan_of(div(A, c)));
    return x < 0 ? sub(mul_int(pi_2(n), 2), r) : r;
}

// atan2(y, x) for finite non-zero x and y.  With p/q = min/max of |y|,
// |x| = R 2^-s: atan(p/q) is the result's magnitude when |y| <= x; for
// s >= 4 it is kept as R g(R^2 2^-2s) 2^-s (so a tiny or subnormal
// result keeps its precision), g the quotient series.
scaled_value atan2_of(int n, double y, double x)
{
    double a = y < 0 ? -y : y, b = x < 0 ? -x : x;
    bool swapped = a > b;
    int ep, eq;
    double mp = significand_of(swapped ? b : a, &ep), mq = significand_of(swapped ? a : b, &eq);
    approx R = div(exact_double(n, mp), exact_double(n, mq));
    int s = eq - ep;
    if (!swapped && x > 0 && s >= 4) {
        approx g = atan_quotient_series(shift(mul(R, R), -2 * s));
        approx v = mul(R, g);
        return {y < 0 ? neg(v) : v, -s};
    }
    approx r = atan_of(shift(R, -s));
    if (swapped)
        r = sub(pi_2(n), r);
    if (x < 0)
        r = sub(mul_int(pi_2(n), 2), r);
    return {y < 0 ? neg(r) : r, 0};
}

// ---- hyperbolic ----

// sinh or cosh: with e^a = v 2^k, (v -+ 2^-2k / v) 2^(k-1).
scaled_value sinh_cosh_of(int n, double x, bool cosh)
{
    double a = x < 0 ? -x : x;
    scaled_value e = exp_of(exact_double(n, a));
    approx inverse = shift(div(one(n), e.v), -2 * e.scale);
    approx w = cosh ? add(e.v, inverse) : sub(e.v, inverse);
    return {!cosh && x < 0 ? neg(w) : w, e.scale - 1};
}

// tanh a = (v - 2^-k) / (v + 2^-k) with e^2a = v 2^k.
approx tanh_of(int n, double x)
{
    double a = x < 0 ? -x : x;
    scaled_value e = exp_of(exact_double(n, 2 * a));
    approx h = shift(one(n), -e.scale);
    approx t = div(sub(e.v, h), add(e.v, h));
    return x < 0 ? neg(t) : t;
}

// asinh a = log(a + sqrt(a^2 + 1)); above 2^28, log a + log(1 + sqrt(1 + a^-2)).
approx asinh_of(int n, double x)
{
    double a = x < 0 ? -x : x;
    approx r;
    if (a <= 0x1p28) {
        approx A = exact_double(n, a);
        r = log_of(add(A, sqrt(add(mul(A, A), one(n)))));
    } else {
        approx u = reciprocal(n, a);
        r = add(log_of_double(n, a), log_of(add(one(n), sqrt(add(one(n), mul(u, u))))));
    }
    return x < 0 ? neg(r) : r;
}

// acosh x = log(x + sqrt((x - 1)(x + 1))); above 2^28, log x + log(1 + sqrt(1 - x^-2)).
approx acosh_of(int n, double x)
{
    if (x <= 0x1p28) {
        approx X = exact_double(n, x);
        return log_of(add(X, sqrt(mul(sub(X, one(n)), add(X, one(n))))));
    }
    approx u = reciprocal(n, x);
    return add(log_of_double(n, x), log_of(add(one(n), sqrt(sub(one(n), mul(u, u))))));
}

// atanh a = log((1 + a) / (1 - a)) / 2.
scaled_value atanh_of(int n, double x)
{
    double a = x < 0 ? -x : x;
    approx A = exact_double(n, a);
    approx r = log_of(div(add(one(n), A), sub(one(n), A)));
    return {x < 0 ? neg(r) : r, -1};
}

// ---- exponentials of other bases, expm1, log1p, pow ----

scaled_value expm1_of(int n, double x)
{
    scaled_value e = exp_of(exact_double(n, x));
    if (e.scale >= 0)
        return {sub(e.v, shift(one(n), -e.scale)), e.scale};
    return {sub(shift(e.v, e.scale), one(n)), 0};
}

// log1p x: 1 + x is exact below 2^60 (x's last bit is 2^-106 or above);
// above, log x + log(1 + 1/x).
approx log1p_of(int n, double x)
{
    if (x < 0x1p60)
        return log_of(add(one(n), exact_double(n, x)));
    return add(log_of_double(n, x), log_of(add(one(n), reciprocal(n, x))));
}

// e^(y log|x|), its negative when negative; |y log|x|| < 800.
scaled_value pow_of(int n, double x, double y, bool negative)
{
    approx l = log_of_double(n, x < 0 ? -x : x);
    unpacked u = unpack(y);  // |log|x|| < 745 and m < 2^53: the product fits
    approx t = shift(mul_int(l, u.negative ? -static_cast<long>(u.m) : static_cast<long>(u.m)), u.e);
    scaled_value r = exp_of(t);
    if (negative)
        r.v = neg(r.v);
    return r;
}

scaled_value evaluate(cr_function f, int n, double x, double y)
{
    switch (f) {
    case cr_function::exp:
        return exp_of(exact_double(n, x));
    case cr_function::exp2:
        return exp_of(mul(exact_double(n, x), constant(n, bc::LN2)));
    case cr_function::exp10:
        return exp_of(mul(exact_double(n, x), constant(n, bc::LN10)));
    case cr_function::expm1:
        return expm1_of(n, x);
    case cr_function::log:
        return {log_of_double(n, x), 0};
    case cr_function::log2:
        return {mul(log_of_double(n, x), constant(n, bc::LOG2_E)), 0};
    case cr_function::log10:
        return {mul(log_of_double(n, x), constant(n, bc::LOG10_E)), 0};
    case cr_function::log1p:
        return {log1p_of(n, x), 0};
    case cr_function::pow:
        return pow_of(n, x, y, x < 0 && odd_integer(y));
    case cr_function::sin:
    case cr_function::cos:
    case cr_function::tan:
        return {trig_of(n, f, x), 0};
    case cr_function::asin:
        return {asin_double(n, x), 0};
    case cr_function::acos:
        return {acos_double(n, x), 0};
    case cr_function::atan:
        return {atan_double(n, x), 0};
    case cr_function::atan2:
        return atan2_of(n, x, y);
    case cr_function::sinh:
        return sinh_cosh_of(n, x, false);
    case cr_function::cosh:
        return sinh_cosh_of(n, x, true);
    case cr_function::tanh:
        return {tanh_of(n, x), 0};
    case cr_function::asinh:
        return {asinh_of(n, x), 0};
    case cr_function::acosh:
        return {acosh_of(n, x), 0};
    case cr_function::atanh:
        return atanh_of(n, x);
    default:
        return {exact_int(n, 0), 0};
    }
}

// ---- rounding ----

// 64 bits of the unsigned n-limb w from bit pos on (0 past the top).
uint64_t bits_at(const uint64_t *w, int n, int pos)
{
    int limb = pos / 64, offset = pos % 64;
    uint64_t low = limb < n ? w[limb] : 0, high = limb + 1 < n ? w[limb + 1] : 0;
    return offset == 0 ? low : (low >> offset) | (high << (64 - offset));
}

// The unsigned n-limb w (plus a sticky fraction) times 2^e, rounded.
template <typename T> T round_limbs(bool negative, const uint64_t *w, int n, int e, bool sticky)
{
    int top = top_bit(w, n);
    int pos = top > 127 ? top - 127 : 0;
    u128 m = bits_at(w, n, pos) | static_cast<u128>(bits_at(w, n, pos + 64)) << 64;
    for (int i = 0; i < pos / 64; ++i)
        sticky = sticky || w[i] != 0;
    if (pos % 64 != 0)
        sticky = sticky || (w[pos / 64] << (64 - pos % 64)) != 0;
    return round_pack<T>(negative, m, e + pos, sticky);
}

// Whether every value within s.v.err units of s.v.v 2^s.scale rounds to
// the same T; then *out is it, with its flags and errno (raised as
// for an inexact value).  With force, s.v.v's rounding regardless.
template <typename T> bool decide(const scaled_value &s, T *out, bool force)
{
    int n = s.v.v.n, e = s.scale - fraction_bits(n);
    uint64_t w[MAX_LIMBS], low[MAX_LIMBS], high[MAX_LIMBS];
    bool negative = absolute(s.v.v, w);
    if (!force) {
        if (!(s.v.err < 0x1p62))
            return false;
        uint64_t bound = static_cast<uint64_t>(s.v.err) + 1;
        u128 borrow = bound, carry = bound;
        for (int i = 0; i < n; ++i) {
            u128 d = static_cast<u128>(w[i]) - borrow;
            low[i] = static_cast<uint64_t>(d);
            borrow = (d >> 64) != 0 ? 1 : 0;
            u128 a = static_cast<u128>(w[i]) + carry;
            high[i] = static_cast<uint64_t>(a);
            carry = a >> 64;
        }
        if (borrow != 0 || top_bit(low, n) < 0)
            return false;  // the bound reaches 0
        unsigned flags = read_mxcsr();
        int saved_errno = errno;
        T a = round_limbs<T>(negative, low, n, e, false), b = round_limbs<T>(negative, high, n, e, false);
        write_mxcsr(flags);
        errno = saved_errno;
        if (bits_of(a) != bits_of(b))
            return false;
    }
    *out = round_limbs<T>(negative, w, n, e, true);
    return true;
}

// ---- exact results ----

// 10^k for 0 <= k <= 38, exactly.
u128 power_of_ten(int k)
{
    u128 p = 1;
    for (int i = 0; i < k; ++i)
        p *= 10;
    return p;
}

uint64_t isqrt64(uint64_t r)  // r < 2^53
{
    uint64_t s = static_cast<uint64_t>(hw_sqrt(static_cast<double>(r)));
    while (s * s > r)
        --s;
    while ((s + 1) * (s + 1) <= r)
        ++s;
    return s;
}

// The exact results of pow(x, y), x != 0 finite, y finite != 0, |x| != 1.
// With |x| = mx 2^ex and y = my 2^ey, mx and my odd:
// - mx = 1: |x|^y = 2^(ex y), exact when ex y is an integer, irrational
//   otherwise;
// - mx >= 3 and y < 0: mx^y is 1/odd or irrational, never dyadic;
// - mx >= 3, y > 0 with 2^k its denominator: mx^y is rational only when
//   mx is a 2^k-th power r^(2^k) and ex y an integer (else 2^(ex y)
//   makes it irrational); then it is r^my 2^(ex y), and r >= 3 with
//   r^my < 2^64 leaves k <= 5.  An odd r^my above 2^64 has more bits
//   than a double or a midpoint.
template <typename T> bool pow_exact(double x, double y, T *out)
{
    unpacked ux = unpack(x < 0 ? -x : x), uy = unpack(y);
    int tz = __builtin_ctzll(ux.m);
    uint64_t mx = ux.m >> tz;
    long ex = ux.e + tz;
    tz = __builtin_ctzll(uy.m);
    uint64_t my = uy.m >> tz;
    long ey = uy.e + tz;
    bool negative = x < 0 && ey == 0;  // y an odd integer (x < 0 comes only with an integer y)
    if (mx == 1) {  // 2^n, n = ex y when that is an integer; beyond +-2000 only its sign matters
        double n;
        if (ey < 0) {
            if (-ey > 20 || ex % (1L << -ey) != 0)
                return false;
            n = static_cast<double>(ex / (1L << -ey)) * static_cast<double>(my);
        } else {
            n = static_cast<double>(ex) * (y < 0 ? -y : y);  // exact while it matters
        }
        if (uy.negative)
            n = -n;
        n = n > 2000 ? 2000 : n < -2000 ? -2000 : n;
        *out = round_pack<T>(negative, 1, static_cast<int>(n), false);
        return true;
    }
    if (uy.negative)
        return false;
    uint64_t r = mx;
    long k = ey < 0 ? -ey : 0;
    if (k > 5 || (k > 0 && ex % (1L << k) != 0))
        return false;
    for (long i = 0; i < k; ++i) {
        uint64_t s = isqrt64(r);
        if (s * s != r)
            return false;
        r = s;
    }
    long power = ey > 0 ? static_cast<long>(my) << ey : static_cast<long>(my);
    if (ey > 6 || power > 64)
        return false;
    u128 p = 1;
    for (long i = 0; i < power; ++i) {
        if (p >> 64)
            return false;
        p *= r;
    }
    long e = (ey < 0 ? ex / (1L << k) : ex) * power;
    *out = round_pack<T>(negative, p, static_cast<int>(e), false);
    return true;
}

// f's exact results (and its value at the arguments where it is a simple
// constant), which no bound could decide.
template <typename T> bool exact_case(cr_function f, double x, double y, T *out)
{
    using cf = cr_function;
    bool integer = x > -0x1p62 && x < 0x1p62 && static_cast<double>(static_cast<long>(x)) == x;
    switch (f) {
    case cf::exp2:
        if (!integer)
            return false;
        *out = round_pack<T>(false, 1, static_cast<int>(x > 2000 ? 2000 : x < -2000 ? -2000 : x), false);
        return true;
    case cf::exp10:  // 10^k for k > 38 is 5^k 2^k, 5^k odd with more than 54 bits
        if (!integer || x < 0 || x > 38)
            return false;
        *out = round_pack<T>(false, power_of_ten(static_cast<int>(x)), 0, false);
        return true;
    case cf::exp:
    case cf::cos:
    case cf::cosh:
        return x == 0 ? (*out = 1, true) : false;
    case cf::log:
    case cf::acosh:
    case cf::acos:
        return x == 1 ? (*out = 0, true) : false;
    case cf::log2: {
        unpacked u = unpack(x);
        if ((u.m & (u.m - 1)) != 0)
            return false;
        *out = static_cast<double>(u.e + __builtin_ctzll(u.m));
        return true;
    }
    case cf::log10: {
        double p = 1;
        for (int k = 0; k <= 22; ++k, p *= 10)
            if (x == p)
                return *out = k, true;
        return false;
    }
    case cf::pow:
        if (y == 0 || x == 1)
            return *out = 1, true;
        return pow_exact(x, y, out);
    case cf::atan2:
        return x == 0 && y > 0 ? (*out = x, true) : false;  // atan2(+-0, x > 0); x is its y
    default:
        return x == 0 ? (*out = x, true) : false;
    }
}

// pow's results far from 1 and the range, and those within 2^-60 of 1,
// from t = y log|x| (the kernel's log is within far less than 2^-40 of
// itself, log|x| taken about 1 so that nothing cancels): |t| >= 800
// overflows or underflows in every mode, e^t for |t| < 2^-60 is 1 moved
// less than a quarter of an ulp.
template <typename T> bool pow_decided_early(double x, double y, T *out)
{
    int e;
    double m = significand_of(x < 0 ? -x : x, &e);
    if (m > 1.4142135623730951) {
        m *= 0.5;
        ++e;
    }
    double t = (log_kernel({m, 0}).hi + e * 0.6931471805599453) * y;
    bool negative = x < 0 && odd_integer(y);
    double a = t < 0 ? -t : t;
    if (t > 800)
        *out = overflow<T>(negative);
    else if (t < -800)
        *out = underflow<T>(negative);
    else if (a < 0x1p-61)
        *out = static_cast<T>(nudge(negative ? -1.0 : 1.0, t > 0 ? 1 : -1));
    else
        return false;
    return true;
}

// ---- the roots, from exact integer roots ----

// c^3 against top 2^128: -1, 0 or 1.
int compare_cube(uint64_t c, uint64_t top)
{
    u128 square = static_cast<u128>(c) * c;
    u128 low = static_cast<u128>(static_cast<uint64_t>(square)) * c;
    u128 high = (square >> 64) * c;  // c^3 = high 2^64 + low
    u128 middle = (low >> 64) + static_cast<uint64_t>(high);
    uint64_t r2 = static_cast<uint64_t>(high >> 64) + static_cast<uint64_t>(middle >> 64);
    uint64_t r1 = static_cast<uint64_t>(middle), r0 = static_cast<uint64_t>(low);
    if (r2 != top)
        return r2 < top ? -1 : 1;
    return (r1 | r0) != 0 ? 1 : 0;
}

// cbrt x = cbrt(N) 2^((e - t)/3) with x = m 2^e, m's top bit 2^52, and
// N = m 2^t in [2^189, 2^192), t making e - t a multiple of 3: the root's
// 64 bits and whether it is exact decide the rounding.
template <typename T> T cbrt_exact(double x)
{
    bool negative = x < 0;
    unpacked u = unpack(negative ? -x : x);
    int b = bit_length(u.m);
    uint64_t m = u.m << (53 - b);
    int e = u.e - (53 - b);
    int t = 137;
    while (((e - t) % 3 + 3) % 3 != 0)
        ++t;
    uint64_t top = m << (t - 128);
    uint64_t r = 0;
    for (int bit = 63; bit >= 0; --bit)
        if (compare_cube(r | (1ULL << bit), top) <= 0)
            r |= 1ULL << bit;
    return round_pack<T>(negative, r, (e - t) / 3, compare_cube(r, top) != 0);
}

// hypot = sqrt(S 4^g) 2^(eb - g) with S = ma^2 2^(2d) + mb^2 exact,
// |x| = ma 2^ea >= |y| = mb 2^eb, d = ea - eb; g gives the root at least
// 64 bits.
template <typename T> T hypot_exact(double x, double y)
{
    double a = x < 0 ? -x : x, b = y < 0 ? -y : y;
    if (a < b) {
        double t = a;
        a = b;
        b = t;
    }
    if (b == 0)
        return static_cast<T>(a);
    unpacked ua = unpack(a), ub = unpack(b);
    int d = ua.e - ub.e;
    if (d > 200)
        return static_cast<T>(nudge(a, 1));  // sqrt(1 + (b/a)^2) is 1 + less than 2^-290
    constexpr int N = 10;
    uint64_t S[N] = {}, root[N];
    // Build S limb by limb: ma^2 shifted by 2d, plus mb^2.
    u128 sa = static_cast<u128>(ua.m) * ua.m, sb = static_cast<u128>(ub.m) * ub.m;
    int sh = 2 * d;
    uint64_t parts[3] = {static_cast<uint64_t>(sa), static_cast<uint64_t>(sa >> 64), 0};
    for (int k = 2; k >= 0; --k) {  // sa << sh into S
        int bits = sh % 64, at = sh / 64 + k;
        if (at < N)
            S[at] |= parts[k] << bits;
        if (bits != 0 && at + 1 < N)
            S[at + 1] |= parts[k] >> (64 - bits);
    }
    u128 carry = sb;
    for (int i = 0; i < N && carry != 0; ++i) {
        u128 sum = static_cast<u128>(S[i]) + static_cast<uint64_t>(carry);
        S[i] = static_cast<uint64_t>(sum);
        carry = (carry >> 64) + (sum >> 64);
    }
    int length = top_bit(S, N) + 1;
    int g = length < 130 ? (131 - length) / 2 : 0;
    for (int i = 0; i < 2 * g; ++i) {  // S <<= 2g
        uint64_t in = 0;
        for (int j = 0; j < N; ++j) {
            uint64_t out = S[j] >> 63;
            S[j] = (S[j] << 1) | in;
            in = out;
        }
    }
    bool exact;
    isqrt(S, N, root, &exact);
    return round_limbs<T>(false, root, N, ub.e - g, !exact);
}

template <typename T> T correctly_rounded_as(cr_function f, double x, double y)
{
    if (f == cr_function::cbrt)
        return x == 0 ? static_cast<T>(x) : cbrt_exact<T>(x);
    if (f == cr_function::hypot)
        return hypot_exact<T>(x, y);
    T r;
    if (exact_case(f, x, y, &r))
        return r;
    if (f == cr_function::pow && pow_decided_early(x, y, &r))
        return r;
    constexpr int PRECISIONS[] = {4, 8, 16, MAX_LIMBS};
    scaled_value v;
    for (int n : PRECISIONS) {
        v = evaluate(f, n, x, y);
        if (decide(v, &r, false))
            return r;
    }
    decide(v, &r, true);  // past 2112 bits: no known case comes here
    return r;
}

}  // namespace

double correctly_rounded(cr_function f, double x, double y) { return correctly_rounded_as<double>(f, x, y); }

float correctly_rounded_float(cr_function f, double x, double y) { return correctly_rounded_as<float>(f, x, y); }

double finish_or_exact(dd v, int k, cr_function f, double x, double y)
{
    if (v.hi == 0 || !is_finite(v.hi))
        return correctly_rounded(f, x, y);
    int exponent = static_cast<int>((bits_of(v.hi) >> 52) & 0x7ff) - 1023 + k;
    if (exponent > -1000 && exponent < 1000) {
        // A normal result: v.lo -+ b comes out within 2^-104 |v| of itself
        // and the sum is rounded once, so when both ends agree every value
        // within 2^-71 - 2^-103 (more than DD_BOUND) of v rounds as v.  An
        // exact v.hi is decided to nearest without a sum that would raise
        // the inexact flag.
        bool decided;
        if (v.lo == 0) {
            decided = rounding_mode() == FE_TONEAREST;
        } else {
            double b = (v.hi < 0 ? -v.hi : v.hi) * (2 * DD_BOUND);
            decided = opaque(v.hi + (v.lo - b)) == opaque(v.hi + (v.lo + b));
        }
        return decided ? finish(v, k) : correctly_rounded(f, x, y);
    }
    // v as m 2^e exactly (m of 117 bits and more), or with lo's last
    // bits past m's as a sticky part.
    unpacked h = unpack(v.hi);
    u128 m = static_cast<u128>(h.m) << 64;
    int e = h.e - 64;
    bool sticky = false;
    if (v.lo != 0) {
        unpacked l = unpack(v.lo);
        int gap = l.e - e;
        if (gap > 12)
            return correctly_rounded(f, x, y);  // not a normalized pair
        u128 part = gap >= 0 ? static_cast<u128>(l.m) << gap : -gap < 64 ? l.m >> -gap : 0;
        sticky = gap < 0;
        m = l.negative == h.negative ? m + part : m - part - (sticky ? 1 : 0);
    }
    u128 bound = (m >> 72) + 2;  // DD_BOUND of |v|, and the sticky part
    unsigned flags = read_mxcsr();
    int saved_errno = errno;
    double low = round_pack<double>(h.negative, m - bound, e + k, false);
    double high = round_pack<double>(h.negative, m + bound, e + k, false);
    write_mxcsr(flags);
    errno = saved_errno;
    if (bits_of(low) != bits_of(high))
        return correctly_rounded(f, x, y);
    return round_pack<double>(h.negative, m, e + k, sticky);
}

// Whether the double d is a float or halfway between two: in the normal
// range and above, its last 28 bits are 0; below, it is a multiple of
// 2^-150.
bool float_boundary(double d)
{
    uint64_t b = bits_of(d) & ~(1ULL << 63);
    if (b >= 0x3810000000000000ULL)
        return (b & 0x0fffffff) == 0;
    if (b == 0)
        return true;
    int biased = static_cast<int>(b >> 52);
    uint64_t m = (b & 0xfffffffffffffULL) | (biased != 0 ? 1ULL << 52 : 0);
    return (biased != 0 ? biased : 1) - 1075 + __builtin_ctzll(m) >= -150;
}

float to_float_near_boundary(dd v, cr_function f, double x, double y, double bound)
{
    double a = v.hi < 0 ? -v.hi : v.hi;
    if (!is_finite(a))
        return correctly_rounded_float(f, x, y);
    if (v.lo == 0 && float_boundary(v.hi)) {
        if (rounding_mode() == FE_TONEAREST && static_cast<double>(static_cast<float>(v.hi)) == v.hi)
            return static_cast<float>(v.hi);  // exact, raising nothing
        return correctly_rounded_float(f, x, y);
    }
    // Each end is rounded to double within 2^-103 |v| of itself; a double
    // that is neither a float nor a midpoint rounds to float as every value
    // near it does, so when both ends give one float, every value within
    // bound of v gives it.
    double b = a * (2 * bound + 0x1p-100);
    double low = v.hi + (v.lo - b), high = v.hi + (v.lo + b);
    if (float_boundary(low) || float_boundary(high))
        return correctly_rounded_float(f, x, y);
    float rounded_low = static_cast<float>(low), rounded_high = static_cast<float>(high);
    if (rounded_low != rounded_high)
        return correctly_rounded_float(f, x, y);
    float r = rounded_low < 0 ? -rounded_low : rounded_low;
    if (r < 0x1p-126f || a > 0x1.fffffep127)
        set_errno(ERANGE);
    return rounded_low;
}

}  // namespace libc::fp
