// Shell sort over a fixed table of gaps, and binary search.  Neither
// allocates or recurses; the sort exchanges elements through a small
// buffer on its own stack.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

namespace libc {

// Ciura's gaps, largest first.  Arrays far longer than the first gap still
// sort, only more slowly.
constexpr size_t shell_gaps[8] = {701, 301, 132, 57, 23, 10, 4, 1};

}  // namespace libc

using libc::shell_gaps;

namespace {

constexpr size_t EXCHANGE_BUFFER_SIZE = 64;

void exchange(unsigned char *a, unsigned char *b, size_t size)
{
    if (size <= EXCHANGE_BUFFER_SIZE) {
        unsigned char t[EXCHANGE_BUFFER_SIZE];
        memcpy(t, a, size);
        memcpy(a, b, size);
        memcpy(b, t, size);
        return;
    }
    for (size_t i = 0; i < size; ++i) {
        unsigned char t = a[i];
        a[i] = b[i];
        b[i] = t;
    }
}

// One gapped insertion pass per gap below nmemb.  compare(p, q) is always
// called with the earlier element first; only its sign counts.  Indexes
// stay in [0, nmemb) whatever it returns.
template <class Compare>
void shell_sort(void *base, size_t nmemb, size_t size, Compare compare)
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
                exchange(earlier, later, size);
            }
        }
    }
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
    shell_sort(base, nmemb, size, [compar](const void *a, const void *b) { return compar(a, b); });
}

[[gnu::weak]] void qsort_r(void *base, size_t nmemb, size_t size,
             int (*compar)(const void *, const void *, void *), void *arg)
{
    if (!sortable(base, nmemb, size, compar != nullptr))
        return;
    shell_sort(base, nmemb, size,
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
