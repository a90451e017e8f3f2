// One correct rounding of an exact value to each format, shared by the
// operations that compute their result exactly first (fma, ldexp, fmod ...).
#include "libc/math/fp.h"

namespace libc::fp {

namespace {

int bit_length(u128 m)
{
    uint64_t high = static_cast<uint64_t>(m >> 64);
    if (high != 0)
        return 128 - __builtin_clzll(high);
    uint64_t low = static_cast<uint64_t>(m);
    return low == 0 ? 0 : 64 - __builtin_clzll(low);
}

bool rounds_away(bool negative, bool odd, u128 rest, u128 half, bool sticky)
{
    bool inexact = rest != 0 || sticky;
    switch (rounding_mode()) {
    case FE_TONEAREST:
        return rest > half || (rest == half && (sticky || odd));
    case FE_UPWARD:
        return inexact && !negative;
    case FE_DOWNWARD:
        return inexact && negative;
    default:
        return false;
    }
}

// The largest finite value or infinity, as the rounding mode gives an
// overflow.
template <typename T> T overflowed(bool negative)
{
    constexpr int F = format<T>::F;
    int mode = rounding_mode();
    bool to_infinity = mode == FE_TONEAREST || (mode == FE_UPWARD && !negative) ||
                       (mode == FE_DOWNWARD && negative);
    raise_flags(FE_OVERFLOW | FE_INEXACT);
    set_errno(ERANGE);
    if (to_infinity)
        return from_fields<T>(negative, format<T>::EXP_MAX, F == 63 ? 1ULL << 63 : 0);
    uint64_t all = F == 63 ? ~0ULL : (1ULL << F) - 1;
    return from_fields<T>(negative, format<T>::EXP_MAX - 1, all);
}

}  // namespace

template <typename T> T round_pack(bool negative, u128 m, int e, bool sticky)
{
    constexpr int F = format<T>::F, BIAS = format<T>::BIAS;
    constexpr int EMIN = 1 - BIAS;
    if (m == 0 && !sticky)
        return from_fields<T>(negative, 0, 0);
    int top = m == 0 ? e - 1 : e + bit_length(m) - 1;
    int lsb = (top < EMIN ? EMIN : top) - F;
    int shift = lsb - e;
    u128 q;
    bool inexact;
    if (shift <= 0) {
        q = m << -shift;
        inexact = sticky;
        if (sticky && rounds_away(negative, (q & 1) != 0, 0, 1, true))
            ++q;
    } else {
        u128 rest, half;
        if (shift > 128) {
            sticky = sticky || m != 0;
            q = 0;
            rest = 0;
            half = 1;
        } else if (shift == 128) {  // m itself is the rest, and may reach half
            q = 0;
            rest = m;
            half = static_cast<u128>(1) << 127;
        } else {
            q = m >> shift;
            rest = m & ((static_cast<u128>(1) << shift) - 1);
            half = static_cast<u128>(1) << (shift - 1);
        }
        inexact = rest != 0 || sticky;
        if (shift > 128) {
            if (rounds_away(negative, false, 0, 1, true))
                q = 1;
        } else if (rounds_away(negative, (q & 1) != 0, rest, half, sticky)) {
            ++q;
        }
    }
    if (q >> (F + 1)) {  // the rounding carried into a new top bit
        q >>= 1;
        ++lsb;
    }
    bool normal = (q >> F) != 0;
    int biased = normal ? lsb + F + BIAS : 0;
    if (biased >= format<T>::EXP_MAX)
        return overflowed<T>(negative);
    if (inexact) {
        unsigned flags = FE_INEXACT;
        if (!normal) {
            flags |= FE_UNDERFLOW;
            set_errno(ERANGE);
        }
        raise_flags(flags);
    }
    uint64_t significand = static_cast<uint64_t>(q);
    return from_fields<T>(negative, biased, significand);
}

template float round_pack<float>(bool, u128, int, bool);
template double round_pack<double>(bool, u128, int, bool);
template long double round_pack<long double>(bool, u128, int, bool);

}  // namespace libc::fp
