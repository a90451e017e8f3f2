// Absolute values and quotients.  abs of the most negative value is that
// value; a zero divisor, or the most negative value divided by -1, reaches
// the processor's divide fault as in any C library.
#include <inttypes.h>
#include <stdlib.h>

namespace {

// Negation through the unsigned type, so the most negative value maps to
// itself instead of overflowing.
template <class S, class U> S absolute(S v) { return v < 0 ? static_cast<S>(U(0) - static_cast<U>(v)) : v; }

template <class R, class S> R divide(S numer, S denom)
{
    R r;
    r.quot = numer / denom;
    r.rem = numer % denom;
    return r;
}

}  // namespace

extern "C" {

[[gnu::weak]] int abs(int v) { return absolute<int, unsigned>(v); }
[[gnu::weak]] long labs(long v) { return absolute<long, unsigned long>(v); }
[[gnu::weak]] long long llabs(long long v) { return absolute<long long, unsigned long long>(v); }
[[gnu::weak]] intmax_t imaxabs(intmax_t v) { return absolute<intmax_t, uintmax_t>(v); }

[[gnu::weak]] div_t div(int numer, int denom) { return divide<div_t>(numer, denom); }
[[gnu::weak]] ldiv_t ldiv(long numer, long denom) { return divide<ldiv_t>(numer, denom); }
[[gnu::weak]] lldiv_t lldiv(long long numer, long long denom) { return divide<lldiv_t>(numer, denom); }
[[gnu::weak]] imaxdiv_t imaxdiv(intmax_t numer, intmax_t denom) { return divide<imaxdiv_t>(numer, denom); }

}  // extern "C"
