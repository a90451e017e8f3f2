// What the maths functions share: the three formats' bits, unpacked
// values and their one correct rounding, the reports of errors (errno and
// the exception flags), and double-double arithmetic.
#ifndef LIBC_MATH_FP_H
#define LIBC_MATH_FP_H

#include <errno.h>
#include <fenv.h>
#include <stdint.h>

namespace libc::fp {

using u128 = unsigned __int128;

// ---- the formats ----
// F fraction bits (long double's integer bit counts as one), the bias.
template <typename T> struct format;
template <> struct format<float> {
    static constexpr int F = 23, BIAS = 127, EXP_MAX = 255;
};
template <> struct format<double> {
    static constexpr int F = 52, BIAS = 1023, EXP_MAX = 2047;
};
template <> struct format<long double> {
    static constexpr int F = 63, BIAS = 16383, EXP_MAX = 32767;
};

// A value as sign, biased exponent and significand field: the stored
// fraction for float and double, the whole 64-bit significand for long
// double.
struct fields {
    bool negative;
    int biased;
    uint64_t significand;
};

inline fields fields_of(float x)
{
    uint32_t b = __builtin_bit_cast(uint32_t, x);
    return {(b >> 31) != 0, static_cast<int>((b >> 23) & 0xff), b & 0x7fffff};
}
inline fields fields_of(double x)
{
    uint64_t b = __builtin_bit_cast(uint64_t, x);
    return {(b >> 63) != 0, static_cast<int>((b >> 52) & 0x7ff), b & 0xfffffffffffffULL};
}
struct x87_bits {
    uint64_t significand;
    uint16_t sign_exponent;
};
inline fields fields_of(long double x)
{
    x87_bits b;
    __builtin_memcpy(&b, &x, sizeof b);
    return {(b.sign_exponent >> 15) != 0, b.sign_exponent & 0x7fff, b.significand};
}

template <typename T> T from_fields(bool negative, int biased, uint64_t significand);
template <> inline float from_fields<float>(bool negative, int biased, uint64_t significand)
{
    uint32_t b = (negative ? 0x80000000u : 0) | (static_cast<uint32_t>(biased) << 23) |
                 static_cast<uint32_t>(significand & 0x7fffff);
    return __builtin_bit_cast(float, b);
}
template <> inline double from_fields<double>(bool negative, int biased, uint64_t significand)
{
    uint64_t b = (negative ? 1ULL << 63 : 0) | (static_cast<uint64_t>(biased) << 52) |
                 (significand & 0xfffffffffffffULL);
    return __builtin_bit_cast(double, b);
}
template <> inline long double from_fields<long double>(bool negative, int biased, uint64_t significand)
{
    x87_bits b = {significand, static_cast<uint16_t>((negative ? 0x8000 : 0) | biased)};
    long double x = 0;
    __builtin_memcpy(&x, &b, sizeof b);
    return x;
}

// Classification by the bits, raising nothing.
template <typename T> inline bool is_finite(T x) { return fields_of(x).biased != format<T>::EXP_MAX; }
template <typename T> inline bool is_nan(T x) { return x != x; }
template <typename T> inline bool is_infinite(T x) { return !is_finite(x) && !is_nan(x); }

inline uint64_t bits_of(double x) { return __builtin_bit_cast(uint64_t, x); }
inline double double_of(uint64_t b) { return __builtin_bit_cast(double, b); }
inline uint32_t bits_of(float x) { return __builtin_bit_cast(uint32_t, x); }
inline float float_of(uint32_t b) { return __builtin_bit_cast(float, b); }

// A finite non-zero value as (-1)^negative * m * 2^e with m an integer.
struct unpacked {
    bool negative;
    int e;
    uint64_t m;
};

template <typename T> unpacked unpack(T x)
{
    fields f = fields_of(x);
    constexpr int F = format<T>::F, BIAS = format<T>::BIAS;
    if constexpr (F == 63) {
        int biased = f.biased == 0 ? 1 : f.biased;
        return {f.negative, biased - BIAS - F, f.significand};
    } else {
        if (f.biased == 0)
            return {f.negative, 1 - BIAS - F, f.significand};
        return {f.negative, f.biased - BIAS - F, f.significand | (1ULL << F)};
    }
}

// Keeps a value from being folded or moved by the compiler: what it
// raises is raised here, in this rounding mode.
template <typename T> inline T opaque(T x)
{
    asm volatile("" : "+m"(x));
    return x;
}

// ---- errors ----
inline void set_errno(int e) { errno = e; }

inline unsigned read_mxcsr()
{
    unsigned v;
    asm volatile("stmxcsr %0" : "=m"(v));
    return v;
}
inline void write_mxcsr(unsigned v) { asm volatile("ldmxcsr %0" : : "m"(v)); }

// Sets flags in MXCSR, without the trap an operation would take (every
// exception is masked unless a program unmasks it).
inline void raise_flags(unsigned excepts) { write_mxcsr(read_mxcsr() | excepts); }

// The rounding mode, as FE_TONEAREST ... FE_TOWARDZERO.
inline int rounding_mode() { return static_cast<int>((read_mxcsr() >> 3) & 0xc00); }

template <typename T> inline T domain_error()
{
    set_errno(EDOM);
    T zero = opaque(T(0));
    return zero / zero;
}

// An exact infinite result from a finite argument (log(0), 1/0 ...).
template <typename T> inline T pole_error(bool negative)
{
    set_errno(ERANGE);
    T zero = opaque(T(0));
    return (negative ? T(-1) : T(1)) / zero;
}

template <typename T> inline T overflow(bool negative)
{
    set_errno(ERANGE);
    T huge = opaque(T(negative ? -0x1p1000L : 0x1p1000L));
    if constexpr (sizeof(T) == sizeof(long double))
        huge = opaque(T(negative ? -0x1p16000L : 0x1p16000L));
    else if constexpr (sizeof(T) == 4)
        huge = opaque(T(negative ? -0x1p100f : 0x1p100f));
    return huge * opaque(huge < 0 ? -huge : huge);
}

template <typename T> inline T underflow(bool negative)
{
    set_errno(ERANGE);
    T tiny = opaque(T(negative ? -0x1p-1000L : 0x1p-1000L));
    if constexpr (sizeof(T) == sizeof(long double))
        tiny = opaque(T(negative ? -0x1p-16000L : 0x1p-16000L));
    else if constexpr (sizeof(T) == 4)
        tiny = opaque(T(negative ? -0x1p-100f : 0x1p-100f));
    return tiny * opaque(tiny < 0 ? -tiny : tiny);
}

// ERANGE for a result below the normal range that is not exact: r is such
// a result when it is subnormal, or zero from a non-zero value.
template <typename T> inline T check_tiny(T r)
{
    T a = r < 0 ? -r : r;
    if (a < T(__builtin_powil(2.0L, 1 - format<T>::BIAS)))
        set_errno(ERANGE);
    return r;
}

// The exact value (-1)^negative * (m + a sticky fraction) * 2^e rounded to
// T in the current rounding mode, with the flags an operation raises and
// ERANGE on overflow or underflow.
template <typename T> T round_pack(bool negative, u128 m, int e, bool sticky);

// ---- double-double ----
struct dd {
    double hi, lo;
};

inline dd fast_two_sum(double a, double b)
{
    double s = a + b;
    double t = s - a;
    return {s, b - t};
}

inline dd two_sum(double a, double b)
{
    double s = a + b;
    double bb = s - a;
    double err = (a - (s - bb)) + (b - bb);
    return {s, err};
}

inline void split(double a, double *hi, double *lo)
{
    double c = 134217729.0 * a;  // 2^27 + 1
    double h = c - (c - a);
    *hi = h;
    *lo = a - h;
}

// Whether the processor has fused multiply-add and the system keeps its
// registers: 1 or 0, -1 until the first look.
inline constinit int fma_support = -1;

inline bool detect_fma()
{
    unsigned a, b, c, d;
    asm("cpuid" : "=a"(a), "=b"(b), "=c"(c), "=d"(d) : "a"(1), "c"(0));
    bool usable = false;
    constexpr unsigned FMA = 1u << 12, OSXSAVE = 1u << 27, AVX = 1u << 28;
    if ((c & (FMA | OSXSAVE | AVX)) == (FMA | OSXSAVE | AVX)) {
        unsigned low, high;
        asm("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
        usable = (low & 6) == 6;  // the system saves the SSE and AVX state
    }
    fma_support = usable ? 1 : 0;
    return usable;
}

inline bool has_fma() { return fma_support > 0 || (fma_support < 0 && detect_fma()); }

// a * b as hi + lo exactly by Dekker's splitting (while nothing
// underflows).
inline dd two_prod_split(double a, double b)
{
    double p = a * b;
    double ah, al, bh, bl;
    split(a, &ah, &al);
    split(b, &bh, &bl);
    double err = ((ah * bh - p) + ah * bl + al * bh) + al * bl;
    return {p, err};
}

inline dd two_prod(double a, double b)
{
    if (has_fma()) {
        double p = a * b;
        double e = -p;
        asm("vfmadd231sd %2, %1, %0" : "+x"(e) : "x"(a), "x"(b));
        return {p, e};
    }
    return two_prod_split(a, b);
}

// The lean evaluations come in two forms: with fused multiply-add (FMA
// true, inlined into functions built for it, chosen where the processor
// has it) and without.  An FMA rounds once where the plain form rounds
// twice, so error bounds derived for the plain form hold for both.
template <bool FMA> [[gnu::always_inline]] inline double mul_add(double a, double b, double c)
{
    if constexpr (FMA)
        return __builtin_fma(a, b, c);
    else
        return a * b + c;
}

template <bool FMA> [[gnu::always_inline]] inline dd exact_product(double a, double b)
{
    if constexpr (FMA) {
        double p = a * b;
        return {p, __builtin_fma(a, b, -p)};
    } else {
        return two_prod_split(a, b);
    }
}

inline dd dd_add(dd a, dd b)
{
    dd s = two_sum(a.hi, b.hi);
    dd t = two_sum(a.lo, b.lo);
    s.lo += t.hi;
    s = fast_two_sum(s.hi, s.lo);
    s.lo += t.lo;
    return fast_two_sum(s.hi, s.lo);
}

inline dd dd_add_d(dd a, double b)
{
    dd s = two_sum(a.hi, b);
    s.lo += a.lo;
    return fast_two_sum(s.hi, s.lo);
}

inline dd dd_mul(dd a, dd b)
{
    dd p = two_prod(a.hi, b.hi);
    p.lo += a.hi * b.lo + a.lo * b.hi;
    return fast_two_sum(p.hi, p.lo);
}

inline dd dd_mul_d(dd a, double b)
{
    dd p = two_prod(a.hi, b);
    p.lo += a.lo * b;
    return fast_two_sum(p.hi, p.lo);
}

inline dd dd_div(dd a, dd b)
{
    double q1 = a.hi / b.hi;
    dd r = dd_add(a, dd_mul_d(b, -q1));
    double q2 = r.hi / b.hi;
    r = dd_add(r, dd_mul_d(b, -q2));
    double q3 = r.hi / b.hi;
    dd q = fast_two_sum(q1, q2);
    return dd_add_d(q, q3);
}

inline dd dd_div_d(dd a, double b)
{
    double q1 = a.hi / b;
    dd p = two_prod(q1, b);
    double r = ((a.hi - p.hi) - p.lo) + a.lo;
    return fast_two_sum(q1, r / b);
}

inline double hw_sqrt(double x)
{
    asm("sqrtsd %1, %0" : "=x"(x) : "x"(x));
    return x;
}

inline dd dd_sqrt(dd a)
{
    if (a.hi <= 0)
        return {hw_sqrt(a.hi), 0};
    double s = hw_sqrt(a.hi);
    dd e = dd_add(a, dd_mul_d({s, 0}, -s));
    double c = e.hi / (2 * s);
    return fast_two_sum(s, c);
}

inline dd dd_neg(dd a) { return {-a.hi, -a.lo}; }

}  // namespace libc::fp

#endif
