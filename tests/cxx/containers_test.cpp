// The compiler's C++ containers and algorithms on the library: every
// container family, with the tree of map and set, the rehashing of the
// unordered containers, string growth and shared_ptr's counts checked
// against what they must hold.
#include <algorithm>
#include <array>
#include <bitset>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <forward_list>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <numeric>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

#include "tests/harness/harness.h"

namespace {

// A fixed sequence of pseudo-random numbers (Marsaglia's xorshift).
struct random_numbers {
    unsigned long state = 88172645463325252ul;
    unsigned long next()
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    }
};

using tree_node = std::_Rb_tree_node_base;

// The black height of the subtree at x, or -1 if a red node has a red
// child, two paths differ in black nodes or a child's parent link is wrong.
int black_height(const tree_node *x, const tree_node *parent)
{
    if (x == nullptr)
        return 0;
    if (x->_M_parent != parent)
        return -1;
    bool red = x->_M_color == std::_S_red;
    for (const tree_node *child : {x->_M_left, x->_M_right}) {
        if (red && child != nullptr && child->_M_color == std::_S_red)
            return -1;
    }
    int left = black_height(x->_M_left, x), right = black_height(x->_M_right, x);
    if (left < 0 || left != right)
        return -1;
    return left + (red ? 0 : 1);
}

// The map's tree as the headers lay it out: a red header whose parent is
// the black root and whose left and right are the first and last nodes.
bool is_red_black_tree(const std::map<int, int> &tree)
{
    const tree_node *header = tree.end()._M_node;
    const tree_node *root = header->_M_parent;
    if (header->_M_color != std::_S_red)
        return false;
    if (root == nullptr)
        return header->_M_left == header && header->_M_right == header;
    if (root->_M_color != std::_S_black || black_height(root, header) < 0)
        return false;
    return header->_M_left == tree.begin()._M_node &&
           header->_M_right == std::prev(tree.end())._M_node;
}

// Inserts and erases random keys in a map and in a sorted vector and
// compares the two, in order and backwards, every few thousand steps.
TEST(map_keeps_its_keys_in_order_through_random_inserts_and_erases)
{
    std::map<int, int> tree;
    std::vector<int> model;
    random_numbers random;
    bool same = true;
    for (int step = 0; step < 100000; ++step) {
        int key = static_cast<int>(random.next() % 20000);
        auto place = std::lower_bound(model.begin(), model.end(), key);
        bool present = place != model.end() && *place == key;
        if (random.next() % 3 != 0) {
            bool inserted = tree.emplace(key, step).second;
            same = same && inserted == !present;
            if (!present)
                model.insert(place, key);
        } else {
            same = same && tree.erase(key) == (present ? 1u : 0u);
            if (present)
                model.erase(place);
        }
        if (step % 5000 == 0 || step == 99999) {
            same = same && is_red_black_tree(tree);
            same = same && tree.size() == model.size();
            same = same && std::equal(model.begin(), model.end(), tree.begin(), tree.end(),
                                      [](int k, const auto &entry) { return k == entry.first; });
            same = same && std::equal(model.rbegin(), model.rend(), tree.rbegin(), tree.rend(),
                                      [](int k, const auto &entry) { return k == entry.first; });
        }
    }
    CHECK(same);
    CHECK(!model.empty());
    CHECK_EQ(tree.begin()->first, model.front());
    CHECK_EQ(std::prev(tree.end())->first, model.back());
    CHECK(is_red_black_tree(tree));
    while (!tree.empty())
        tree.erase(std::next(tree.begin(), static_cast<long>(tree.size() / 2)));
    CHECK(is_red_black_tree(tree));
    CHECK(tree.begin() == tree.end());
}

TEST(set_multiset_and_multimap_order_and_count_their_elements)
{
    std::set<std::string> names = {"pear", "apple", "fig", "apple"};
    CHECK_EQ(names.size(), 3u);
    CHECK_STR(names.begin()->c_str(), "apple");
    CHECK_STR(names.rbegin()->c_str(), "pear");
    std::multiset<int> counts = {3, 1, 3, 2, 3};
    CHECK_EQ(counts.count(3), 3u);
    counts.erase(counts.find(3));
    CHECK_EQ(counts.count(3), 2u);
    std::multimap<int, char> pairs = {{2, 'b'}, {1, 'a'}, {2, 'c'}};
    auto [first, last] = pairs.equal_range(2);
    std::string found;
    for (auto it = first; it != last; ++it)
        found += it->second;
    CHECK_STR(found.c_str(), "bc");
}

bool is_prime(size_t n)
{
    if (n < 2)
        return false;
    for (size_t d = 2; d * d <= n; ++d) {
        if (n % d == 0)
            return false;
    }
    return true;
}

TEST(unordered_map_rehashes_as_it_grows_and_finds_every_key)
{
    std::unordered_map<std::string, int> table;
    size_t rehashes = 0, buckets = table.bucket_count();
    for (int i = 0; i < 20000; ++i) {
        table[std::to_string(i)] = i;
        if (table.bucket_count() != buckets) {
            CHECK(table.bucket_count() > buckets);
            buckets = table.bucket_count();
            ++rehashes;
        }
        CHECK(table.load_factor() <= table.max_load_factor());
    }
    CHECK(rehashes >= 10);
    CHECK(rehashes <= 30);
    int wrong = 0;
    for (int i = 0; i < 20000; ++i) {
        auto it = table.find(std::to_string(i));
        wrong += it == table.end() || it->second != i;
    }
    CHECK_EQ(wrong, 0);
    CHECK(table.find("20000") == table.end());
    CHECK(is_prime(table.bucket_count()));
    table.rehash(100000);
    CHECK(table.bucket_count() >= 100000u);
    CHECK(table.bucket_count() < 200000u);
    CHECK(is_prime(table.bucket_count()));
    table.max_load_factor(0.25f);
    CHECK(table.load_factor() <= 0.25f);
    table.reserve(30000);
    CHECK(table.bucket_count() >= 120000u);
    CHECK(is_prime(table.bucket_count()));
    CHECK_EQ(table.at("123"), 123);
    std::unordered_set<int> numbers;
    for (int i = 0; i < 1000; ++i)
        numbers.insert(i * 7 % 1000);
    CHECK_EQ(numbers.size(), 1000u);
    CHECK_EQ(numbers.count(999), 1u);
    CHECK(std::hash<std::string>{}("abc") == std::hash<std::string_view>{}("abc"));
    CHECK(std::hash<std::string>{}("abc") != std::hash<std::string>{}("abd"));
}

TEST(string_grows_and_keeps_its_text)
{
    std::string text;
    size_t capacity = text.capacity(), growths = 0;
    for (int i = 0; i < 5000; ++i) {
        text += static_cast<char>('a' + i % 26);
        if (text.capacity() != capacity) {
            ++growths;
            capacity = text.capacity();
        }
    }
    CHECK_EQ(text.size(), 5000u);
    CHECK(growths >= 5);
    CHECK(growths <= 20);
    CHECK_EQ(text[4999], 'a' + 4999 % 26);
    CHECK_EQ(text.find("xyza"), 23u);
    std::string copy = text.substr(26, 3) + "!" + std::to_string(-42);
    CHECK_STR(copy.c_str(), "abc!-42");
    copy.replace(0, 3, "hello, world");
    CHECK_STR(copy.c_str(), "hello, world!-42");
    CHECK_EQ(std::stoi("  -123x"), -123);
    std::string_view view = copy;
    CHECK(view.substr(7, 5) == "world");
    CHECK(view.starts_with("hello"));
}

TEST(sequences_hold_what_was_put_in)
{
    std::vector<int> v(100);
    std::iota(v.begin(), v.end(), 1);
    CHECK_EQ(std::accumulate(v.begin(), v.end(), 0), 5050);
    std::deque<int> d;
    for (int i = 0; i < 3000; ++i) {
        d.push_back(i);
        d.push_front(-i);
    }
    CHECK_EQ(d.size(), 6000u);
    CHECK_EQ(d.front(), -2999);
    CHECK_EQ(d.back(), 2999);
    CHECK_EQ(d[3000], 0);
    std::list<int> l = {5, 3, 1, 4, 2};
    l.sort();
    l.remove(3);
    CHECK_EQ(l.size(), 4u);
    CHECK_EQ(l.front(), 1);
    CHECK_EQ(l.back(), 5);
    l.reverse();
    CHECK((l == std::list<int>{5, 4, 2, 1}));
    std::list<int> other = {7, 8};
    l.splice(std::next(l.begin()), other, other.begin(), other.end());
    CHECK((l == std::list<int>{5, 7, 8, 4, 2, 1}));
    CHECK(other.empty());
    other.swap(l);
    CHECK(l.empty());
    CHECK_EQ(other.size(), 6u);
    CHECK_EQ(*std::prev(other.end()), 1);
    std::forward_list<int> f = {3, 1, 2};
    f.sort();
    f.reverse();
    CHECK_EQ(f.front(), 3);
    std::array<int, 4> a = {4, 2, 3, 1};
    std::sort(a.begin(), a.end());
    CHECK(a == (std::array<int, 4>{1, 2, 3, 4}));
    std::span<int> part(v.data() + 10, 5);
    CHECK_EQ(part[0], 11);
    CHECK_EQ(part.size(), 5u);
    std::bitset<100> bits;
    bits.set(3).set(64).set(99);
    CHECK_EQ(bits.count(), 3u);
    CHECK(bits.test(64));
}

TEST(algorithms_sort_search_and_permute)
{
    std::vector<double> values;
    random_numbers random;
    for (int i = 0; i < 10000; ++i)
        values.push_back(std::sin(static_cast<double>(random.next() % 100000)));
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    CHECK(std::is_sorted(sorted.begin(), sorted.end()));
    CHECK(std::is_permutation(values.begin(), values.end(), sorted.begin()));
    std::stable_sort(values.begin(), values.end(), std::greater<double>());
    CHECK(std::equal(values.begin(), values.end(), sorted.rbegin()));
    CHECK(std::binary_search(sorted.begin(), sorted.end(), sorted[1234]));
    std::vector<int> p = {1, 2, 3};
    int permutations = 1;
    while (std::next_permutation(p.begin(), p.end()))
        ++permutations;
    CHECK_EQ(permutations, 6);
    auto [low, high] = std::minmax_element(sorted.begin(), sorted.end());
    CHECK(*low == sorted.front());
    CHECK(*high == sorted.back());
    CHECK_EQ(std::gcd(84, 36), 12);
}

struct Counted {
    static int alive;
    int value;
    explicit Counted(int v) : value(v) { ++alive; }
    ~Counted() { --alive; }
};
int Counted::alive = 0;

TEST(shared_ptr_counts_its_owners_and_weak_ptr_sees_the_end)
{
    std::weak_ptr<Counted> watcher;
    {
        auto first = std::make_shared<Counted>(7);
        CHECK_EQ(first.use_count(), 1);
        auto second = first;
        std::shared_ptr<Counted> third(first);
        CHECK_EQ(first.use_count(), 3);
        watcher = first;
        third.reset();
        CHECK_EQ(second.use_count(), 2);
        CHECK_EQ(watcher.lock()->value, 7);
        CHECK_EQ(Counted::alive, 1);
    }
    CHECK(watcher.expired());
    CHECK_EQ(Counted::alive, 0);
    auto owner = std::make_unique<Counted>(3);
    std::shared_ptr<Counted> shared = std::move(owner);
    CHECK(owner == nullptr);
    CHECK_EQ(shared->value, 3);
    shared.reset();
    CHECK_EQ(Counted::alive, 0);
}

TEST(vocabulary_types_hold_their_values)
{
    std::optional<int> none, some = 5;
    CHECK(!none.has_value());
    CHECK_EQ(some.value_or(0), 5);
    std::variant<int, std::string> v = std::string("text");
    CHECK(std::holds_alternative<std::string>(v));
    v = 12;
    CHECK_EQ(std::get<int>(v), 12);
    auto t = std::make_tuple(1, 2.5, std::string("x"));
    CHECK_EQ(std::get<0>(t), 1);
    std::function<int(int)> twice = [](int x) { return 2 * x; };
    CHECK_EQ(twice(21), 42);
}

TEST(charconv_converts_integers_both_ways)
{
    char buffer[32];
    auto written = std::to_chars(buffer, buffer + sizeof buffer, -1234567890123LL);
    *written.ptr = '\0';
    CHECK_STR(buffer, "-1234567890123");
    written = std::to_chars(buffer, buffer + sizeof buffer, 255, 16);
    *written.ptr = '\0';
    CHECK_STR(buffer, "ff");
    long value = 0;
    const char text[] = "987654321z";
    auto read = std::from_chars(text, text + sizeof text - 1, value);
    CHECK_EQ(value, 987654321);
    CHECK_EQ(read.ptr - text, 9);
    unsigned char small = 0;
    CHECK(std::from_chars("300", "300" + 3, small).ec == std::errc::result_out_of_range);
}

}  // namespace
