#!/usr/bin/env python3
"""Writes libc/math/special_tables.h: Taylor's expansions of the Bessel
functions J0, J1, Y0, Y1 about each of their zeros below about 45, and of
log|gamma| about each of its zeros on (-20, -2), with the zeros as three
doubles and the coefficients as double-doubles, computed here with 400
bits of precision.

    python3 tools/special_tables.py > libc/math/special_tables.h
"""
from mpmath import mp, mpf, besselj, bessely, besseljzero, besselyzero, pi, sin, log, loggamma, psi, factorial, findroot

mp.prec = 400

# The pieces reach up to the first extremum past this; beyond, Hankel's
# expansion converges to far below a long double's last bit.
BESSEL_END = 45
# Truncation of the expansions: below this fraction of the function's
# value at the piece's ends.
TAIL = mpf(2) ** -112
MAX_DEGREE = 64


def hexd(x):
    return float(x).hex()


def triple(v):
    a = float(v)
    b = float(v - mpf(a))
    c = float(v - mpf(a) - mpf(b))
    return a, b, c


def dd(v):
    hi = float(v)
    return hi, float(v - mpf(hi))


def bessel(kind, order):
    if kind == "j":
        return lambda x: besselj(order, x)
    return lambda x: bessely(order, x)


def taylor_bessel(kind, order, z, degree):
    """The Taylor coefficients of a Bessel function of the order about z,
    from x^2 y'' + x y' + (x^2 - order^2) y = 0 with x = z + h."""
    a = [bessel(kind, order)(z), derivative(kind, order, z)]
    nu2 = mpf(order) ** 2
    for k in range(0, degree - 1):
        prev1 = a[k - 1] if k >= 1 else 0
        prev2 = a[k - 2] if k >= 2 else 0
        s = z * (k + 1) * (2 * k + 1) * a[k + 1] + (k * k + z * z - nu2) * a[k] + 2 * z * prev1 + prev2
        a.append(-s / (z * z * (k + 1) * (k + 2)))
    return a


def derivative(kind, order, x):
    if kind == "j":
        return -besselj(1, x) if order == 0 else besselj(0, x) - besselj(1, x) / x
    return -bessely(1, x) if order == 0 else bessely(0, x) - bessely(1, x) / x


def zeros(kind, order, count):
    if kind == "j":
        return [besseljzero(order, k) for k in range(1, count + 1)]
    return [besselyzero(order, k) for k in range(1, count + 1)]


def degree_for(coefficients, h, value):
    """The degree after which the terms at |h| stay below TAIL |value|."""
    bound = TAIL * abs(value)
    for d in range(2, len(coefficients)):
        tail = sum(abs(c) * h ** k for k, c in enumerate(coefficients) if k > d)
        if tail < bound:
            return d
    return None


def bessel_pieces(kind, order):
    f = bessel(kind, order)
    zs = zeros(kind, order, 20)
    pieces = []
    for i, z in enumerate(zs):
        lower_zero = zs[i - 1] if i > 0 else (mpf(0) if (kind, order) == ("j", 1) else None)
        lo = (lower_zero + z) / 2 if lower_zero is not None else z - mpf(1.7)
        hi = (z + zs[i + 1]) / 2
        if kind == "y":  # Y is singular at 0: keep |h| within a quarter of z
            lo = max(lo, z * mpf(0.75))
            hi = min(hi, z * mpf(1.25))
        if kind == "j":
            lo = max(lo, z - mpf(1.7))
        lo_d, hi_d = float(lo), float(hi)
        zt = triple(z)
        centre = mpf(zt[0]) + mpf(zt[1]) + mpf(zt[2])
        coefficients = taylor_bessel(kind, order, centre, MAX_DEGREE + 1)
        h = max(abs(mpf(lo_d) - centre), abs(mpf(hi_d) - centre))
        value = min(abs(f(mpf(lo_d))), abs(f(mpf(hi_d))))
        d = degree_for(coefficients, h, value)
        assert d is not None, (kind, order, i)
        pieces.append((lo_d, hi_d, zt, coefficients[: d + 1]))
        if z > BESSEL_END:
            break
    return pieces


def lgamma_zero(m, near_left):
    """The zero of log|gamma| on (-m-1, -m) nearer -m-1 (near_left) or -m:
    x = -m-1 + t or -m - t, where sin(pi t) gamma(1 - x) = pi."""
    def f(t):
        g = (m + 2 - t) if near_left else (m + 1 + t)
        return log(sin(pi * t)) + loggamma(g) - log(pi)
    lo, hi = mpf(2) ** -400, mpf(0.5)
    while hi - lo > hi * mpf(2) ** -30:
        mid = (lo * hi) ** 0.5 if hi / lo > 4 else (lo + hi) / 2
        if f(mid) < 0:
            lo = mid
        else:
            hi = mid
    t = findroot(f, (lo, hi), solver="anderson")
    return (-m - 1 + t) if near_left else (-m - t), t


def lgamma_pieces():
    pieces = []
    for m in range(2, 20):
        for near_left in (True, False):
            z, t = lgamma_zero(m, near_left)
            zt = triple(z)
            centre = mpf(zt[0]) + mpf(zt[1]) + mpf(zt[2])
            # |h| <= t/16: the series converges within t (the pole), and
            # beyond the window log|gamma| is large enough for the reflection
            w = t / 16
            coefficients = [mpf(0), psi(0, centre)]
            for k in range(2, MAX_DEGREE + 1):
                coefficients.append(psi(k - 1, centre) / factorial(k))
            value = abs(coefficients[1]) * w / 2
            d = degree_for(coefficients, w, value)
            assert d is not None
            # in powers of u = h 2^scale, so that no coefficient overflows
            scale = -int(mp.floor(mp.log(t, 2)))
            scaled_coefficients = [c * mpf(2) ** (-scale * k) for k, c in enumerate(coefficients[: d + 1])]
            pieces.append((float(w), zt, scale, scaled_coefficients))
    return pieces


def emit_pieces(name, pieces, all_coefficients, comment):
    print("// " + comment)
    print("inline constexpr bessel_piece %s[%d] = {" % (name, len(pieces)))
    for lo, hi, zt, coefficients in pieces:
        first = len(all_coefficients)
        all_coefficients.extend(coefficients)
        print("    {%s, %s, {%s, %s, %s}, %d, %d}," % (hexd(lo), hexd(hi), hexd(zt[0]), hexd(zt[1]), hexd(zt[2]),
                                                     len(coefficients) - 1, first))
    print("};")


def main():
    print("// Generated by tools/special_tables.py; do not edit.")
    print("#ifndef LIBC_MATH_SPECIAL_TABLES_H")
    print("#define LIBC_MATH_SPECIAL_TABLES_H")
    print()
    print('#include "libc/math/fp.h"')
    print()
    print("namespace libc::fp::tables {")
    print()
    print("// A function on [lo, hi] as sum c[first + k] (x - zero)^k, k <= degree,")
    print("// the zero being zero[0] + zero[1] + zero[2].")
    print("struct bessel_piece {")
    print("    double lo, hi, zero[3];")
    print("    int degree, first;")
    print("};")
    print()
    coefficients = []
    for kind, order in (("j", 0), ("j", 1), ("y", 0), ("y", 1)):
        pieces = bessel_pieces(kind, order)
        emit_pieces("%s%d_pieces" % (kind, order), pieces, coefficients,
                    "%s%d about its zeros" % (kind.upper(), order))
        print()
    print("// log|gamma| about its zeros on (-m-1, -m), 2 <= m < 20, the one nearer")
    print("// -m-1 first: |x - zero| < reach, in powers of (x - zero) 2^scale")
    print("struct lgamma_piece {")
    print("    double reach, zero[3];")
    print("    int scale, degree, first;")
    print("};")
    lp = lgamma_pieces()
    print("inline constexpr lgamma_piece lgamma_pieces[%d] = {" % len(lp))
    for w, zt, scale, cs in lp:
        first = len(coefficients)
        coefficients.extend(cs)
        print("    {%s, {%s, %s, %s}, %d, %d, %d}," % (hexd(w), hexd(zt[0]), hexd(zt[1]), hexd(zt[2]), scale,
                                                    len(cs) - 1, first))
    print("};")
    print()
    print("inline constexpr dd special_coefficients[%d] = {" % len(coefficients))
    for c in coefficients:
        hi, lo = dd(c)
        print("    {%s, %s}," % (hexd(hi), hexd(lo)))
    print("};")
    print()
    print("}  // namespace libc::fp::tables")
    print()
    print("#endif")


main()
