// fmod and round in double and float against references that work one bit
// at a time on the integers the values are: random pairs over every
// difference of exponents up to 80 and beyond, subnormal operands and
// results, both signs; round on halves, their neighbours, both signs, and
// values near 2^52 (2^23), one and zero.  No flag may be raised.
#include <fenv.h>
#include <math.h>
#include <stdint.h>
#include <string.h>

#include "tests/harness/harness.h"

namespace {

uint64_t state = 0x9e3779b97f4a7c15ull;
uint64_t next()
{
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
}

template <typename T, typename B> T from(B b)
{
    T x;
    memcpy(&x, &b, sizeof x);
    return x;
}
template <typename B, typename T> B bits(T x)
{
    B b;
    memcpy(&b, &x, sizeof b);
    return b;
}

template <typename T> struct traits;
template <> struct traits<double> {
    using B = uint64_t;
    static constexpr int F = 52, BIAS = 1023, EXP_MAX = 2047;
};
template <> struct traits<float> {
    using B = uint32_t;
    static constexpr int F = 23, BIAS = 127, EXP_MAX = 255;
};

// A finite value's magnitude as m * 2^e, m an integer.
template <typename T> void split(T x, uint64_t *m, int *e)
{
    using t = traits<T>;
    auto b = bits<typename t::B>(x);
    int biased = static_cast<int>((b >> t::F) & t::EXP_MAX);
    uint64_t fraction = b & ((typename t::B(1) << t::F) - 1);
    *m = biased == 0 ? fraction : fraction | (uint64_t(1) << t::F);
    *e = (biased == 0 ? 1 : biased) - t::BIAS - t::F;
}

// m * 2^e for m < 2^(F+1) and e >= the least exponent, which is exact.
template <typename T> T make(bool negative, uint64_t m, int e)
{
    using t = traits<T>;
    using B = typename t::B;
    B sign = negative ? B(1) << (sizeof(B) * 8 - 1) : 0;
    if (m == 0)
        return from<T>(sign);
    while (m < (uint64_t(1) << t::F) && e > 1 - t::BIAS - t::F) {
        m <<= 1;
        --e;
    }
    if (m < (uint64_t(1) << t::F))  // subnormal
        return from<T>(static_cast<B>(sign | m));
    return from<T>(static_cast<B>(sign | (B(e + t::BIAS + t::F) << t::F) | (m & ((uint64_t(1) << t::F) - 1))));
}

// |x| mod |y| with x's sign: a bit of x's integer at a time.
template <typename T> T reference_fmod(T x, T y)
{
    uint64_t mx, my;
    int ex, ey;
    split(x, &mx, &ex);
    split(y, &my, &ey);
    bool negative = signbit(x);
    if (ex < ey) {
        // In x's units y is its integer shifted up: |x| < |y| unless that
        // stays at most x's integer.
        int shift = ey - ex;
        if (shift >= 64 || (unsigned __int128)my << shift > mx)
            return x;
        my <<= shift;
        ey = ex;
    }
    unsigned __int128 r = 0;
    // x's integer, most significant bit first, followed by ex - ey zeros.
    for (int i = 63; i >= 0; --i) {
        r = (r << 1) | ((mx >> i) & 1);
        if (r >= my)
            r -= my;
    }
    for (int i = 0; i < ex - ey; ++i) {
        r <<= 1;
        if (r >= my)
            r -= my;
    }
    return make<T>(negative, static_cast<uint64_t>(r), ey);
}

// Halves away from zero, from the integer part and the fraction's bits.
template <typename T> T reference_round(T x)
{
    using t = traits<T>;
    if (isnan(x) || isinf(x))
        return x;
    uint64_t m;
    int e;
    split(x, &m, &e);
    bool negative = signbit(x);
    if (e >= 0 || m == 0)
        return x;
    if (-e > t::F + 1)  // below one half
        return make<T>(negative, 0, 0);
    uint64_t whole = m >> -e, half = uint64_t(1) << (-e - 1);
    if (m & half)
        ++whole;
    return make<T>(negative, whole, 0);
}

// A random value with an exponent of its own choosing.
template <typename T> T with_exponent(int biased)
{
    using t = traits<T>;
    using B = typename t::B;
    B b = static_cast<B>(next()) & ((B(1) << t::F) - 1);
    b |= B(biased) << t::F;
    if (next() & 1)
        b |= B(1) << (sizeof(B) * 8 - 1);
    return from<T>(b);
}


template <typename T> T toward(T x, T to)
{
    return sizeof(T) == 8 ? T(nextafter(double(x), double(to))) : T(nextafterf(float(x), float(to)));
}

void show_operands(uint64_t x, uint64_t y)
{
    th::put("  the operands' bits: ");
    th::put_hex(x);
    th::put(" ");
    th::put_hex(y);
    th::put("\n");
}

template <typename T> void check_fmod(T x, T y, long case_number)
{
    using B = typename traits<T>::B;
    th::set_case(case_number);
    feclearexcept(FE_ALL_EXCEPT);
    T got = sizeof(T) == 8 ? T(fmod(double(x), double(y))) : T(fmodf(float(x), float(y)));
    CHECK_EQ(fetestexcept(FE_ALL_EXCEPT), 0);
    B want = bits<B>(reference_fmod(x, y));
    CHECK_EQ(bits<B>(got), want);
    if (bits<B>(got) != want)
        show_operands(bits<B>(x), bits<B>(y));
}

template <typename T> void fmod_cases()
{
    using t = traits<T>;
    long n = 0;
    // Every difference of exponents from -2 to 80, in several places of
    // the range, subnormals among them.
    for (int d = -2; d <= 80; ++d)
        for (int k = 0; k < 60; ++k) {
            int ey = 3 + static_cast<int>(next() % static_cast<unsigned>(t::EXP_MAX - 84));
            if (k < 6)
                ey = k;  // a subnormal or tiny y (0: subnormal)
            if (ey + d >= 0)
                check_fmod(with_exponent<T>(ey + d), with_exponent<T>(ey), n++);
        }
    // Any two finite values.
    for (int k = 0; k < 3000; ++k) {
        T x = with_exponent<T>(static_cast<int>(next() % t::EXP_MAX));
        T y = with_exponent<T>(static_cast<int>(next() % t::EXP_MAX));
        if (y != 0)
            check_fmod(x, y, n++);
    }
    // Exact multiples and their neighbours.
    for (int k = 1; k < 200; ++k) {
        T y = with_exponent<T>(t::BIAS + static_cast<int>(next() % 20));
        T x = y * T(k);
        check_fmod(x, y, n++);
        check_fmod(toward(x, T(0)), y, n++);
    }
    CHECK_EQ(fetestexcept(FE_ALL_EXCEPT), 0);
}

template <typename T> void check_round(T x, long case_number)
{
    using B = typename traits<T>::B;
    th::set_case(case_number);
    feclearexcept(FE_ALL_EXCEPT);
    T got = sizeof(T) == 8 ? T(round(double(x))) : T(roundf(float(x)));
    CHECK_EQ(fetestexcept(FE_ALL_EXCEPT), 0);
    B want = bits<B>(reference_round(x));
    CHECK_EQ(bits<B>(got), want);
    if (bits<B>(got) != want)
        show_operands(bits<B>(x), 0);
}

template <typename T> void round_cases()
{
    using t = traits<T>;
    long n = 0;
    const T two_f = T(uint64_t(1) << t::F);
    const T edges[] = {T(0), T(0.5), T(1), T(1.5), T(2.5), two_f - T(0.5), two_f - 1, two_f, two_f + 1,
                       2 * two_f, T(0x1p-149f), T(__builtin_inf())};
    for (T e : edges) {
        const T around[] = {e, toward(e, T(0)), toward(e, 2 * e + 1)};
        for (T x : around) {
            check_round(x, n++);
            check_round(-x, n++);
        }
    }
    // Halves and their neighbours at every magnitude up to 2^F.
    for (int k = 0; k < 4000; ++k) {
        T half = T(next() % (uint64_t(1) << (k % (t::F + 1)))) + T(0.5);
        const T around[] = {half, toward(half, T(0)), toward(half, two_f)};
        for (T x : around) {
            check_round(x, n++);
            check_round(-x, n++);
        }
    }
    // Every exponent.
    for (int k = 0; k < 5000; ++k)
        check_round(with_exponent<T>(static_cast<int>(next() % t::EXP_MAX)), n++);
}

}  // namespace

TEST(fmod_is_exact_for_every_difference_of_exponents)
{
    fmod_cases<double>();
    fmod_cases<float>();
}

TEST(round_takes_halves_away_from_zero)
{
    round_cases<double>();
    round_cases<float>();
    // long double's, whose integer bit is stored, at the edges.
    const long double inf = __builtin_infl();
    const long double cases[][2] = {{inf, inf}, {-inf, -inf}, {0.5L, 1}, {-0.5L, -1}, {0.49999999999999999995L, 0},
                                    {2.5L, 3}, {0x1p63L - 0.5L, 0x1p63L}, {-0x1p62L - 0.5L, -0x1p62L - 1}};
    for (const auto &c : cases) {
        feclearexcept(FE_ALL_EXCEPT);
        CHECK(roundl(c[0]) == c[1]);
        CHECK_EQ(fetestexcept(FE_ALL_EXCEPT), 0);
    }
}
