// What the unordered containers call: std::hash of byte sequences, and
// the bucket counts of their default policy (a prime no smaller than asked,
// kept so that the elements per bucket stay within the maximum load
// factor).
#include <stdint.h>
#include <string.h>

#include "libc/cxx/support.h"

namespace std {

// The policy's layout, as the headers give it.
template <typename First, typename Second>
struct pair {
    First first;
    Second second;
};

namespace __detail {

struct _Prime_rehash_policy {
    size_t _M_next_bkt(size_t n) const;
    pair<bool, size_t> _M_need_rehash(size_t n_bkt, size_t n_elt, size_t n_ins) const;

    static const size_t _S_growth_factor = 2;

    float _M_max_load_factor;
    mutable size_t _M_next_resize;
};

}  // namespace __detail
}  // namespace std

namespace libc {

// Spreads every bit of h over the whole word.
static uint64_t mix(uint64_t h)
{
    h ^= h >> 32;
    h *= 0xd6e8feb86659fd93u;
    h ^= h >> 32;
    h *= 0xd6e8feb86659fd93u;
    h ^= h >> 32;
    return h;
}

static uint64_t load_word(const unsigned char *p)
{
    uint64_t w;
    memcpy(&w, p, sizeof w);
    return w;
}

static uint64_t multiply_mod(uint64_t a, uint64_t b, uint64_t m)
{
    return static_cast<uint64_t>(static_cast<unsigned __int128>(a) * b % m);
}

static uint64_t power_mod(uint64_t base, uint64_t exponent, uint64_t m)
{
    uint64_t result = 1;
    base %= m;
    for (; exponent != 0; exponent >>= 1) {
        if (exponent & 1)
            result = multiply_mod(result, base, m);
        base = multiply_mod(base, base, m);
    }
    return result;
}

// Miller and Rabin's test with the first twelve primes as witnesses, which
// decides every 64-bit n.
static bool is_prime(uint64_t n)
{
    static constexpr uint64_t witnesses[] = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37};
    if (n < 2)
        return false;
    for (uint64_t p : witnesses) {
        if (n % p == 0)
            return n == p;
    }
    uint64_t odd = n - 1;
    int twos = 0;
    while ((odd & 1) == 0) {
        odd >>= 1;
        ++twos;
    }
    for (uint64_t a : witnesses) {
        uint64_t x = power_mod(a, odd, n);
        if (x == 1 || x == n - 1)
            continue;
        bool composite = true;
        for (int i = 1; i < twos && composite; ++i) {
            x = multiply_mod(x, x, n);
            composite = x != n - 1;
        }
        if (composite)
            return false;
    }
    return true;
}

// The largest prime below 2^64.
constexpr uint64_t LARGEST_PRIME = 18446744073709551557u;

static uint64_t prime_at_least(uint64_t n)
{
    if (n <= 2)
        return 2;
    if (n >= LARGEST_PRIME)
        return LARGEST_PRIME;
    uint64_t candidate = n | 1;
    while (!is_prime(candidate))
        candidate += 2;
    return candidate;
}

// How many elements buckets hold before the load factor is passed.
static size_t elements_for(size_t buckets, float max_load_factor)
{
    long double elements = static_cast<long double>(buckets) * max_load_factor;
    if (elements >= static_cast<long double>(SIZE_MAX))
        return SIZE_MAX;
    return static_cast<size_t>(elements);
}

}  // namespace libc

namespace std {

[[gnu::weak]] size_t _Hash_bytes(const void *p, size_t n, size_t seed)
{
    auto bytes = static_cast<const unsigned char *>(p);
    uint64_t h = libc::mix(seed ^ (n * 0x9e3779b97f4a7c15u));
    for (; n >= 8; bytes += 8, n -= 8)
        h = libc::mix(h ^ libc::load_word(bytes));
    uint64_t tail = 0;
    memcpy(&tail, bytes, n);
    return libc::mix(h ^ tail ^ (static_cast<uint64_t>(n) << 56));
}

// Fowler, Noll and Vo's FNV-1a over the bytes, starting from seed.
[[gnu::weak]] size_t _Fnv_hash_bytes(const void *p, size_t n, size_t seed)
{
    auto bytes = static_cast<const unsigned char *>(p);
    uint64_t h = seed;
    for (size_t i = 0; i < n; ++i) {
        h ^= bytes[i];
        h *= 0x100000001b3u;
    }
    return h;
}

namespace __detail {

[[gnu::weak]] size_t _Prime_rehash_policy::_M_next_bkt(size_t n) const
{
    size_t buckets = libc::prime_at_least(n);
    _M_next_resize = libc::elements_for(buckets, _M_max_load_factor);
    return buckets;
}

// Grows by at least _S_growth_factor, so that n insertions one at a time
// rehash O(log n) times.
[[gnu::weak]] pair<bool, size_t> _Prime_rehash_policy::_M_need_rehash(size_t n_bkt, size_t n_elt,
                                                                      size_t n_ins) const
{
    size_t wanted = n_elt + n_ins;
    if (wanted <= _M_next_resize)
        return {false, 0};
    long double least = static_cast<long double>(wanted) / _M_max_load_factor;
    if (least < static_cast<long double>(n_bkt)) {
        _M_next_resize = libc::elements_for(n_bkt, _M_max_load_factor);
        return {false, 0};
    }
    size_t grown = n_bkt * _S_growth_factor;
    size_t needed = least >= static_cast<long double>(SIZE_MAX) ? SIZE_MAX
                                                                 : static_cast<size_t>(least) + 1;
    return {true, _M_next_bkt(needed > grown ? needed : grown)};
}

}  // namespace __detail
}  // namespace std
