#!/usr/bin/env python3
"""Writes libc/math/special_tables.h: Taylor's expansions of the Bessel
functions J0, J1, Y0, Y1 about each of their zeros below about 45, and of
log|gamma| about each of its zeros on (-20, -2), with the zeros as three
doubles and the coefficients as double-doubles, computed here with 400
bits of precision.

    python3 tools/special_tables.py > libc/math/special_tables.h
"""
from mpmath import (mp, mpf, besselj, bessely, besseljzero, besselyzero, pi, sin, log, loggamma, psi, factorial,
                    findroot, erfc, exp, sqrt)

mp.prec = 400

# The pieces reach up to the first extremum past this; beyond, Hankel's
# expansion converges to far below a long double's last bit.
BESSEL_END = 45
# Truncation of the expansions: below this fraction of the function's
# value at the piece's ends.
TAIL = mpf(2) ** -112
# The same for the fast evaluations in double.
FAST_TAIL = mpf(2) ** -66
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


def degree_for(coefficients, h, value, tail=TAIL):
    """The degree after which the terms at |h| stay below tail |value|."""
    bound = tail * abs(value)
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
        fast = degree_for(coefficients, h, value, FAST_TAIL)
        pieces.append((lo_d, hi_d, zt, fast, coefficients[: d + 1]))
        if z > BESSEL_END:
            break
    return fill_gaps(kind, order, pieces)


def plain_piece(kind, order, lo, hi, centre):
    """A piece about a point that is no zero: centre exact."""
    coefficients = taylor_bessel(kind, order, mpf(centre), MAX_DEGREE + 1)
    f = bessel(kind, order)
    h = max(abs(mpf(lo) - centre), abs(mpf(hi) - centre))
    value = min(abs(f(mpf(lo))), abs(f(mpf(hi)))) if lo > 0 else abs(f(mpf(hi)))
    d = degree_for(coefficients, h, value)
    fast = degree_for(coefficients, h, value, FAST_TAIL)
    assert d is not None
    return (lo, hi, (centre, 0.0, 0.0), fast, coefficients[: d + 1])


def power_series_j(order, degree):
    """J0 or J1 about 0: sum (-1)^k (x/2)^(2k+order) / (k! (k+order)!)."""
    c = [mpf(0)] * (degree + 1)
    for k in range(0, (degree - order) // 2 + 1):
        c[2 * k + order] = (-1) ** k / (factorial(k) * factorial(k + order) * mpf(2) ** (2 * k + order))
    return c


def fill_gaps(kind, order, pieces):
    """Pieces about other points where those about the zeros leave gaps:
    J from 0 (its power series), Y from 1/4 (about points c with |h| <= c/5,
    Y being singular at 0)."""
    filled = []
    start = 0.0 if kind == "j" else 0.25
    for p in pieces:
        lo = p[0]
        if kind == "j" and start == 0.0 and lo > 0:
            cs = power_series_j(order, MAX_DEGREE)
            f = bessel(kind, order)
            value = abs(f(mpf(lo)))
            d = degree_for(cs, mpf(lo), value)
            fast = degree_for(cs, mpf(lo), value, FAST_TAIL)
            filled.append((0.0, lo, (0.0, 0.0, 0.0), fast, cs[: d + 1]))
        else:
            a = start
            while a < lo:
                centre = float(mpf(a) / mpf(0.8))
                b = min(lo, float(mpf(centre) * mpf(1.2)))
                filled.append(plain_piece(kind, order, a, b, centre))
                a = b
        filled.append(p)
        start = p[1]
    return filled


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
    for lo, hi, zt, fast, coefficients in pieces:
        first = len(all_coefficients)
        all_coefficients.extend(coefficients)
        print("    {%s, %s, {%s, %s, %s}, %d, %d, %d}," % (hexd(lo), hexd(hi), hexd(zt[0]), hexd(zt[1]), hexd(zt[2]),
                                                         len(coefficients) - 1, fast, first))
    print("};")


def hankel_terms(order, count):
    """a_k = prod_{j <= k} (mu - (2j-1)^2) / (k! 8^k), mu = 4 order^2."""
    mu = 4 * order * order
    a = [mpf(1)]
    for k in range(1, count):
        a.append(a[-1] * (mu - (2 * k - 1) ** 2) / (k * 8))
    return a


def emit_hankel():
    start = 47
    count = 1
    while True:
        a = hankel_terms(0, count + 2)
        b = hankel_terms(1, count + 2)
        if abs(a[count]) / mpf(start) ** count < FAST_TAIL and abs(b[count]) / mpf(start) ** count < FAST_TAIL:
            break
        count += 1
    n = (count + 1) // 2
    print("// Hankel's P and Q for orders 0 and 1 beyond the pieces (x >= 47):")
    print("// P = sum p[j] / x^2j, Q = sum q[j] / x^(2j+1), the terms left out")
    print("// below 2^-66")
    for name, offset in (("hankel_p", 0), ("hankel_q", 1)):
        print("inline constexpr double %s[2][%d] = {" % (name, n))
        for order in (0, 1):
            a = hankel_terms(order, 2 * n + 2)
            print("    {%s}," % ", ".join(hexd((-1) ** j * a[2 * j + offset]) for j in range(n)))
        print("};")
    print()


def erfc_scaled_taylor(c, degree):
    """Taylor's coefficients of F(x) = e^(x^2) erfc(x) about c, from
    F' = 2x F - 2/sqrt(pi)."""
    old = mp.prec
    mp.prec = 1200
    c = mpf(c)
    a = [exp(c * c) * erfc(c)]
    a.append(2 * c * a[0] - 2 / sqrt(pi))
    for k in range(1, degree):
        a.append((2 * c * a[k] + 2 * a[k - 1]) / (k + 1))
    mp.prec = old
    return [+v for v in a]


def emit_erfc(coefficients):
    # eight intervals a binade from 1/2 to 32, by the top three bits of the
    # fraction; each expansion about its interval's middle
    print("// e^(x^2) erfc(x) on [1/2, 32) in 48 intervals, eight a binade (i from")
    print("// x's exponent and top three fraction bits): sum c[first + k] (x -")
    print("// centre)^k, k <= degree, the terms left out below 2^-66")
    print("struct erfc_piece {")
    print("    double centre;")
    print("    int degree, first;")
    print("};")
    print("inline constexpr erfc_piece erfc_pieces[48] = {")
    for i in range(48):
        e = i // 8 - 1
        lo = mpf(2) ** e * (1 + mpf(i % 8) / 8)
        hi = lo + mpf(2) ** e / 8
        centre = (lo + hi) / 2
        cs = erfc_scaled_taylor(centre, MAX_DEGREE)
        value = exp(hi * hi) * erfc(hi)
        d = degree_for(cs, hi - centre, value, FAST_TAIL)
        first = len(coefficients)
        coefficients.extend(cs[: d + 1])
        print("    {%s, %d, %d}," % (hexd(centre), d, first))
    print("};")
    print()


def emit_lgamma_taylor(coefficients):
    print("// log gamma on [0.4375, 10.0625) about k/8 for 4 <= k <= 80 (|x - k/8|")
    print("// <= 1/16): sum c[first + j] (x - k/8)^j, j <= degree, the terms left")
    print("// out below 2^-66 of the value; about 1 and 2 the constant term is 0")
    print("struct lgamma_taylor_piece {")
    print("    int degree, first;")
    print("};")
    print("inline constexpr lgamma_taylor_piece lgamma_taylor[81] = {")
    for k in range(81):
        if k < 4:
            print("    {0, 0},")
            continue
        c = mpf(k) / 8
        cs = [loggamma(c) if k not in (8, 16) else mpf(0), psi(0, c)]
        for j in range(2, MAX_DEGREE + 1):
            cs.append(psi(j - 1, c) / factorial(j))
        h = mpf(1) / 16
        if k in (8, 16):
            value = abs(cs[1]) * h / 2  # against the value's size near the zero
        else:
            value = min(abs(loggamma(c - h)), abs(loggamma(c + h)))
        d = degree_for(cs, h, value, FAST_TAIL)
        first = len(coefficients)
        coefficients.extend(cs[: d + 1])
        print("    {%d, %d}," % (d, first))
    print("};")
    print()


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
    print("// the zero being zero[0] + zero[1] + zero[2]; the terms beyond")
    print("// fast_degree stay below 2^-66 of the value.")
    print("struct bessel_piece {")
    print("    double lo, hi, zero[3];")
    print("    int degree, fast_degree, first;")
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
    emit_hankel()
    emit_erfc(coefficients)
    emit_lgamma_taylor(coefficients)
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
