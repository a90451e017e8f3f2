// Moving long doubles into and out of double-double arithmetic: the
// 64-bit significand splits exactly into two doubles, the exponent is
// kept apart, and the double-double answer is rounded once.
#ifndef LIBC_MATH_WIDE_H
#define LIBC_MATH_WIDE_H

#include "libc/math/fp.h"

namespace libc::fp {

// x as a double-double, for |x| within double's normal range (or 0).
inline dd to_dd(long double x)
{
    double hi = static_cast<double>(x);
    return {hi, static_cast<double>(x - static_cast<long double>(hi))};
}

// A finite x > 0 as m * 2^e, 1 <= m < 2.
inline long double split_exponent(long double x, int *e)
{
    using L = long double;
    fields f = fields_of(x);
    if (f.biased == 0) {
        int shift = __builtin_clzll(f.significand);
        *e = 1 - format<L>::BIAS - shift;
        return from_fields<L>(false, format<L>::BIAS, f.significand << shift);
    }
    *e = f.biased - format<L>::BIAS;
    return from_fields<L>(false, format<L>::BIAS, f.significand);
}

// (v.hi + v.lo) * 2^k rounded once to long double.
inline long double from_dd(dd v, int k = 0)
{
    if (v.hi == 0)
        return v.hi;
    unpacked h = unpack(v.hi);
    bool negative = h.negative;
    u128 m = h.m;
    int e = h.e;
    bool sticky = false;
    if (v.lo != 0) {
        unpacked l = unpack(v.lo);
        int gap = e - l.e;
        bool same = l.negative == negative;
        if (gap < 70) {
            m <<= gap;
            e = l.e;
            m = same ? m + l.m : m - l.m;
        } else {
            m <<= 20;
            e -= 20;
            if (!same)
                m -= 1;
            sticky = true;
        }
    }
    return round_pack<long double>(negative, m, e + k, sticky);
}

// x moved by far less than its last bit, towards zero (direction < 0)
// or away from it.
inline long double nudge_l(long double x, int direction)
{
    unpacked u = unpack(x);
    u128 m = static_cast<u128>(u.m) << 2;
    if (direction < 0)
        m -= 1;
    return round_pack<long double>(u.negative, m, u.e - 2, true);
}

}  // namespace libc::fp

#endif
