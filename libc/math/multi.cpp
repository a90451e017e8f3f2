// The fixed-point arithmetic of multi.h.  Each operation on approx values
// returns a bound on its result's error, in units (2^-F, F the fraction
// bits), from the operands' bounds and its own rounding:
//   a + b:  ea + eb (exact);
//   a * b:  |a| eb + |b| ea + ea eb 2^-F, and < 1 for the truncation;
//   a * k:  |k| ea (exact);  a / d:  ea / d + 1;
//   a / b:  (ea + |a/b| eb) / (|b| - eb 2^-F) + 1, from
//           a'/b' - a/b = ((a' - a) b - a (b' - b)) / (b b');
//   sqrt a: ea / sqrt(a) + 1, since |sqrt x - sqrt y| <= |x - y| / sqrt y;
//   a 2^s:  ea 2^s, and + 1 when bits fall off the end.
// The bounds are doubles, computed in whatever rounding mode is set, so
// each is enlarged by 2^-40 of itself (far more than the few roundings
// of double arithmetic that make it).
#include "libc/math/multi.h"

#include "libc/math/kernels.h"

namespace libc::fp::multi {

namespace {

using u128 = unsigned __int128;

double enlarged(double e) { return e * (1 + 0x1p-40); }

void negate(uint64_t *w, int n)
{
    uint64_t carry = 1;
    for (int i = 0; i < n; ++i) {
        uint64_t x = ~w[i] + carry;
        carry = carry != 0 && x == 0;
        w[i] = x;
    }
}

void from_absolute(fixed &r, int n, const uint64_t *w, bool negative)
{
    r.n = n;
    for (int i = 0; i < n; ++i)
        r.w[i] = w[i];
    if (negative)
        negate(r.w, n);
}

int compare_unsigned(const uint64_t *a, const uint64_t *b, int n)
{
    for (int i = n - 1; i >= 0; --i)
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    return 0;
}

void subtract_unsigned(uint64_t *a, const uint64_t *b, int n)  // a -= b
{
    uint64_t borrow = 0;
    for (int i = 0; i < n; ++i) {
        uint64_t x = a[i] - b[i];
        uint64_t b1 = a[i] < b[i];
        uint64_t y = x - borrow;
        uint64_t b2 = x < borrow;
        a[i] = y;
        borrow = b1 | b2;
    }
}

void shift_left_one(uint64_t *a, int n, uint64_t in)
{
    for (int i = 0; i < n; ++i) {
        uint64_t out = a[i] >> 63;
        a[i] = (a[i] << 1) | in;
        in = out;
    }
}

bool bit_of(const uint64_t *a, int i) { return (a[i / 64] >> (i % 64)) & 1; }

// v * 2^s for any s, in steps the exponent range allows.
double times_pow2(double v, int s)
{
    for (; s > 500; s -= 500)
        v *= 0x1p500;
    for (; s < -500; s += 500)
        v *= 0x1p-500;
    return v * pow2(s);
}

// Bounds of the unsigned w, in value (2^-F units), from its top two
// non-zero limbs: above and below.
double upper_magnitude(const uint64_t *w, int n)
{
    int t = n - 1;
    while (t > 1 && w[t] == 0)
        --t;
    double v = static_cast<double>(w[t]) + static_cast<double>(w[t - 1]) * 0x1p-64 + 0x1p-63;
    return times_pow2(v * (1 + 0x1p-50), 64 * (t - (n - 1)));
}
double lower_magnitude(const uint64_t *w, int n)
{
    int t = n - 1;
    while (t > 1 && w[t] == 0)
        --t;
    double v = static_cast<double>(w[t]) + static_cast<double>(w[t - 1]) * 0x1p-64;
    return times_pow2(v * (1 - 0x1p-50), 64 * (t - (n - 1)));
}

}  // namespace

// ---- plain values ----

bool absolute(const fixed &a, uint64_t *out)
{
    for (int i = 0; i < a.n; ++i)
        out[i] = a.w[i];
    bool negative = is_negative(a);
    if (negative)
        negate(out, a.n);
    return negative;
}

int top_bit(const uint64_t *a, int n)
{
    for (int i = n - 1; i >= 0; --i)
        if (a[i] != 0)
            return 64 * i + 63 - __builtin_clzll(a[i]);
    return -1;
}

int binary_exponent(const fixed &a)
{
    return top_bit(a.w, a.n) - fraction_bits(a.n);
}


bool is_negative(const fixed &a) { return (a.w[a.n - 1] >> 63) != 0; }

bool is_zero(const fixed &a)
{
    for (int i = 0; i < a.n; ++i)
        if (a.w[i] != 0)
            return false;
    return true;
}

double magnitude(const fixed &a)
{
    uint64_t w[MAX_LIMBS];
    absolute(a, w);
    return upper_magnitude(w, a.n);
}

double to_double(const fixed &a)
{
    uint64_t w[MAX_LIMBS];
    bool negative = absolute(a, w);
    double v = lower_magnitude(w, a.n);
    return negative ? -v : v;
}

void set_int(fixed &r, int n, long k)
{
    r.n = n;
    for (int i = 0; i < n; ++i)
        r.w[i] = 0;
    r.w[n - 1] = static_cast<uint64_t>(k < 0 ? -k : k);
    if (k < 0)
        negate(r.w, n);
}

double set_double(fixed &r, int n, double x)
{
    set_int(r, n, 0);
    if (x == 0)
        return 0;
    unpacked u = unpack(x);
    int shift = u.e + fraction_bits(n);
    double err = 0;
    if (shift >= 0) {
        int limb = shift / 64, bits = shift % 64;
        r.w[limb] = u.m << bits;
        if (bits != 0 && limb + 1 < n)
            r.w[limb + 1] = u.m >> (64 - bits);
    } else if (shift > -64) {
        r.w[0] = u.m >> -shift;
        err = (r.w[0] << -shift) != u.m ? 1 : 0;
    } else {
        err = 1;
    }
    if (u.negative)
        negate(r.w, n);
    return err;
}

// ---- values with their bounds ----

approx constant(int n, const uint64_t *limbs)
{
    approx r;
    r.v.n = n;
    for (int i = 0; i < n; ++i)
        r.v.w[n - 1 - i] = limbs[i];
    r.err = 1;
    return r;
}

approx exact_int(int n, long k)
{
    approx r;
    set_int(r.v, n, k);
    r.err = 0;
    return r;
}

approx exact_double(int n, double x)
{
    approx r;
    r.err = set_double(r.v, n, x);
    return r;
}

approx add(const approx &a, const approx &b)
{
    approx r;
    r.v.n = a.v.n;
    uint64_t carry = 0;
    for (int i = 0; i < a.v.n; ++i) {
        u128 s = static_cast<u128>(a.v.w[i]) + b.v.w[i] + carry;
        r.v.w[i] = static_cast<uint64_t>(s);
        carry = static_cast<uint64_t>(s >> 64);
    }
    r.err = a.err + b.err;
    return r;
}

approx neg(const approx &a)
{
    approx r = a;
    negate(r.v.w, r.v.n);
    return r;
}

approx sub(const approx &a, const approx &b) { return add(a, neg(b)); }

approx mul(const approx &a, const approx &b)
{
    int n = a.v.n;
    uint64_t x[MAX_LIMBS], y[MAX_LIMBS], p[2 * MAX_LIMBS] = {};
    bool negative = absolute(a.v, x) != absolute(b.v, y);
    for (int i = 0; i < n; ++i) {
        if (x[i] == 0)
            continue;
        uint64_t carry = 0;
        for (int j = 0; j < n; ++j) {
            u128 t = static_cast<u128>(x[i]) * y[j] + p[i + j] + carry;
            p[i + j] = static_cast<uint64_t>(t);
            carry = static_cast<uint64_t>(t >> 64);
        }
        p[i + n] = carry;
    }
    approx r;
    from_absolute(r.v, n, p + n - 1, negative);
    double ma = upper_magnitude(x, n), mb = upper_magnitude(y, n);
    r.err = enlarged(ma * b.err + mb * a.err + a.err * b.err * 0x1p-64 + 1);
    return r;
}

approx mul_int(const approx &a, long k)
{
    int n = a.v.n;
    uint64_t x[MAX_LIMBS];
    bool negative = absolute(a.v, x) != (k < 0);
    uint64_t m = static_cast<uint64_t>(k < 0 ? -k : k);
    uint64_t carry = 0;
    for (int i = 0; i < n; ++i) {
        u128 t = static_cast<u128>(x[i]) * m + carry;
        x[i] = static_cast<uint64_t>(t);
        carry = static_cast<uint64_t>(t >> 64);
    }
    approx r;
    from_absolute(r.v, n, x, negative);
    r.err = enlarged(a.err * static_cast<double>(m));
    return r;
}

approx div_int(const approx &a, uint64_t d)
{
    int n = a.v.n;
    uint64_t x[MAX_LIMBS];
    bool negative = absolute(a.v, x);
    u128 rest = 0;
    for (int i = n - 1; i >= 0; --i) {
        u128 t = (rest << 64) | x[i];
        x[i] = static_cast<uint64_t>(t / d);
        rest = t % d;
    }
    approx r;
    from_absolute(r.v, n, x, negative);
    r.err = enlarged(a.err / static_cast<double>(d) + 1);
    return r;
}

approx div(const approx &a, const approx &b)
{
    int n = a.v.n;
    uint64_t x[MAX_LIMBS], y[MAX_LIMBS];
    bool negative = absolute(a.v, x) != absolute(b.v, y);
    // The dividend |a| 2^F, 2n - 1 limbs, divided a bit at a time.
    uint64_t dividend[2 * MAX_LIMBS] = {}, q[2 * MAX_LIMBS] = {}, rest[MAX_LIMBS + 1] = {}, divisor[MAX_LIMBS + 1] = {};
    for (int i = 0; i < n; ++i) {
        dividend[n - 1 + i] = x[i];
        divisor[i] = y[i];
    }
    for (int i = top_bit(dividend, 2 * n - 1); i >= 0; --i) {
        shift_left_one(rest, n + 1, bit_of(dividend, i) ? 1 : 0);
        if (compare_unsigned(rest, divisor, n + 1) >= 0) {
            subtract_unsigned(rest, divisor, n + 1);
            q[i / 64] |= 1ULL << (i % 64);
        }
    }
    approx r;
    from_absolute(r.v, n, q, negative);
    double low = lower_magnitude(y, n) - b.err * 0x1p-64;
    double mq = upper_magnitude(q, n);
    r.err = low > 0 ? enlarged((a.err + mq * b.err) / low + 1) : 1e300;
    return r;
}

void isqrt(const uint64_t *N, int n, uint64_t *root, bool *exact)
{
    uint64_t x[2 * MAX_LIMBS], t[2 * MAX_LIMBS];
    for (int i = 0; i < n; ++i) {
        x[i] = N[i];
        root[i] = 0;
    }
    // The digit-by-digit method: root holds the bits found so far shifted
    // up by the current position; it never has a bit at or below it.
    int top = top_bit(N, n);
    for (int p = top < 0 ? -1 : top & ~1; p >= 0; p -= 2) {
        for (int i = 0; i < n; ++i)
            t[i] = root[i];
        t[p / 64] |= 1ULL << (p % 64);
        bool take = compare_unsigned(x, t, n) >= 0;
        if (take)
            subtract_unsigned(x, t, n);
        for (int i = 0; i < n; ++i)  // root >>= 1
            root[i] = (root[i] >> 1) | (i + 1 < n ? root[i + 1] << 63 : 0);
        if (take)
            root[p / 64] |= 1ULL << (p % 64);
    }
    bool zero = true;
    for (int i = 0; i < n; ++i)
        zero = zero && x[i] == 0;
    *exact = zero;
}

approx sqrt(const approx &a)
{
    int n = a.v.n;
    uint64_t x[MAX_LIMBS], scaled[2 * MAX_LIMBS] = {}, root[2 * MAX_LIMBS];
    bool negative = absolute(a.v, x);
    if (!negative)
        for (int i = 0; i < n; ++i)
            scaled[n - 1 + i] = x[i];
    bool exact;
    isqrt(scaled, 2 * n - 1, root, &exact);
    approx r;
    from_absolute(r.v, n, root, false);
    double low = negative ? 0 : lower_magnitude(x, n) - a.err * 0x1p-64;
    double through_value = low > 0 ? a.err / hw_sqrt(low) : 1e300;
    double through_root = hw_sqrt(a.err) * times_pow2(1.0, fraction_bits(n) / 2);
    r.err = enlarged((through_value < through_root ? through_value : through_root) + 1);
    return r;
}

approx shift(const approx &a, int s)
{
    int n = a.v.n;
    approx r;
    r.v.n = n;
    int limbs = (s < 0 ? -s : s) / 64, bits = (s < 0 ? -s : s) % 64;
    if (s >= 0) {
        for (int i = n - 1; i >= 0; --i) {
            uint64_t high = i - limbs >= 0 ? a.v.w[i - limbs] : 0;
            uint64_t low = i - limbs - 1 >= 0 ? a.v.w[i - limbs - 1] : 0;
            r.v.w[i] = bits == 0 ? high : (high << bits) | (low >> (64 - bits));
        }
        r.err = times_pow2(a.err, s);
        return r;
    }
    uint64_t fill = is_negative(a.v) ? ~0ULL : 0;
    for (int i = 0; i < n; ++i) {
        uint64_t low = i + limbs < n ? a.v.w[i + limbs] : fill;
        uint64_t high = i + limbs + 1 < n ? a.v.w[i + limbs + 1] : fill;
        r.v.w[i] = bits == 0 ? low : (low >> bits) | (high << (64 - bits));
    }
    r.err = enlarged(times_pow2(a.err, s) + 1);
    return r;
}

}  // namespace libc::fp::multi
