// qsort, qsort_r and bsearch: the comparison calls each makes, the gaps,
// exchanges of small and large elements, and the arguments that make them
// do nothing.
#include <stddef.h>
#include <stdlib.h>
#include <string.h>

#include "tests/harness/harness.h"

namespace {

// Every comparison call, as element indexes into the array being sorted.
constexpr int MAX_LOG = 4096;
struct comparison {
    long first, second;
};
constinit comparison log[MAX_LOG] = {};
constinit long log_count = 0;
constinit const unsigned char *log_base = nullptr;
constinit size_t log_size = 1;
constinit void *seen_arg = nullptr;
constinit bool arg_always_same = true;

void log_reset(const void *base, size_t size)
{
    log_count = 0;
    log_base = static_cast<const unsigned char *>(base);
    log_size = size;
}

void note(const void *a, const void *b)
{
    if (log_count < MAX_LOG)
        log[log_count] = {(static_cast<const unsigned char *>(a) - log_base) / long(log_size),
                          (static_cast<const unsigned char *>(b) - log_base) / long(log_size)};
    ++log_count;
}

int compare_ints(const void *a, const void *b)
{
    note(a, b);
    int x = *static_cast<const int *>(a), y = *static_cast<const int *>(b);
    return x < y ? -1 : x > y;
}

int compare_ints_r(const void *a, const void *b, void *arg)
{
    if (arg != seen_arg)
        arg_always_same = false;
    return compare_ints(a, b);
}

// Elements whose first int is the key and whose second tags the element.
struct tagged {
    int key, tag;
};

int compare_keys(const void *a, const void *b)
{
    note(a, b);
    return static_cast<const tagged *>(a)->key - static_cast<const tagged *>(b)->key;
}

// Checks the logged comparisons against an expected list of index pairs.
void expect_log(const comparison *expect, long n)
{
    CHECK_EQ(log_count, n);
    for (long i = 0; i < n && i < log_count; ++i) {
        th::set_case(i);
        CHECK_EQ(log[i].first, expect[i].first);
        CHECK_EQ(log[i].second, expect[i].second);
    }
}

bool ascending(const int *v, size_t n)
{
    for (size_t i = 1; i < n; ++i)
        if (v[i - 1] > v[i])
            return false;
    return true;
}

// A fixed pseudo-random fill with many duplicates.
void fill_scrambled(int *v, size_t n, unsigned mod)
{
    unsigned x = 12345;
    for (size_t i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        v[i] = static_cast<int>((x >> 16) % mod);
    }
}

// Sums and counts stay equal when the sort only permutes elements.
long long checksum(const int *v, size_t n)
{
    long long s = 0;
    for (size_t i = 0; i < n; ++i)
        s += static_cast<long long>(v[i]) * v[i] + v[i];
    return s;
}

// The largest table gap below n, i.e. the gap of the first comparison.
long first_gap(long n)
{
    const long gaps[] = {701, 301, 132, 57, 23, 10, 4, 1};
    for (long g : gaps)
        if (g < n)
            return g;
    return 0;
}

}  // namespace

TEST(unusable_arguments_make_no_comparison_and_change_nothing)
{
    int v[3] = {3, 2, 1};
    struct {
        const char *label;
        void *base;
        size_t nmemb, size;
        bool with_compare;
    } rows[] = {
        {"nmemb 0", v, 0, sizeof(int), true},     {"nmemb 1", v, 1, sizeof(int), true},
        {"size 0", v, 3, 0, true},                {"null base", nullptr, 3, sizeof(int), true},
        {"null compar", v, 3, sizeof(int), false},
    };
    for (const auto &r : rows) {
        th::set_case(r.label);
        log_reset(v, sizeof(int));
        qsort(r.base, r.nmemb, r.size, r.with_compare ? compare_ints : nullptr);
        qsort_r(r.base, r.nmemb, r.size, r.with_compare ? compare_ints_r : nullptr, nullptr);
        CHECK_EQ(log_count, 0);
        CHECK(v[0] == 3 && v[1] == 2 && v[2] == 1);
    }
}

TEST(two_elements_take_one_comparison_at_gap_one)
{
    int in_order[2] = {1, 2};
    log_reset(in_order, sizeof(int));
    qsort(in_order, 2, sizeof(int), compare_ints);
    const comparison once[] = {{0, 1}};
    expect_log(once, 1);
    CHECK(in_order[0] == 1 && in_order[1] == 2);

    int reversed[2] = {2, 1};
    log_reset(reversed, sizeof(int));
    qsort(reversed, 2, sizeof(int), compare_ints);
    expect_log(once, 1);
    CHECK(reversed[0] == 1 && reversed[1] == 2);
}

TEST(insertion_passes_compare_the_earlier_element_first)
{
    // Three elements, gap 1 only.
    int three[3] = {3, 2, 1};
    log_reset(three, sizeof(int));
    qsort(three, 3, sizeof(int), compare_ints);
    const comparison expect3[] = {{0, 1}, {1, 2}, {0, 1}};
    expect_log(expect3, 3);
    CHECK(ascending(three, 3));

    // Five elements: gap 4, then gap 1.
    int five[5] = {5, 4, 3, 2, 1};
    log_reset(five, sizeof(int));
    qsort(five, 5, sizeof(int), compare_ints);
    const comparison expect5[] = {{0, 4}, {0, 1}, {1, 2}, {0, 1}, {2, 3}, {1, 2}, {0, 1}, {3, 4}};
    expect_log(expect5, 8);
    CHECK(ascending(five, 5));
}

TEST(the_first_gap_is_the_largest_table_entry_below_nmemb)
{
    static int v[1500];
    long sizes[] = {3, 4, 5, 10, 11, 23, 24, 57, 58, 132, 133, 301, 302, 701, 702, 1500};
    for (long n : sizes) {
        th::set_case(n);
        for (long i = 0; i < n; ++i)
            v[i] = static_cast<int>(i);  // sorted: every pass ends at once
        log_reset(v, sizeof(int));
        qsort(v, n, sizeof(int), compare_ints);
        CHECK_EQ(log[0].first, 0);
        CHECK_EQ(log[0].second, first_gap(n));
        // On sorted input each pass makes one comparison per index from g on.
        long expect = 0;
        const long gaps[] = {701, 301, 132, 57, 23, 10, 4, 1};
        for (long g : gaps)
            if (g < n)
                expect += n - g;
        CHECK_EQ(log_count, expect);
    }
    // 10 elements: gaps 4 and 1 only.
    for (int i = 0; i < 10; ++i)
        v[i] = 10 - i;
    log_reset(v, sizeof(int));
    qsort(v, 10, sizeof(int), compare_ints);
    for (long i = 0; i < log_count && i < MAX_LOG; ++i) {
        long gap = log[i].second - log[i].first;
        CHECK(gap == 4 || gap == 1);
    }
    CHECK(ascending(v, 10));
}

TEST(sorts_duplicates_and_long_arrays)
{
    static int v[3000];
    size_t sizes[] = {2, 7, 64, 700, 701, 702, 3000};
    unsigned mods[] = {3, 1000};
    for (size_t n : sizes) {
        for (unsigned mod : mods) {
            th::set_case(long(n) * 10000 + mod);
            fill_scrambled(v, n, mod);
            long long before = checksum(v, n);
            log_reset(v, sizeof(int));
            qsort(v, n, sizeof(int), compare_ints);
            CHECK(ascending(v, n));
            CHECK_EQ(checksum(v, n), before);
            for (long i = 0; i < log_count && i < MAX_LOG; ++i)
                CHECK(log[i].first < log[i].second && log[i].second < long(n));
        }
    }
}

TEST(equal_keys_can_change_their_order)
{
    // Gap 4 moves (1,e) in front of (1,b).
    tagged v[5] = {{2, 'a'}, {1, 'b'}, {2, 'c'}, {1, 'd'}, {1, 'e'}};
    log_reset(v, sizeof(tagged));
    qsort(v, 5, sizeof(tagged), compare_keys);
    const tagged expect[5] = {{1, 'e'}, {1, 'b'}, {1, 'd'}, {2, 'c'}, {2, 'a'}};
    for (int i = 0; i < 5; ++i) {
        th::set_case(i);
        CHECK_EQ(v[i].key, expect[i].key);
        CHECK_EQ(v[i].tag, expect[i].tag);
    }
}

namespace {

// Elements of a given size: the key in the first int, the rest a fill
// derived from the key so a torn exchange shows.
template <size_t N> struct wide {
    int key;
    unsigned char fill[N - sizeof(int)];
};

template <size_t N> void make(wide<N> &e, int key)
{
    e.key = key;
    for (size_t i = 0; i < sizeof e.fill; ++i)
        e.fill[i] = static_cast<unsigned char>(key * 31 + i);
}

template <size_t N> bool intact(const wide<N> &e)
{
    for (size_t i = 0; i < sizeof e.fill; ++i)
        if (e.fill[i] != static_cast<unsigned char>(e.key * 31 + i))
            return false;
    return true;
}

int compare_wide(const void *a, const void *b)
{
    return *static_cast<const int *>(a) - *static_cast<const int *>(b);
}

template <size_t N> void check_wide_sort()
{
    static_assert(sizeof(wide<N>) == N);
    static wide<N> v[40];
    int keys[40];
    fill_scrambled(keys, 40, 25);
    for (int i = 0; i < 40; ++i)
        make(v[i], keys[i]);
    qsort(v, 40, N, compare_wide);
    qsort(keys, 40, sizeof(int), compare_ints);
    for (int i = 0; i < 40; ++i) {
        th::set_case(long(N) * 100 + i);
        CHECK_EQ(v[i].key, keys[i]);
        CHECK(intact(v[i]));
    }
}

}  // namespace

TEST(elements_above_the_buffer_size_sort_like_small_ones)
{
    check_wide_sort<8>();
    check_wide_sort<64>();
    check_wide_sort<68>();
    check_wide_sort<200>();
    // 65 bytes: an odd size that no int layout gives.
    static unsigned char odd[12][65];
    int keys[12];
    fill_scrambled(keys, 12, 200);
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 65; ++j)
            odd[i][j] = static_cast<unsigned char>(keys[i] + (j == 0 ? 0 : j * 3));
    qsort(odd, 12, 65, [](const void *a, const void *b) {
        return *static_cast<const unsigned char *>(a) - *static_cast<const unsigned char *>(b);
    });
    for (int i = 0; i < 12; ++i) {
        th::set_case(i);
        if (i > 0)
            CHECK(odd[i - 1][0] <= odd[i][0]);
        for (int j = 1; j < 65; ++j)
            CHECK_EQ(odd[i][j], static_cast<unsigned char>(odd[i][0] + j * 3));
    }
}

TEST(qsort_r_passes_its_argument_to_every_call)
{
    static int v[800];
    int token = 0;
    fill_scrambled(v, 800, 500);
    seen_arg = &token;
    arg_always_same = true;
    log_reset(v, sizeof(int));
    qsort_r(v, 800, sizeof(int), compare_ints_r, &token);
    CHECK(arg_always_same);
    CHECK_GT(log_count, 800);
    CHECK(ascending(v, 800));

    // The same calls as qsort makes on the same input.
    static int w[800];
    fill_scrambled(w, 800, 500);
    long r_count = log_count;
    log_reset(w, sizeof(int));
    qsort(w, 800, sizeof(int), compare_ints);
    CHECK_EQ(log_count, r_count);
}

TEST(the_sort_stays_inside_the_array_whatever_compar_says)
{
    static int v[300];
    for (int i = 0; i < 300; ++i)
        v[i] = i;
    log_reset(v, sizeof(int));
    static unsigned x = 99;
    qsort(v, 300, sizeof(int), [](const void *a, const void *b) {
        note(a, b);
        x = x * 1103515245u + 12345u;
        return static_cast<int>((x >> 16) % 3) - 1;
    });
    for (long i = 0; i < log_count && i < MAX_LOG; ++i) {
        th::set_case(i);
        CHECK(log[i].first >= 0 && log[i].first < log[i].second && log[i].second < 300);
    }
    // Still a permutation of 0..299.
    static bool present[300];
    for (int i = 0; i < 300; ++i)
        present[i] = false;
    for (int i = 0; i < 300; ++i)
        if (v[i] >= 0 && v[i] < 300)
            present[v[i]] = true;
    for (int i = 0; i < 300; ++i)
        CHECK(present[i]);
}

namespace {

constinit long probes[16] = {};
constinit int probe_count = 0;
constinit const int *search_base = nullptr;
constinit const void *search_key = nullptr;
constinit bool key_first = true;

int compare_probe(const void *key, const void *element)
{
    if (key != search_key)
        key_first = false;
    if (probe_count < 16)
        probes[probe_count] = static_cast<const int *>(element) - search_base;
    ++probe_count;
    int k = *static_cast<const int *>(key), e = *static_cast<const int *>(element);
    return k < e ? -1 : k > e;
}

}  // namespace

TEST(bsearch_probes_the_middle_of_a_half_open_range)
{
    static const int v[4] = {1, 3, 5, 7};
    struct {
        int key;
        long found;  // index, or -1
        int nprobes;
        long probe[4];
    } rows[] = {
        {5, 2, 1, {2}},         {1, 0, 3, {2, 1, 0}},  {4, -1, 2, {2, 1}},
        {3, 1, 2, {2, 1}},      {7, 3, 2, {2, 3}},     {8, -1, 2, {2, 3}},
        {0, -1, 3, {2, 1, 0}},  {6, -1, 2, {2, 3}},
    };
    for (const auto &r : rows) {
        th::set_case(r.key);
        probe_count = 0;
        search_base = v;
        search_key = &r.key;
        key_first = true;
        void *hit = bsearch(&r.key, v, 4, sizeof(int), compare_probe);
        if (r.found < 0)
            CHECK(hit == nullptr);
        else
            CHECK(hit == v + r.found);
        CHECK_EQ(probe_count, r.nprobes);
        for (int i = 0; i < r.nprobes && i < probe_count; ++i)
            CHECK_EQ(probes[i], r.probe[i]);
        CHECK(key_first);
    }
}

TEST(bsearch_returns_the_first_equal_element_it_reaches)
{
    static const int v[7] = {2, 2, 2, 2, 2, 2, 9};
    int key = 2;
    probe_count = 0;
    search_base = v;
    search_key = &key;
    CHECK(bsearch(&key, v, 7, sizeof(int), compare_probe) == v + 3);
    CHECK_EQ(probe_count, 1);

    int one[1] = {4};
    search_base = one;
    probe_count = 0;
    CHECK(bsearch(&key, one, 1, sizeof(int), compare_probe) == nullptr);
    key = 4;
    CHECK(bsearch(&key, one, 1, sizeof(int), compare_probe) == one);
    CHECK_EQ(probe_count, 2);
}

TEST(bsearch_with_unusable_arguments_makes_no_call)
{
    static const int v[4] = {1, 3, 5, 7};
    int key = 3;
    probe_count = 0;
    search_base = v;
    CHECK(bsearch(&key, v, 0, sizeof(int), compare_probe) == nullptr);
    CHECK(bsearch(&key, v, 4, 0, compare_probe) == nullptr);
    CHECK(bsearch(&key, nullptr, 4, sizeof(int), compare_probe) == nullptr);
    CHECK(bsearch(&key, v, 4, sizeof(int), nullptr) == nullptr);
    CHECK_EQ(probe_count, 0);
    // key itself is not tested: a null key reaches compar.
    search_key = nullptr;
    bsearch(nullptr, v, 4, sizeof(int), [](const void *k, const void *) {
        ++probe_count;
        return k == nullptr ? -1 : 0;
    });
    CHECK_EQ(probe_count, 3);
}

TEST(bsearch_finds_every_element_of_a_long_sorted_array)
{
    static int v[1001];
    for (int i = 0; i < 1001; ++i)
        v[i] = 2 * i;
    search_base = v;
    for (int k = -1; k <= 2002; ++k) {
        th::set_case(k);
        search_key = &k;
        probe_count = 0;
        void *hit = bsearch(&k, v, 1001, sizeof(int), compare_probe);
        if (k >= 0 && k <= 2000 && k % 2 == 0)
            CHECK(hit == v + k / 2);
        else
            CHECK(hit == nullptr);
        CHECK_LE(probe_count, 10);
    }
}
