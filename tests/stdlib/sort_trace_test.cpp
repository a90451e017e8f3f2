// qsort and qsort_r make exactly the comparison calls of the gapped
// insertion sort below, a model written here with byte-by-byte exchanges:
// the same pairs of positions, holding the same bytes, in the same order,
// on many pseudo-random arrays of every element width that matters, and
// leave the same bytes behind.
#include <stddef.h>
#include <stdlib.h>

#include "tests/harness/harness.h"

namespace {

constexpr size_t MAX_WIDTH = 100;
constexpr size_t MAX_ELEMENTS = 1100;
constexpr long MAX_CALLS = 60000;

struct call {
    long first, second;   // element indexes
    unsigned long bytes;  // a hash of both elements' bytes at the call
};

constinit call expected[MAX_CALLS] = {};
constinit long expected_count = 0;
constinit long seen_count = 0;
constinit long first_mismatch = -1;
constinit const unsigned char *array_base = nullptr;
constinit size_t element_width = 1;
constinit void *expected_arg = nullptr;
constinit bool arg_always_same = true;

// Room for the largest array at any offset below 16.
unsigned char model_array[MAX_ELEMENTS * MAX_WIDTH + 16] alignas(16);
unsigned char sorted_array[MAX_ELEMENTS * MAX_WIDTH + 16] alignas(16);

unsigned long hash_bytes(unsigned long h, const unsigned char *p, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        h = (h ^ p[i]) * 1099511628211ul;
    return h;
}

call describe(const void *a, const void *b)
{
    auto *x = static_cast<const unsigned char *>(a);
    auto *y = static_cast<const unsigned char *>(b);
    unsigned long h = hash_bytes(1469598103934665603ul, x, element_width);
    return {(x - array_base) / long(element_width), (y - array_base) / long(element_width),
            hash_bytes(h, y, element_width)};
}

// The key is the first two bytes (one for width 1), so there are many
// equal keys whose other bytes differ.
int compare_keys(const void *a, const void *b)
{
    auto *x = static_cast<const unsigned char *>(a);
    auto *y = static_cast<const unsigned char *>(b);
    size_t key = element_width < 2 ? element_width : 2;
    for (size_t i = 0; i < key; ++i)
        if (x[i] != y[i])
            return x[i] < y[i] ? -7 : 3;
    return 0;
}

int model_compare(const void *a, const void *b)
{
    if (expected_count < MAX_CALLS)
        expected[expected_count] = describe(a, b);
    ++expected_count;
    return compare_keys(a, b);
}

int checked_compare(const void *a, const void *b)
{
    if (seen_count < expected_count && seen_count < MAX_CALLS) {
        call c = describe(a, b);
        const call &e = expected[seen_count];
        if (first_mismatch < 0 && (c.first != e.first || c.second != e.second || c.bytes != e.bytes))
            first_mismatch = seen_count;
    } else if (first_mismatch < 0) {
        first_mismatch = seen_count;
    }
    ++seen_count;
    return compare_keys(a, b);
}

int checked_compare_r(const void *a, const void *b, void *arg)
{
    if (arg != expected_arg)
        arg_always_same = false;
    return checked_compare(a, b);
}

// The sort as the library has always done it: a gapped insertion pass per
// table gap below nmemb, exchanging byte by byte.
void model_sort(unsigned char *base, size_t nmemb, size_t size, int (*compar)(const void *, const void *))
{
    const size_t gaps[] = {701, 301, 132, 57, 23, 10, 4, 1};
    if (base == nullptr || nmemb <= 1 || size == 0)
        return;
    for (size_t g : gaps) {
        if (g >= nmemb)
            continue;
        for (size_t i = g; i < nmemb; ++i) {
            for (size_t j = i; j >= g; j -= g) {
                unsigned char *p = base + (j - g) * size, *q = base + j * size;
                if (compar(p, q) <= 0)
                    break;
                for (size_t k = 0; k < size; ++k) {
                    unsigned char t = p[k];
                    p[k] = q[k];
                    q[k] = t;
                }
            }
        }
    }
}

unsigned xorshift_state = 2463534242u;

unsigned next_random()
{
    xorshift_state ^= xorshift_state << 13;
    xorshift_state ^= xorshift_state >> 17;
    xorshift_state ^= xorshift_state << 5;
    return xorshift_state;
}

// Fills both arrays alike; keys from a small range give many duplicates,
// the other bytes are random.
void fill_arrays(unsigned char *model, unsigned char *sorted, size_t nmemb, size_t width, unsigned key_range)
{
    for (size_t i = 0; i < nmemb * width; ++i) {
        unsigned char b = static_cast<unsigned char>(next_random() >> 7);
        if (i % width < 2)
            b = static_cast<unsigned char>(next_random() % key_range);
        model[i] = b;
        sorted[i] = b;
    }
}

bool same(const unsigned char *a, const unsigned char *b, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// Runs the model, then the library's sort on an identical copy, and
// checks the call sequence and the result; both arrays start `offset`
// bytes into their storage.
void check_one(size_t nmemb, size_t width, unsigned key_range, bool reentrant, size_t offset = 0)
{
    unsigned char *model = model_array + offset, *sorted = sorted_array + offset;
    fill_arrays(model, sorted, nmemb, width, key_range);
    element_width = width;
    array_base = model;
    expected_count = 0;
    model_sort(model, nmemb, width, model_compare);
    CHECK_LE(expected_count, MAX_CALLS);

    array_base = sorted;
    seen_count = 0;
    first_mismatch = -1;
    arg_always_same = true;
    if (reentrant) {
        expected_arg = &element_width;
        qsort_r(sorted, nmemb, width, checked_compare_r, expected_arg);
    } else {
        qsort(sorted, nmemb, width, checked_compare);
    }
    CHECK_EQ(first_mismatch, -1L);
    CHECK_EQ(seen_count, expected_count);
    CHECK(arg_always_same);
    CHECK(same(model, sorted, nmemb * width));
}

const size_t widths[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 15, 16, 17, 24, 31, 33, 63, 64, 65, 100};

}  // namespace

TEST(short_arrays_of_every_width_make_the_same_calls_in_the_same_order)
{
    for (size_t width : widths) {
        for (size_t nmemb = 0; nmemb <= 40; ++nmemb) {
            for (int round = 0; round < 4; ++round) {
                th::set_case(long(width * 100000 + nmemb * 10 + round));
                check_one(nmemb, width, round % 2 == 0 ? 4 : 256, round >= 2);
                if (th::current_failed())
                    return;
            }
        }
    }
}

TEST(long_arrays_make_the_same_calls_in_the_same_order)
{
    const size_t lengths[] = {57, 58, 132, 301, 302, 701, 702, 1000, 1100};
    for (size_t width : widths) {
        for (size_t nmemb : lengths) {
            th::set_case(long(width * 100000 + nmemb));
            check_one(nmemb, width, width % 2 == 0 ? 16 : 256, nmemb % 2 == 1);
            if (th::current_failed())
                return;
        }
    }
}

// Elements at every misalignment of the array's start, and elements far
// wider than a word.
TEST(unaligned_and_wide_elements_make_the_same_calls_in_the_same_order)
{
    const size_t odd_widths[] = {2, 3, 4, 5, 7, 8, 12, 16, 17, 24};
    for (size_t width : odd_widths) {
        for (size_t offset = 1; offset < 16; ++offset) {
            th::set_case(long(width * 100 + offset));
            check_one(60 + offset, width, 16, offset % 2 == 1, offset);
            if (th::current_failed())
                return;
        }
    }
    const size_t wide[] = {257, 1000};
    const size_t counts[] = {2, 11, 58, 100};
    for (size_t width : wide) {
        for (size_t nmemb : counts) {
            th::set_case(long(width * 1000 + nmemb));
            check_one(nmemb, width, 16, nmemb % 2 == 1, nmemb % 8);
            if (th::current_failed())
                return;
        }
    }
}
