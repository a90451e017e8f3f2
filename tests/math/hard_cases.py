#!/usr/bin/env python3
"""Finds arguments near 2^-20 and 2^-24 (2^-40 and 2^-46 for expm1 and
log1p) whose results lie within about
2^-95 of a rounding boundary, for the functions with f(x) = x + c x^2 + ...
there: from x on, f(x + j ulp) is x + j ulp (an exact double) plus a
term that moves by a tiny fraction of an ulp per step, so the step j
that brings that term to a multiple of half an ulp is found by linear
extrapolation.  Prints the table math_compare.cpp keeps.

    python3 tests/math/hard_cases.py
"""
from mpmath import mp, mpf, sin, tan, atan, asin, sinh, tanh, asinh, atanh, expm1, log1p, floor, nint

mp.prec = 400
FUNCTIONS = {"sin": sin, "tan": tan, "atan": atan, "asin": asin, "sinh": sinh, "tanh": tanh,
             "asinh": asinh, "atanh": atanh, "expm1": expm1, "log1p": log1p}


def half_ulps(f, x, ulp):
    """(f(x) - x) in half ulps of x's binade, as an mpf."""
    return (f(x) - x) * 2 / ulp


def hardest_near(f, x0):
    ulp = mpf(2) ** (int(floor(mp.log(x0, 2))) - 52)
    d0 = half_ulps(f, x0, ulp)
    d1 = half_ulps(f, x0 + ulp, ulp)
    slope = d1 - d0
    target = nint(d0)  # the boundary the term is heading for
    if (target - d0) / slope < 0:
        target = target + (1 if slope > 0 else -1)
    j = nint((target - d0) / slope)
    for _ in range(6):  # Newton's steps on the integer j
        d = half_ulps(f, x0 + j * ulp, ulp)
        slope = half_ulps(f, x0 + (j + 1) * ulp, ulp) - d
        j = j + nint((target - d) / slope)
    x = x0 + j * ulp
    d = half_ulps(f, x, ulp)
    return x, abs(d - nint(d)) * ulp / 2 / abs(f(x))


for name, f in FUNCTIONS.items():
    near = (-40, -46) if name in ("expm1", "log1p") else (-20, -24)
    for x0 in (mpf(2) ** near[0] * mpf("1.3"), mpf(2) ** near[1] * mpf("1.7")):
        x0 = mpf(float(x0))
        x, hardness = hardest_near(f, x0)
        print('    {"%s", %s, 0},  // within 2^%.1f' % (name, float(x).hex(), float(mp.log(hardness, 2))))
