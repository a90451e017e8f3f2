// The operations whose result is exact, or one correct rounding of an
// exact value: fma, fmod, remainder and remquo, the nearest-integer
// functions, the manipulation functions, copysign, fabs, fdim, fmax, fmin,
// nan.  Each is written once for the three formats.
#include <limits.h>
#include <math.h>

#include "libc/math/fp.h"

namespace libc {

using namespace fp;

namespace {

template <typename T> bool is_inf(T x) { return is_infinite(x); }
template <typename T> T magnitude(T x) { fields f = fields_of(x); return from_fields<T>(false, f.biased, f.significand); }
template <typename T> T with_sign(T x, bool negative) { fields f = fields_of(x); return from_fields<T>(negative, f.biased, f.significand); }

// The significand normalised to bit 63, and the exponent of its last bit.
template <typename T> unpacked normalized(T x)
{
    unpacked u = unpack(x);
    int shift = __builtin_clzll(u.m);
    u.m <<= shift;
    u.e -= shift;
    return u;
}

// ---- nearest integers ----

// x without its fraction; x itself when it has none (NaN quietened).
template <typename T> T truncate(T x)
{
    fields f = fields_of(x);
    constexpr int F = format<T>::F, BIAS = format<T>::BIAS;
    int e = f.biased - BIAS;
    if (f.biased == format<T>::EXP_MAX)
        return x + x;
    if (e >= F)
        return x;
    if (e < 0)
        return from_fields<T>(f.negative, 0, 0);
    uint64_t fraction = (1ULL << (F - e)) - 1;
    return from_fields<T>(f.negative, f.biased, f.significand & ~fraction);
}

template <typename T> T floor_of(T x)
{
    T t = truncate(x);
    return x < t ? t - 1 : t;
}

template <typename T> T ceil_of(T x)
{
    T t = truncate(x);
    return x > t ? t + 1 : t;
}

// The bits of a float or a double, as one unsigned integer, and back.
template <typename T> using bits_type = decltype(bits_of(T()));
template <typename T> T from_bits(bits_type<T> b) { return __builtin_bit_cast(T, b); }

template <typename T> T round_half_away(T x)
{
    constexpr int F = format<T>::F, BIAS = format<T>::BIAS;
    if constexpr (F == 63) {
        if (!is_finite(x))
            return x + x;
        T t = truncate(x);
        T d = x - t;
        if (d >= T(0.5))
            return t + 1;
        if (d <= T(-0.5))
            return t - 1;
        return t;
    } else {
        // Half the weight of the last integer bit, added to the bits,
        // carries into the integer part (and the exponent) exactly when
        // the fraction is at least one half; the fraction is then cleared.
        // No branch depends on the fraction.
        using bits = bits_type<T>;
        const bits b = bits_of(x), sign = b & (bits(1) << (sizeof(bits) * 8 - 1));
        const int e = static_cast<int>((b >> F) & format<T>::EXP_MAX) - BIAS;
        if (e >= F)  // an integer, or an infinity or a NaN (quietened)
            return e == format<T>::EXP_MAX - BIAS ? x + x : x;
        if (e < 0)  // below one: one from a half on, else zero
            return from_bits<T>(e == -1 ? sign | (static_cast<bits>(BIAS) << F) : sign);
        const bits fraction = (bits(1) << (F - e)) - 1;
        return from_bits<T>((b + (bits(1) << (F - 1 - e))) & ~fraction);
    }
}

// Rounded to an integer in the current rounding mode: adding and taking
// away 2^F leaves no fraction, rounded once.
template <typename T> T round_in_mode(T x)
{
    constexpr int F = format<T>::F;
    constexpr T two_f = T(1ULL << F);
    fields f = fields_of(x);
    if (f.biased == format<T>::EXP_MAX)
        return x + x;
    if (f.biased - format<T>::BIAS >= F)
        return x;
    T s = f.negative ? -two_f : two_f;
    T r = opaque(x + s) - s;
    return with_sign(r, f.negative);
}

template <typename T> T round_quietly(T x)
{
    if constexpr (sizeof(T) == sizeof(long double)) {
        int had_inexact = fetestexcept(FE_INEXACT);
        T r = round_in_mode(x);
        if (!had_inexact)
            feclearexcept(FE_INEXACT);
        return r;
    } else {
        bool had_inexact = (read_mxcsr() & FE_INEXACT) != 0;
        T r = round_in_mode(x);
        if (!had_inexact)
            write_mxcsr(read_mxcsr() & ~static_cast<unsigned>(FE_INEXACT));
        return r;
    }
}

// The conversion of an integral value to long, or the domain error of one
// out of range (with the invalid flag cvt raises and its 'indefinite'
// answer).
long integral_to_long(double v)
{
    long r;
    asm volatile("cvttsd2si %1, %0" : "=r"(r) : "x"(v));
    if (!(v >= -0x1p63 && v < 0x1p63))
        set_errno(EDOM);
    return r;
}

long integral_to_long(float v) { return integral_to_long(static_cast<double>(v)); }

long integral_to_long(long double v)
{
    long r;
    asm volatile("fistpll %0" : "=m"(r) : "t"(v) : "st");
    if (!(v >= -0x1p63L && v < 0x1p63L))
        set_errno(EDOM);
    return r;
}

template <typename T> long rint_to_long(T x) { return integral_to_long(round_in_mode(x)); }
template <typename T> long round_to_long(T x) { return integral_to_long(round_half_away(x)); }

// ---- remainders ----

// The significands of a float or a double as integers with their leading
// bit at bit F (subnormals shifted up), and their exponents.
template <typename T> unpacked leading_at_f(T x)
{
    unpacked u = unpack(x);
    int shift = __builtin_clzll(u.m) - (63 - format<T>::F);
    u.m <<= shift;
    u.e -= shift;
    return u;
}

// (-1)^negative * r * 2^e, exactly representable, r below 2^(F+1).
template <typename T> T pack_exact(bool negative, uint64_t r, int e)
{
    constexpr int F = format<T>::F, BIAS = format<T>::BIAS;
    using bits = bits_type<T>;
    const bits sign = negative ? bits(1) << (sizeof(bits) * 8 - 1) : 0;
    if (r == 0)
        return from_bits<T>(sign);
    const int shift = __builtin_clzll(r) - (63 - F);
    r <<= shift;
    e -= shift;
    const int biased = e + F + BIAS;
    if (biased <= 0)  // subnormal: the bits shifted out are zero
        return from_bits<T>(sign | static_cast<bits>(r >> (1 - biased)));
    return from_bits<T>(sign | (static_cast<bits>(biased) << F) | static_cast<bits>(r & ((uint64_t(1) << F) - 1)));
}

// fmod of floats and doubles: r = |x| mod |y| in units of y's last bit,
// |x|'s significand shifted up into it a few bits at a time (a bit at a
// time while few are left, as most quotients are small), with 64-bit
// integers throughout.  The magnitudes' bits order as the magnitudes do.
template <typename T> T fmod_narrow(T x, T y)
{
    constexpr int F = format<T>::F;
    using bits = bits_type<T>;
    constexpr bits SIGN = bits(1) << (sizeof(bits) * 8 - 1), INF = static_cast<bits>(format<T>::EXP_MAX) << F;
    const bits ax = bits_of(x) & ~SIGN, ay = bits_of(y) & ~SIGN;
    if (ax >= INF || ay >= INF || ay == 0) {
        if (is_nan(x) || is_nan(y))
            return x + y;
        if (ax == INF || ay == 0)
            return domain_error<T>();
        return x;  // y infinite
    }
    if (ax < ay)
        return x;
    // r stays below my < 2^(F+1): r << STEP fits in 64 bits.
    constexpr int STEP = 63 - (F + 1);
    unpacked a = leading_at_f(x), b = leading_at_f(y);
    const uint64_t my = b.m;
    uint64_t r = a.m >= my ? a.m - my : a.m;
    int d = a.e - b.e;
    for (; d > 4; d -= STEP < d ? STEP : d)
        r = (r << (STEP < d ? STEP : d)) % my;
    for (; d > 0; --d) {
        r <<= 1;
        r = r >= my ? r - my : r;
    }
    return pack_exact<T>(a.negative, r, b.e);
}

template <typename T> T fmod_of(T x, T y)
{
    if constexpr (format<T>::F != 63)
        return fmod_narrow(x, y);
    if (is_nan(x) || is_nan(y))
        return x + y;
    if (is_inf(x) || y == 0)
        return domain_error<T>();
    if (x == 0 || is_inf(y))
        return x;
    unpacked a = normalized(x), b = normalized(y);
    if (a.e < b.e || (a.e == b.e && a.m < b.m))
        return x;
    uint64_t r = a.m % b.m;
    for (int d = a.e - b.e; d > 0;) {
        int step = d < 63 ? d : 63;
        r = static_cast<uint64_t>((static_cast<u128>(r) << step) % b.m);
        d -= step;
    }
    return round_pack<T>(a.negative, r, b.e, false);
}

// x - n*y for the integer n nearest x/y (ties to even), with the low bits
// of n and the sign of x/y in *quotient.
template <typename T> T remquo_of(T x, T y, int *quotient)
{
    *quotient = 0;
    if (is_nan(x) || is_nan(y))
        return x + y;
    if (is_inf(x) || y == 0)
        return domain_error<T>();
    if (is_inf(y))
        return x;
    if (x == 0)
        return x;
    unpacked a = normalized(x), b = normalized(y);
    bool quotient_negative = a.negative != b.negative;
    int d = a.e - b.e;
    if (d < -1 || (d == -1 && a.m <= b.m))
        return x;  // |x| <= |y| / 2
    uint64_t q = 0;
    u128 r;  // the remainder so far, in units of 2^b.e
    int unit = b.e;
    if (d == -1) {
        r = a.m;
        unit = a.e;
        // |x| in (|y|/2, |y|): n is 1
        q = 1;
        u128 twice_y = static_cast<u128>(b.m) << 1;
        u128 left = twice_y - r;  // |y| - |x| in units of 2^a.e
        int sign_q = quotient_negative ? -1 : 1;
        *quotient = sign_q;
        return round_pack<T>(!a.negative, left, unit, false);
    }
    r = a.m % b.m;
    q = a.m / b.m;
    while (d > 0) {
        int step = d < 63 ? d : 63;
        u128 t = r << step;
        q = (q << step) + static_cast<uint64_t>(t / b.m);
        r = t % b.m;
        d -= step;
    }
    bool negative = a.negative;
    u128 twice = r << 1;
    if (twice > b.m || (twice == b.m && (q & 1))) {
        r = b.m - r;
        ++q;
        negative = !negative;
    }
    int low = static_cast<int>(q & 7);
    *quotient = quotient_negative ? -low : low;
    if (r == 0)
        return with_sign(T(0), a.negative);
    return round_pack<T>(negative, r, unit, false);
}

// ---- fma ----

template <typename T> T fma_of(T x, T y, T z)
{
    if (is_finite(x) && is_finite(y) && is_inf(z))
        return z;  // the product is finite, however large
    if (!is_finite(x) || !is_finite(y) || !is_finite(z) || x == 0 || y == 0)
        return x * y + z;
    if (z == 0)
        return x * y;
    unpacked a = unpack(x), b = unpack(y), c = unpack(z);
    bool product_negative = a.negative != b.negative;
    u128 p = static_cast<u128>(a.m) * b.m;
    int pe = a.e + b.e;
    bool sticky = false;
    // Both terms with their top bit at bit 125, so a sum cannot carry out
    // and a difference keeps enough bits.
    auto place = [](u128 *m, int *e, bool *lost) {
        int length = 0;
        for (u128 t = *m; t != 0; t >>= 1)
            ++length;
        int shift = 126 - length;
        if (shift >= 0) {
            *m <<= shift;
        } else {
            *lost = *lost || (*m & ((static_cast<u128>(1) << -shift) - 1)) != 0;
            *m >>= -shift;
        }
        *e -= shift;
    };
    place(&p, &pe, &sticky);
    u128 zm = c.m;
    int ze = c.e;
    bool z_lost = false;  // stays false: 64 bits always fit
    place(&zm, &ze, &z_lost);
    // The term with the larger exponent is big; the product's lost bits
    // (only a long double product can have them) stay with it.
    bool product_big = pe >= ze;
    u128 big = product_big ? p : zm, small = product_big ? zm : p;
    int big_e = product_big ? pe : ze, small_e = product_big ? ze : pe;
    bool big_negative = product_big ? product_negative : c.negative;
    bool small_negative = product_big ? c.negative : product_negative;
    bool big_lost = product_big && sticky, small_lost = !product_big && sticky;
    int d = big_e - small_e;
    if (d == 1) {  // aligned without loss, for the cancellation it may bring
        big <<= 1;
        big_e -= 1;
        d = 0;
    }
    if (d >= 128) {
        small_lost = small_lost || small != 0;
        small = 0;
    } else if (d > 0) {
        small_lost = small_lost || (small & ((static_cast<u128>(1) << d) - 1)) != 0;
        small >>= d;
    }
    bool negative = big_negative;
    bool lost = big_lost || small_lost;
    u128 sum;
    if (big_negative == small_negative) {
        sum = big + small;
    } else if (big >= small) {
        sum = big - small;
        if (small_lost && !big_lost)
            sum -= 1;  // the lost fraction is taken from the next unit
    } else {
        sum = small - big;
        negative = small_negative;
    }
    if (sum == 0 && !lost)
        return with_sign(T(0), rounding_mode() == FE_DOWNWARD);
    return round_pack<T>(negative, sum, big_e, lost);
}

// ---- manipulation ----

template <typename T> T frexp_of(T x, int *exponent)
{
    *exponent = 0;
    if (x == 0 || !is_finite(x))
        return x + x;
    unpacked u = normalized(x);
    *exponent = u.e + 64;
    constexpr int F = format<T>::F;
    uint64_t significand = F == 63 ? u.m : (u.m >> (63 - F));
    return from_fields<T>(u.negative, format<T>::BIAS - 1, significand);
}

template <typename T> T scale(T x, long n)
{
    if (x == 0 || !is_finite(x))
        return x + x;
    if (n > 100000)
        n = 100000;
    if (n < -100000)
        n = -100000;
    unpacked u = unpack(x);
    return round_pack<T>(u.negative, u.m, u.e + static_cast<int>(n), false);
}

// The unbiased exponent of a finite non-zero x, as if it were normal.
template <typename T> int exponent_of(T x) { return normalized(x).e + 63; }

template <typename T> int ilogb_of(T x)
{
    if (is_nan(x)) {
        raise_flags(FE_INVALID);
        set_errno(EDOM);
        return FP_ILOGBNAN;
    }
    if (x == 0) {
        raise_flags(FE_INVALID);
        set_errno(EDOM);
        return FP_ILOGB0;
    }
    if (is_inf(x)) {
        raise_flags(FE_INVALID);
        set_errno(EDOM);
        return INT_MAX;
    }
    return exponent_of(x);
}

template <typename T> T logb_of(T x)
{
    if (is_nan(x))
        return x + x;
    if (is_inf(x))
        return magnitude(x);
    if (x == 0)
        return pole_error<T>(true);
    return T(exponent_of(x));
}

template <typename T> T modf_of(T x, T *integral)
{
    if (is_nan(x)) {
        *integral = x + x;
        return x + x;
    }
    T t = truncate(x);
    *integral = t;
    if (is_inf(x))
        return with_sign(T(0), x < 0);
    return with_sign(x - t, x < 0);
}

// The next value after x towards y, in the format of x: one step of the
// significand in the stored bits.
template <typename T> T step_toward(T x, long double y)
{
    if (is_nan(x) || is_nan(y))
        return static_cast<T>(x + y);
    if (static_cast<long double>(x) == y)
        return static_cast<T>(y);
    constexpr int F = format<T>::F;
    T r;
    if (x == 0) {
        r = from_fields<T>(y < 0, 0, 1);
    } else {
        fields f = fields_of(x);
        bool away = (static_cast<long double>(x) < y) != f.negative;
        if constexpr (F == 63) {
            int biased = f.biased;
            uint64_t s = f.significand;
            if (away) {
                if (s == ~0ULL) {
                    s = 1ULL << 63;
                    ++biased;
                } else {
                    ++s;
                    if (biased == 0 && s == 1ULL << 63)
                        biased = 1;
                }
            } else {
                if (s == 1ULL << 63 && biased > 1) {
                    s = ~0ULL;
                    --biased;
                } else {
                    --s;
                    if (biased == 1 && s < 1ULL << 63)
                        biased = 0;
                }
            }
            r = from_fields<T>(f.negative, biased, s);
        } else {
            uint64_t word = (static_cast<uint64_t>(f.biased) << F) | f.significand;
            word = away ? word + 1 : word - 1;
            r = from_fields<T>(f.negative, static_cast<int>(word >> F), word & ((1ULL << F) - 1));
        }
    }
    fields g = fields_of(r);
    if (g.biased == format<T>::EXP_MAX) {
        raise_flags(FE_OVERFLOW | FE_INEXACT);
        set_errno(ERANGE);
    } else if (g.biased == 0) {
        raise_flags(FE_UNDERFLOW | FE_INEXACT);
        set_errno(ERANGE);
    }
    return r;
}

template <typename T> T copysign_of(T x, T y) { return with_sign(x, fields_of(y).negative); }

template <typename T> T fdim_of(T x, T y)
{
    if (is_nan(x) || is_nan(y))
        return x + y;
    if (x <= y)
        return T(0);
    T r = x - y;
    if (is_inf(r))
        set_errno(ERANGE);
    return r;
}

// fmax and fmin take a number over a NaN, and +0 over -0 (or -0 over +0).
template <typename T> T fmax_of(T x, T y)
{
    if (is_nan(x))
        return is_nan(y) ? x + y : y;
    if (is_nan(y))
        return x;
    if (x == y)
        return fields_of(x).negative ? y : x;
    return x > y ? x : y;
}

template <typename T> T fmin_of(T x, T y)
{
    if (is_nan(x))
        return is_nan(y) ? x + y : y;
    if (is_nan(y))
        return x;
    if (x == y)
        return fields_of(x).negative ? x : y;
    return x < y ? x : y;
}

// A quiet NaN whose payload is the number tagp spells (decimal, octal with
// 0, hex with 0x), or the default NaN.
template <typename T> T nan_of(const char *tagp)
{
    uint64_t payload = 0;
    bool valid = tagp != nullptr;
    if (valid) {
        const char *p = tagp;
        unsigned base = 10;
        if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
            base = 16;
            p += 2;
        } else if (p[0] == '0') {
            base = 8;
        }
        for (; *p != '\0'; ++p) {
            unsigned digit;
            if (*p >= '0' && *p <= '9')
                digit = static_cast<unsigned>(*p - '0');
            else if (*p >= 'a' && *p <= 'f')
                digit = static_cast<unsigned>(*p - 'a' + 10);
            else if (*p >= 'A' && *p <= 'F')
                digit = static_cast<unsigned>(*p - 'A' + 10);
            else
                digit = 99;
            if (digit >= base) {
                valid = false;
                break;
            }
            payload = payload * base + digit;
        }
    }
    constexpr int F = format<T>::F;
    uint64_t quiet = F == 63 ? 3ULL << 62 : 1ULL << (F - 1);
    uint64_t payload_bits = F == 63 ? (1ULL << 62) - 1 : (1ULL << (F - 1)) - 1;
    if (!valid)
        payload = 0;
    return from_fields<T>(false, format<T>::EXP_MAX, quiet | (payload & payload_bits));
}

}  // namespace

}  // namespace libc

using namespace libc;

// The square root, rounded by the processor.
[[gnu::weak]] double sqrt(double x)
{
    if (x < 0)
        return domain_error<double>();
    return hw_sqrt(x);
}
[[gnu::weak]] float sqrtf(float x)
{
    if (x < 0)
        return domain_error<float>();
    asm("sqrtss %1, %0" : "=x"(x) : "x"(x));
    return x;
}
[[gnu::weak]] long double sqrtl(long double x)
{
    if (x < 0)
        return domain_error<long double>();
    asm("fsqrt" : "+t"(x));
    return x;
}

[[gnu::weak]] double fma(double x, double y, double z) { return fma_of(x, y, z); }
[[gnu::weak]] float fmaf(float x, float y, float z) { return fma_of(x, y, z); }
[[gnu::weak]] long double fmal(long double x, long double y, long double z) { return fma_of(x, y, z); }

[[gnu::weak]] double fmod(double x, double y) { return fmod_of(x, y); }
[[gnu::weak]] float fmodf(float x, float y) { return fmod_of(x, y); }
[[gnu::weak]] long double fmodl(long double x, long double y) { return fmod_of(x, y); }

[[gnu::weak]] double remquo(double x, double y, int *q) { return remquo_of(x, y, q); }
[[gnu::weak]] float remquof(float x, float y, int *q) { return remquo_of(x, y, q); }
[[gnu::weak]] long double remquol(long double x, long double y, int *q) { return remquo_of(x, y, q); }
[[gnu::weak]] double remainder(double x, double y)
{
    int q;
    return remquo_of(x, y, &q);
}
[[gnu::weak]] float remainderf(float x, float y)
{
    int q;
    return remquo_of(x, y, &q);
}
[[gnu::weak]] long double remainderl(long double x, long double y)
{
    int q;
    return remquo_of(x, y, &q);
}

[[gnu::weak]] double trunc(double x) { return truncate(x); }
[[gnu::weak]] float truncf(float x) { return truncate(x); }
[[gnu::weak]] long double truncl(long double x) { return truncate(x); }
[[gnu::weak]] double floor(double x) { return floor_of(x); }
[[gnu::weak]] float floorf(float x) { return floor_of(x); }
[[gnu::weak]] long double floorl(long double x) { return floor_of(x); }
[[gnu::weak]] double ceil(double x) { return ceil_of(x); }
[[gnu::weak]] float ceilf(float x) { return ceil_of(x); }
[[gnu::weak]] long double ceill(long double x) { return ceil_of(x); }
[[gnu::weak]] double round(double x) { return round_half_away(x); }
[[gnu::weak]] float roundf(float x) { return round_half_away(x); }
[[gnu::weak]] long double roundl(long double x) { return round_half_away(x); }
[[gnu::weak]] double rint(double x) { return round_in_mode(x); }
[[gnu::weak]] float rintf(float x) { return round_in_mode(x); }
[[gnu::weak]] long double rintl(long double x) { return round_in_mode(x); }
[[gnu::weak]] double nearbyint(double x) { return round_quietly(x); }
[[gnu::weak]] float nearbyintf(float x) { return round_quietly(x); }
[[gnu::weak]] long double nearbyintl(long double x) { return round_quietly(x); }
[[gnu::weak]] long lrint(double x) { return rint_to_long(x); }
[[gnu::weak]] long lrintf(float x) { return rint_to_long(x); }
[[gnu::weak]] long lrintl(long double x) { return rint_to_long(x); }
[[gnu::weak]] long long llrint(double x) { return rint_to_long(x); }
[[gnu::weak]] long long llrintf(float x) { return rint_to_long(x); }
[[gnu::weak]] long long llrintl(long double x) { return rint_to_long(x); }
[[gnu::weak]] long lround(double x) { return round_to_long(x); }
[[gnu::weak]] long lroundf(float x) { return round_to_long(x); }
[[gnu::weak]] long lroundl(long double x) { return round_to_long(x); }
[[gnu::weak]] long long llround(double x) { return round_to_long(x); }
[[gnu::weak]] long long llroundf(float x) { return round_to_long(x); }
[[gnu::weak]] long long llroundl(long double x) { return round_to_long(x); }

[[gnu::weak]] double frexp(double x, int *e) { return frexp_of(x, e); }
[[gnu::weak]] float frexpf(float x, int *e) { return frexp_of(x, e); }
[[gnu::weak]] long double frexpl(long double x, int *e) { return frexp_of(x, e); }
[[gnu::weak]] double ldexp(double x, int n) { return scale(x, n); }
[[gnu::weak]] float ldexpf(float x, int n) { return scale(x, n); }
[[gnu::weak]] long double ldexpl(long double x, int n) { return scale(x, n); }
[[gnu::weak]] double scalbn(double x, int n) { return scale(x, n); }
[[gnu::weak]] float scalbnf(float x, int n) { return scale(x, n); }
[[gnu::weak]] long double scalbnl(long double x, int n) { return scale(x, n); }
[[gnu::weak]] double scalbln(double x, long n) { return scale(x, n); }
[[gnu::weak]] float scalblnf(float x, long n) { return scale(x, n); }
[[gnu::weak]] long double scalblnl(long double x, long n) { return scale(x, n); }
[[gnu::weak]] int ilogb(double x) { return ilogb_of(x); }
[[gnu::weak]] int ilogbf(float x) { return ilogb_of(x); }
[[gnu::weak]] int ilogbl(long double x) { return ilogb_of(x); }
[[gnu::weak]] double logb(double x) { return logb_of(x); }
[[gnu::weak]] float logbf(float x) { return logb_of(x); }
[[gnu::weak]] long double logbl(long double x) { return logb_of(x); }
[[gnu::weak]] double modf(double x, double *i) { return modf_of(x, i); }
[[gnu::weak]] float modff(float x, float *i) { return modf_of(x, i); }
[[gnu::weak]] long double modfl(long double x, long double *i) { return modf_of(x, i); }

[[gnu::weak]] double nextafter(double x, double y) { return step_toward(x, y); }
[[gnu::weak]] float nextafterf(float x, float y) { return step_toward(x, y); }
[[gnu::weak]] long double nextafterl(long double x, long double y) { return step_toward(x, y); }
[[gnu::weak]] double nexttoward(double x, long double y) { return step_toward(x, y); }
[[gnu::weak]] float nexttowardf(float x, long double y) { return step_toward(x, y); }
[[gnu::weak]] long double nexttowardl(long double x, long double y) { return step_toward(x, y); }

[[gnu::weak]] double copysign(double x, double y) { return copysign_of(x, y); }
[[gnu::weak]] float copysignf(float x, float y) { return copysign_of(x, y); }
[[gnu::weak]] long double copysignl(long double x, long double y) { return copysign_of(x, y); }
[[gnu::weak]] double fabs(double x) { return magnitude(x); }
[[gnu::weak]] float fabsf(float x) { return magnitude(x); }
[[gnu::weak]] long double fabsl(long double x) { return magnitude(x); }
[[gnu::weak]] double fdim(double x, double y) { return fdim_of(x, y); }
[[gnu::weak]] float fdimf(float x, float y) { return fdim_of(x, y); }
[[gnu::weak]] long double fdiml(long double x, long double y) { return fdim_of(x, y); }
[[gnu::weak]] double fmax(double x, double y) { return fmax_of(x, y); }
[[gnu::weak]] float fmaxf(float x, float y) { return fmax_of(x, y); }
[[gnu::weak]] long double fmaxl(long double x, long double y) { return fmax_of(x, y); }
[[gnu::weak]] double fmin(double x, double y) { return fmin_of(x, y); }
[[gnu::weak]] float fminf(float x, float y) { return fmin_of(x, y); }
[[gnu::weak]] long double fminl(long double x, long double y) { return fmin_of(x, y); }
[[gnu::weak]] double nan(const char *tagp) { return nan_of<double>(tagp); }
[[gnu::weak]] float nanf(const char *tagp) { return nan_of<float>(tagp); }
[[gnu::weak]] long double nanl(const char *tagp) { return nan_of<long double>(tagp); }
