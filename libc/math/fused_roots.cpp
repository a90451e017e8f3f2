// cbrt and hypot in double with fused multiply-add: a root to about 2^-38
// (cbrt) or correctly rounded (hypot's square root), then one correction
// from a remainder computed exactly, far inside the rounding's margin.
#include "libc/math/fused.h"

#include "libc/math/fused_common.h"
#include "libc/math/kernels.h"
#include "libc/math/trig_tables.h"

#pragma GCC target("fma")

namespace libc::fp {

namespace {

using namespace fused;

// |x| = a 2^(3k) with 1 <= a < 8, and z ~ a^(-1/3) from the fitted
// polynomial in a's significand (within 2^-19.7 with its roundings); one
// Newton step z + z (1 - a z^3) / 3 squares the error and doubles it
// (2^-38.3), and y = a z^2 is within 2^-37.3 of cbrt a.  The remainder R =
// y^3 - a is exact but for two roundings (y^2 and y^2's high part times y
// taken exactly, the difference with a exact as they are close), so y -
// R z^2 / 3 is within 2^-72.4 of cbrt a: Newton's step for the cube root
// leaves the square of y's error (2^-74.6), and z^2 stands for 1/y^2 to
// 2^-35.6 in a correction below 2^-37.3 y.  Zeros, subnormals, infinities
// and NaNs are left to the general path.
answer cbrt_value(double x)
{
    uint64_t bits = bits_of(x);
    int biased = static_cast<int>((bits >> 52) & 0x7ff);
    if (biased == 0 || biased == 0x7ff)
        return UNDECIDED;
    int e = biased - 1023;
    int k = (e + 3069) / 3 - 1023;  // floor(e / 3)
    int r = e - 3 * k;
    double m = double_of((bits & 0xfffffffffffffULL) | 0x3ff0000000000000ULL);
    double a = m * static_cast<double>(1 << r);
    const double *c = trig_tables::inverse_cbrt_poly;
    double z = c[0];
    for (int n = 1; n < 7; ++n)
        z = fmad(z, m, c[n]);
    z *= trig_tables::inverse_cbrt_2[r];
    z = fmad(z * (1.0 / 3), fmad(-a, z * z * z, 1.0), z);
    double zz = z * z;
    double y = a * zz;
    dd square = exact_product(y, y);
    dd cube = exact_product(square.hi, y);
    double remainder = fmad(square.lo, y, (cube.hi - a) + cube.lo);
    double correction = remainder * zz * (1.0 / 3);
    double scale = pow2(k);
    bool negative = (bits >> 63) != 0;
    double hi = y * scale, lo = -correction * scale;
    return decide(negative ? dd{-hi, -lo} : dd{hi, lo}, 0x1p-70);
}

// x^2 + y^2 = S + S_lo to 2^-105 (both squares exact, S their rounded
// sum), s = sqrt(S) rounded, and s + (S - s^2 + S_lo) s / (2 S), the
// remainder S - s^2 exact, 1/S taken beside the root (to 2^-53, so the
// correction, below 2^-52 s, to 2^-51): within 2^-101 of the root (the
// next term of the square root's series is below 2^-105).  Magnitudes
// outside 2^-450 ... 2^500 (zeros, infinities and NaNs among them) are
// left to the general path.
answer hypot_value(double x, double y)
{
    uint64_t low = bits_of(0x1p-450), high = bits_of(0x1p500);
    uint64_t bx = bits_of(x) & ~(1ULL << 63), by = bits_of(y) & ~(1ULL << 63);
    if (bx - low > high - low || by - low > high - low)
        return UNDECIDED;
    double a = double_of(bx > by ? bx : by), b = double_of(bx > by ? by : bx);
    dd a2 = exact_product(a, a), b2 = exact_product(b, b);
    dd sum = fast_two_sum(a2.hi, b2.hi);
    double sum_lo = sum.lo + (a2.lo + b2.lo);
    double s = root(sum.hi);
    double inverse = 1 / sum.hi;
    double correction = (fmad(-s, s, sum.hi) + sum_lo) * inverse * (s * 0.5);
    return decide({s, correction}, 0x1p-96);
}

}  // namespace

double cbrt_fused(double x) { return or_general(cbrt_value(x), cbrt_general, x); }

double hypot_fused(double x, double y) { return or_general(hypot_value(x, y), hypot_general, x, y); }

}  // namespace libc::fp
