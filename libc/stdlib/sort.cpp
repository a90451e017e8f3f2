// Shell sort over a fixed table of gaps, and binary search.  Neither
// allocates or recurses; the sort exchanges elements in place, a word at a
// time.
#include <stdint.h>
#include <stdlib.h>

namespace libc {

// Ciura's gaps, largest first.  Arrays far longer than the first gap still
// sort, only more slowly.
constexpr size_t shell_gaps[8] = {701, 301, 132, 57, 23, 10, 4, 1};

}  // namespace libc

using libc::shell_gaps;

namespace {

// Unaligned views of an element's bytes that may alias anything.
typedef unsigned short u16_any __attribute__((may_alias, aligned(1)));
typedef unsigned int u32_any __attribute__((may_alias, aligned(1)));
typedef unsigned long u64_any __attribute__((may_alias, aligned(1)));

void exchange_4(unsigned char *a, unsigned char *b)
{
    auto *x = reinterpret_cast<u32_any *>(a);
    auto *y = reinterpret_cast<u32_any *>(b);
    unsigned int t = *x;
    *x = *y;
    *y = t;
}

void exchange_8(unsigned char *a, unsigned char *b)
{
    auto *x = reinterpret_cast<u64_any *>(a);
    auto *y = reinterpret_cast<u64_any *>(b);
    unsigned long t = *x;
    *x = *y;
    *y = t;
}

// Whole 8-byte words first, then what is left in 4, 2 and 1 bytes.
void exchange_any(unsigned char *a, unsigned char *b, size_t size)
{
    size_t i = 0;
    for (; i + 8 <= size; i += 8)
        exchange_8(a + i, b + i);
    if (i + 4 <= size) {
        exchange_4(a + i, b + i);
        i += 4;
    }
    if (i + 2 <= size) {
        auto *x = reinterpret_cast<u16_any *>(a + i);
        auto *y = reinterpret_cast<u16_any *>(b + i);
        unsigned short t = *x;
        *x = *y;
        *y = t;
        i += 2;
    }
    if (i < size) {
        unsigned char t = a[i];
        a[i] = b[i];
        b[i] = t;
    }
}

// One gapped insertion pass per gap below nmemb.  compare(p, q) is always
// called with the earlier element first; only its sign counts.  Indexes
// stay in [0, nmemb) whatever it returns.
template <class Compare, class Exchange>
void shell_sort(void *base, size_t nmemb, size_t size, Compare compare, Exchange exchange)
{
    auto *elements = static_cast<unsigned char *>(base);
    for (size_t g : shell_gaps) {
        if (g >= nmemb)
            continue;
        for (size_t i = g; i < nmemb; ++i) {
            for (size_t j = i; j >= g; j -= g) {
                unsigned char *earlier = elements + (j - g) * size;
                unsigned char *later = elements + j * size;
                if (compare(earlier, later) <= 0)
                    break;
                exchange(earlier, later);
            }
        }
    }
}

// The usual element sizes get an exchange of their own, inlined into the
// loop.
template <class Compare>
void sort_elements(void *base, size_t nmemb, size_t size, Compare compare)
{
    if (size == 4)
        shell_sort(base, nmemb, size, compare, exchange_4);
    else if (size == 8)
        shell_sort(base, nmemb, size, compare, exchange_8);
    else
        shell_sort(base, nmemb, size, compare,
                   [size](unsigned char *a, unsigned char *b) { exchange_any(a, b, size); });
}

bool sortable(const void *base, size_t nmemb, size_t size, bool have_compare)
{
    return base != nullptr && nmemb > 1 && size != 0 && have_compare;
}

}  // namespace

extern "C" {

[[gnu::weak]] void qsort(void *base, size_t nmemb, size_t size, int (*compar)(const void *, const void *))
{
    if (!sortable(base, nmemb, size, compar != nullptr))
        return;
    sort_elements(base, nmemb, size, [compar](const void *a, const void *b) { return compar(a, b); });
}

[[gnu::weak]] void qsort_r(void *base, size_t nmemb, size_t size,
             int (*compar)(const void *, const void *, void *), void *arg)
{
    if (!sortable(base, nmemb, size, compar != nullptr))
        return;
    sort_elements(base, nmemb, size,
                  [compar, arg](const void *a, const void *b) { return compar(a, b, arg); });
}

[[gnu::weak]] void *bsearch(const void *key, const void *base, size_t nmemb, size_t size,
              int (*compar)(const void *, const void *))
{
    if (nmemb == 0 || size == 0 || base == nullptr || compar == nullptr)
        return nullptr;
    auto *elements = static_cast<const unsigned char *>(base);
    size_t lo = 0;
    size_t hi = nmemb;
    while (lo < hi) {
        size_t mid = lo + (hi - lo) / 2;
        const unsigned char *probe = elements + mid * size;
        int r = compar(key, probe);
        if (r == 0)
            return const_cast<unsigned char *>(probe);
        if (r < 0)
            hi = mid;
        else
            lo = mid + 1;
    }
    return nullptr;
}

}  // extern "C"
