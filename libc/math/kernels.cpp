// The double-double kernels: table-driven reductions followed by short
// series whose low-order terms are summed in double and the rest in
// double-double.
#include "libc/math/kernels.h"

#include "libc/math/tables.h"

namespace libc::fp {

using namespace tables;

namespace {

// c[0] + y*(c[1] + y*(...)) in double, for the terms too small to need
// more.
double horner(double y, const dd *c, int first, int last, int step)
{
    double s = c[last].hi;
    for (int n = last - step; n >= first; n -= step)
        s = c[n].hi + y * s;
    return s;
}

dd mul_add(dd a, dd b, dd c) { return dd_add(dd_mul(a, b), c); }

}  // namespace

dd expm1_series(dd r)
{
    // e^r - 1 = r (1 + r/2 + r^2/6 + ...), to r^11.
    const dd *c = inverse_factorial;
    double tail = horner(r.hi, c, 6, 11, 1);
    dd s = dd_add(c[5], dd_mul_d(r, tail));
    for (int d = 4; d >= 1; --d)
        s = mul_add(r, s, c[d]);
    return dd_mul(r, s);
}

dd exp_fast(dd x, int *k)
{
    long n = nearest_int(x.hi * 0x1.71547652b82fep+7);  // 128/ln2
    double dn = static_cast<double>(n);
    double t = x.hi - dn * LN2_128[0];  // exact
    double np2 = dn * LN2_128[1];       // exact
    double r0 = t - np2;
    dd reduced = two_sum(r0, ((t - r0) - np2) - dn * LN2_128[2] + x.lo);
    double r = reduced.hi, r_lo = reduced.lo;
    // e^r - 1 = r + r_lo + r^2 (1/2 + r/6 + ... r^4/720)
    const dd *c = inverse_factorial;
    double q = c[6].hi;
    for (int d = 5; d >= 2; --d)
        q = c[d].hi + r * q;
    double rest = r_lo + r * r * q;
    dd table = exp2_128[n & 127];
    dd product = two_prod(table.hi, r);
    dd sum = fast_two_sum(table.hi, product.hi);
    double lo = sum.lo + (product.lo + (table.lo + table.lo * r + table.hi * rest));
    *k = static_cast<int>(n >> 7);
    return fast_two_sum(sum.hi, lo);
}

dd expm1_fast(double x, double *bound)
{
    if (x < 0x1.62e42fefa39efp-8 && x > -0x1.62e42fefa39efp-8) {
        // x + x^2/2 exactly, then x^3 (1/6 + x/24 + ... + x^5/8!) in
        // double: that part is below 2^-15 x and its few roundings stay
        // below 2^-67 x, the terms left out below 2^-78 x.
        dd square = two_prod(x, x);
        const dd *c = inverse_factorial;
        double q = c[8].hi;
        for (int d = 7; d >= 3; --d)
            q = c[d].hi + x * q;
        double tail = x * square.hi * q;
        dd head = fast_two_sum(x, 0.5 * square.hi);
        dd r = fast_two_sum(head.hi, head.lo + (0.5 * square.lo + tail));
        *bound = (r.hi < 0 ? -r.hi : r.hi) * 0x1p-64;
        return r;
    }
    // e^x - 1 from e^x (to 2^-64 of itself), exactly subtracted.
    int k;
    dd e = exp_fast({x, 0}, &k);
    dd v = scaled(e, k);
    dd s = two_sum(v.hi, -1.0);
    dd r = fast_two_sum(s.hi, s.lo + v.lo);
    *bound = v.hi * 0x1.01p-64 + (r.hi < 0 ? -r.hi : r.hi) * 0x1p-100;
    return r;
}

dd exp_kernel(dd x, int *k)
{
    // x = n ln2/128 + r, |r| <= ln2/256.
    long n = nearest_int(x.hi * 0x1.71547652b82fep+7);  // 128/ln2
    double t = x.hi - static_cast<double>(n) * LN2_128[0];
    dd r = two_sum(t, -static_cast<double>(n) * LN2_128[1]);
    r = dd_add_d(r, x.lo);
    r = dd_add_d(r, -static_cast<double>(n) * LN2_128[2]);
    dd em1 = expm1_series(r);
    dd table = exp2_128[n & 127];
    *k = static_cast<int>(n >> 7);
    return dd_add(table, dd_mul(table, em1));
}

// log(1 + z) = z (1 - z/2 + z^2/3 - ...) to z^13, for |z| <= 2^-8.
dd log1p_series(dd z)
{
    auto coefficient = [](int j) { return (j & 1) ? dd_neg(inverse_of[j + 1]) : inverse_of[j + 1]; };
    double tail = coefficient(12).hi;
    for (int j = 11; j >= 6; --j)
        tail = coefficient(j).hi + z.hi * tail;
    dd s = dd_add(coefficient(5), dd_mul_d(z, tail));
    for (int j = 4; j >= 0; --j)
        s = mul_add(z, s, coefficient(j));
    return dd_mul(z, s);
}

dd log_kernel(dd x)
{
    uint64_t b = bits_of(x.hi);
    int64_t u = static_cast<int64_t>(b - LOG_LOW_BITS);
    int e = static_cast<int>(u >> 52);
    int i = static_cast<int>((static_cast<uint64_t>(u) >> 45) & 127);
    double m = double_of(b - (static_cast<uint64_t>(static_cast<int64_t>(e)) << 52));
    double m_lo = x.lo * pow2(-e < -1074 ? -1074 : -e);
    double inverse = log_inverse[i];
    dd p = two_prod(m, inverse);
    dd z = fast_two_sum(p.hi - 1.0, p.lo);
    z = dd_add_d(z, m_lo * inverse);
    dd series = log1p_series(z);
    double de = e;
    dd scaled = fast_two_sum(de * LN2_PARTS[0], de * LN2_PARTS[1]);
    scaled.lo += de * LN2_PARTS[2];
    dd sum = dd_add(scaled, log_of_inverse[i]);
    return dd_add(sum, series);
}

dd log_fast(double x, double *bound)
{
    uint64_t b = bits_of(x);
    int64_t u = static_cast<int64_t>(b - LOG_LOW_BITS);
    int e = static_cast<int>(u >> 52);
    int i = static_cast<int>((static_cast<uint64_t>(u) >> 45) & 127);
    double m = double_of(b - (static_cast<uint64_t>(static_cast<int64_t>(e)) << 52));
    dd p = two_prod(m, log_inverse[i]);
    dd z = fast_two_sum(p.hi - 1.0, p.lo);
    // log(1 + z) = z - z^2/2 + z^3 (1/3 - z/4 + ... + z^6/9)
    double w = z.hi;
    double q = inverse_of[9].hi;
    for (int n = 8; n >= 3; --n)
        q = ((n & 1) ? inverse_of[n].hi : -inverse_of[n].hi) + w * q;
    dd square = two_prod(w, w);
    double rest = z.lo - 0.5 * square.lo - w * z.lo + w * square.hi * q;
    dd series = fast_two_sum(w, -0.5 * square.hi);  // |w| >= w^2/2
    double de = e;
    dd scaled = two_sum(de * LN2_PARTS[0], log_of_inverse[i].hi);
    dd sum = two_sum(scaled.hi, series.hi);
    double lo = sum.lo + (scaled.lo + (series.lo + rest + de * LN2_PARTS[1] + log_of_inverse[i].lo));
    // 2^-64 of the largest term: the table's term and the series may cancel
    double table_size = scaled.hi < 0 ? -scaled.hi : scaled.hi, series_size = w < 0 ? -w : w;
    *bound = (table_size > series_size ? table_size : series_size) * 0x1p-64;
    return fast_two_sum(sum.hi, lo);
}

dd log1p_kernel(dd u)
{
    if (u.hi < 0x1p-8 && u.hi > -0x1p-8)
        return log1p_series(u);
    dd one_plus = two_sum(1.0, u.hi);
    return log_kernel(dd_add_d(one_plus, u.lo));
}

dd atan_kernel(dd x)
{
    int i = static_cast<int>(x.hi * 64 + 0.5);
    double c = i / 64.0;
    dd t = x;
    if (i != 0) {
        dd num = dd_add_d(x, -c);
        dd den = dd_add_d(dd_mul_d(x, c), 1.0);
        t = dd_div(num, den);
    }
    // atan t = t (1 - t^2/3 + t^4/5 - ...), to t^17.
    dd w = dd_mul(t, t);
    double tail = inverse_of[17].hi;
    for (int n = 15; n >= 9; n -= 2)
        tail = (((n >> 1) & 1) ? -inverse_of[n].hi : inverse_of[n].hi) + w.hi * tail;
    dd s = dd_add(dd_neg(inverse_of[7]), dd_mul_d(w, tail));
    s = mul_add(w, s, inverse_of[5]);
    s = mul_add(w, s, dd_neg(inverse_of[3]));
    dd a = dd_add(t, dd_mul(dd_mul(t, w), s));
    return i == 0 ? a : dd_add(atan_64[i], a);
}

void sincos_kernel(dd r, dd *sine, dd *cosine)
{
    bool negative = r.hi < 0;
    if (negative)
        r = dd_neg(r);
    int i = static_cast<int>(r.hi * 64 + 0.5);
    dd t = dd_add_d(r, -i / 64.0);
    dd w = dd_mul(t, t);
    const dd *c = inverse_factorial;
    // sin t = t (1 - t^2/6 + ...) to t^13, cos t - 1 = -t^2/2 + ... to t^14.
    double sin_tail = c[13].hi;
    for (int n = 11; n >= 7; n -= 2)
        sin_tail = (((n >> 1) & 1) ? -c[n].hi : c[n].hi) + w.hi * sin_tail;
    dd s = dd_add(c[5], dd_mul_d(w, sin_tail));
    s = mul_add(w, s, dd_neg(c[3]));
    dd sin_t = dd_add(t, dd_mul(dd_mul(t, w), s));
    double cos_tail = -c[14].hi;
    for (int n = 12; n >= 6; n -= 2)
        cos_tail = (((n >> 1) & 1) ? -c[n].hi : c[n].hi) + w.hi * cos_tail;
    dd q = dd_add(c[4], dd_mul_d(w, cos_tail));
    q = mul_add(w, q, dd_neg(c[2]));
    dd cos_t_m1 = dd_mul(w, q);
    if (i == 0) {
        *sine = negative ? dd_neg(sin_t) : sin_t;
        *cosine = dd_add_d(cos_t_m1, 1.0);
        return;
    }
    dd si = sin_64[i], ci = cos_64[i];
    dd sv = dd_add(si, dd_add(dd_mul(si, cos_t_m1), dd_mul(ci, sin_t)));
    dd cv = dd_add(ci, dd_add(dd_mul(ci, cos_t_m1), dd_neg(dd_mul(si, sin_t))));
    *sine = negative ? dd_neg(sv) : sv;
    *cosine = cv;
}

dd atan_fast(dd x)
{
    bool inverted = x.hi > 1;
    if (inverted) {  // atan x = pi/2 - atan(1/x)
        double q = 1 / x.hi;
        dd p = two_prod(q, x.hi);
        double rest = ((1 - p.hi) - p.lo - q * x.lo) / x.hi;
        x = fast_two_sum(q, rest);
    }
    int i = static_cast<int>(x.hi * 64 + 0.5);
    double c = i / 64.0;
    dd t = x;
    if (i != 0) {
        // (x - c) / (1 + x c): the numerator is exact, the quotient refined once
        double num = x.hi - c;
        dd den = two_sum(1.0, x.hi * c);
        den.lo += two_prod(x.hi, c).lo + x.lo * c;
        double q = (num + x.lo) / den.hi;
        dd p = two_prod(q, den.hi);
        double rest = ((num - p.hi) - p.lo + x.lo - q * den.lo) / den.hi;
        t = fast_two_sum(q, rest);
    }
    // atan t = t + t^3 (-1/3 + t^2/5 - ... - t^8/11)
    double w = t.hi * t.hi;
    double poly = -inverse_of[3].hi +
                  w * (inverse_of[5].hi + w * (-inverse_of[7].hi + w * (inverse_of[9].hi - w * inverse_of[11].hi)));
    double tail = t.lo + t.hi * w * poly;
    dd a;
    if (i == 0) {
        a = fast_two_sum(t.hi, tail);
    } else {
        dd s = two_sum(atan_64[i].hi, t.hi);
        a = fast_two_sum(s.hi, s.lo + atan_64[i].lo + tail);
    }
    if (!inverted)
        return a;
    dd r = two_sum(PI_2.hi, -a.hi);
    return fast_two_sum(r.hi, r.lo + PI_2.lo - a.lo);
}

void sincos_fast(dd r, dd *sine, dd *cosine)
{
    bool negative = r.hi < 0;
    if (negative)
        r = dd_neg(r);
    int i = static_cast<int>(r.hi * 64 + 0.5);
    double t = r.hi - i / 64.0;  // exact
    double t_lo = r.lo;
    double w = t * t;
    const dd *c = inverse_factorial;
    // sin t = t + t_lo + t^3 (-1/6 + t^2/120 - ...), to t^9
    double ps = -c[3].hi + w * (c[5].hi + w * (-c[7].hi + w * c[9].hi));
    double sin_rest = t_lo + t * w * ps;
    // cos t - 1 = -t^2/2 - t t_lo + t^4 (1/24 - t^2/720 + ...), to t^10
    dd square = two_prod(t, t);
    double c1 = -0.5 * square.hi;
    double pc = c[4].hi + w * (-c[6].hi + w * (c[8].hi - w * c[10].hi));
    double cos_rest = -0.5 * square.lo - t * t_lo + w * w * pc;
    if (i == 0) {
        dd s = fast_two_sum(t, sin_rest);
        *sine = negative ? dd_neg(s) : s;
        *cosine = fast_two_sum(1.0, c1 + cos_rest);
        return;
    }
    dd si = sin_64[i], ci = cos_64[i];
    // sin(a + t) = S + S (cos t - 1) + C sin t, cos(a + t) = C + C (cos t - 1) - S sin t
    dd cs = two_prod(ci.hi, t), sc = two_prod(si.hi, c1);
    dd ss = two_prod(si.hi, t), cc = two_prod(ci.hi, c1);
    dd s1 = two_sum(si.hi, cs.hi);
    dd s2 = two_sum(s1.hi, sc.hi);
    double s_lo = s1.lo + s2.lo + si.lo + cs.lo + sc.lo + ci.hi * sin_rest + ci.lo * t + si.hi * cos_rest +
                  si.lo * c1;
    dd c1s = two_sum(ci.hi, -ss.hi);
    dd c2s = two_sum(c1s.hi, cc.hi);
    double c_lo = c1s.lo + c2s.lo + ci.lo - ss.lo + cc.lo - si.hi * sin_rest - si.lo * t + ci.hi * cos_rest +
                  ci.lo * c1;
    dd sv = fast_two_sum(s2.hi, s_lo);
    *sine = negative ? dd_neg(sv) : sv;
    *cosine = fast_two_sum(c2s.hi, c_lo);
}

int reduce_half_pi_wide(uint64_t m, int e, dd *r)
{
    // x (2/pi) mod 4 from the words of 2/pi whose product with x is not
    // a multiple of 4: word k's last bit weighs 2^(e - 64k - 64).
    int k0 = e >= 66 ? (e - 66) / 64 + 1 : 0;
    int lowest = e - 64 * k0 - 64 - 192;  // weight of the product's bit 0
    uint64_t product[5] = {};
    u128 carry = 0;
    for (int w = 3; w >= 0; --w) {
        u128 p = static_cast<u128>(m) * two_over_pi[k0 + w] + carry;
        product[3 - w] = static_cast<uint64_t>(p);
        carry = p >> 64;
    }
    product[4] = static_cast<uint64_t>(carry);
    int point = -lowest;  // bits from point up are the integer part
    auto bit_at = [&](int i) -> uint64_t {
        if (i < 0 || i >= 320)
            return 0;
        return (product[i >> 6] >> (i & 63)) & 1;
    };
    // 64 bits of the product whose lowest is bit i (zeros below bit 0).
    auto word_at = [&](int i) -> uint64_t {
        if (i <= -64 || i >= 320)
            return 0;
        if (i < 0)
            return product[0] << -i;
        int w = i >> 6, s = i & 63;
        uint64_t low = product[w] >> s;
        uint64_t high = (s != 0 && w + 1 < 5) ? product[w + 1] << (64 - s) : 0;
        return low | high;
    };
    int q = static_cast<int>(bit_at(point) | (bit_at(point + 1) << 1));
    bool upper_half = bit_at(point - 1) != 0;
    // The fraction's bits, or those of 1 - fraction when it is at least 1/2.
    uint64_t fraction[5] = {};
    for (int i = 0; i < point && i < 320; ++i)
        if (bit_at(i))
            fraction[i >> 6] |= 1ULL << (i & 63);
    if (upper_half) {
        ++q;
        // 2^point - fraction
        uint64_t borrow = 0;
        for (int w = 0; w < 5; ++w) {
            uint64_t f = fraction[w];
            uint64_t d = 0 - f - borrow;
            borrow = (f != 0 || borrow != 0) ? 1 : 0;
            fraction[w] = d;
        }
        for (int i = point; i < 320; ++i)
            fraction[i >> 6] &= ~(1ULL << (i & 63));
    }
    for (int w = 0; w < 5; ++w)
        product[w] = fraction[w];
    int top = -1;
    for (int w = 4; w >= 0 && top < 0; --w)
        if (product[w] != 0)
            top = w * 64 + 63 - __builtin_clzll(product[w]);
    if (top < 0) {
        *r = {0, 0};
        return q & 3;
    }
    uint64_t high = word_at(top - 63), low = word_at(top - 127);
    double a = static_cast<double>(high >> 11) * pow2(top - 52 - point);
    uint64_t rest = ((high & 2047) << 53) | (low >> 11);
    double b = static_cast<double>(rest) * pow2(top - 116 - point);
    dd f = fast_two_sum(a, b);
    dd result = dd_mul(f, PI_2);
    *r = upper_half ? dd_neg(result) : result;
    return q & 3;
}

int reduce_half_pi(double x, dd *r)
{
    double a = x < 0 ? -x : x;
    if (a <= 0x1.921fb54442d18p-1) {
        *r = {x, 0};
        return 0;
    }
    int q;
    if (a < 0x1p20) {
        long n = static_cast<long>(a * 0x1.45f306dc9c883p-1 + 0.5);  // 2/pi
        double dn = static_cast<double>(n);
        double t = a - dn * PI_2_PARTS[0];
        dd v = two_sum(t, -dn * PI_2_PARTS[1]);
        v = dd_add_d(v, -dn * PI_2_PARTS[2]);
        dd p4 = two_prod(dn, PI_2_PARTS[3]);
        v = dd_add(v, dd_neg(p4));
        v = dd_add_d(v, -dn * PI_2_PARTS[4]);
        if (v.hi > 0x1p-30 || v.hi < -0x1p-30) {
            q = static_cast<int>(n & 3);
            *r = x < 0 ? dd_neg(v) : v;
            return x < 0 ? (4 - q) & 3 : q;
        }
    }
    unpacked u = unpack(a);
    dd v;
    q = reduce_half_pi_wide(u.m, u.e, &v);
    *r = x < 0 ? dd_neg(v) : v;
    return x < 0 ? (4 - q) & 3 : q;
}

double finish(dd v, int k)
{
    if (v.hi == 0)
        return v.hi;
    bool negative = v.hi < 0;
    int e = static_cast<int>((bits_of(v.hi) >> 52) & 0x7ff) - 1023 + k;
    if (e > 1024)
        return overflow<double>(negative);
    if (e >= -1022) {
        double r = v.hi + v.lo;
        if (k > 1000) {
            r *= pow2(1000);
            k -= 1000;
        } else if (k < -1000) {
            r *= pow2(-1000);
            k += 1000;
        }
        r *= pow2(k);
        if (is_infinite(r))
            set_errno(ERANGE);
        return r;
    }
    if (e < -1080)
        return underflow<double>(negative);
    // Below the normal range: the last bit weighs 2^-1074.  Round hi in
    // one multiplication, then let lo decide a halfway or near case.
    double scaled = v.hi * pow2(k + 1022);
    double u = opaque(scaled) * pow2(-1022);
    double back = u * pow2(1022) * pow2(-k - 1022);
    double rest = (v.hi - back) + v.lo;
    double half = pow2(-1075 - k);
    if (rounding_mode() == FE_TONEAREST) {
        if (rest > half)
            u += pow2(-1074);
        else if (rest < -half)
            u -= pow2(-1074);
    }
    if (rest != 0 || back != v.hi) {  // exact results raise nothing
        raise_flags(FE_UNDERFLOW | FE_INEXACT);
        set_errno(ERANGE);
    }
    return u;
}

float to_float(dd v)
{
    // Where hi is neither a float nor halfway between two, nor near one
    // (lo moves it by at most half a double's last bit), it rounds as the
    // whole value does, in every mode.
    uint64_t b = bits_of(v.hi);
    uint64_t magnitude = b & ~(1ULL << 63);
    if ((b & 0x0fffffff) != 0 && magnitude >= 0x3810000000000000ULL && magnitude < 0x47e0000000000000ULL)
        return static_cast<float>(v.hi);
    long double sum = static_cast<long double>(v.hi) + static_cast<long double>(v.lo);
    float r = static_cast<float>(opaque(sum));
    float a = r < 0 ? -r : r;
    if (a < 0x1p-126f || is_infinite(a))
        if (v.hi != 0 && is_finite(v.hi))
            set_errno(ERANGE);
    return r;
}

double nudge(double x, int direction)
{
    long double wide = x;
    long double step = wide * 0x1p-70L;
    long double moved = direction < 0 ? wide - opaque(step) : wide + opaque(step);
    double r = static_cast<double>(opaque(moved));
    if (r < 0x1p-1022 && r > -0x1p-1022)
        raise_flags(FE_UNDERFLOW | FE_INEXACT);
    return r;
}

}  // namespace libc::fp
