// C++ programs on the library: classes with virtual functions and virtual
// destructors, every form of new and delete, function-local statics and the
// compiler's header-only C++ headers.  The cases share one arena and none
// fills it (nomem_test.cpp does).
#include <stdint.h>

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <new>
#include <optional>
#include <span>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>

#include "libc/mem/heap.h"
#include "tests/harness/harness.h"

using libc::heap_arena;
using libc::heap_used;

namespace {

bool in_arena(const void *p, size_t n)
{
    auto a = reinterpret_cast<uintptr_t>(p);
    auto low = reinterpret_cast<uintptr_t>(heap_arena);
    return a >= low && a + n <= low + libc::heap_size();
}

bool aligned_to(const void *p, size_t align) { return reinterpret_cast<uintptr_t>(p) % align == 0; }

// What the destructors and overriders ran, in order.
char trail[32];
int trail_length = 0;

void note(char c)
{
    if (trail_length < int(sizeof trail) - 1)
        trail[trail_length++] = c;
    trail[trail_length] = '\0';
}

void clear_trail()
{
    trail_length = 0;
    trail[0] = '\0';
}

struct Shape {
    virtual ~Shape() { note('s'); }
    virtual int sides() const = 0;
    virtual int corners() const { return sides(); }
};

struct Square : Shape {
    ~Square() override { note('q'); }
    int sides() const override { return 4; }
};

struct Circle final : Shape {
    long radius = 7;
    ~Circle() override { note('c'); }
    int sides() const override { return 0; }
    int corners() const override { return -1; }
};

struct alignas(64) Wide {
    unsigned char bytes[100];
    virtual ~Wide() { note('w'); }
};

[[gnu::noinline]] Shape *make_shape(int kind)
{
    if (kind == 0)
        return new Square;
    return new Circle;
}

}  // namespace

TEST(virtual_calls_reach_the_overrider_and_delete_runs_every_destructor)
{
    Shape *square = make_shape(0);
    Shape *circle = make_shape(1);
    CHECK(in_arena(square, sizeof(Square)));
    CHECK(in_arena(circle, sizeof(Circle)));
    CHECK_EQ(square->sides(), 4);
    CHECK_EQ(square->corners(), 4);
    CHECK_EQ(circle->sides(), 0);
    CHECK_EQ(circle->corners(), -1);
    CHECK_EQ(static_cast<Circle *>(circle)->radius, 7);
    clear_trail();
    size_t before = heap_used;
    delete square;
    delete circle;
    CHECK_STR(trail, "qscs");
    // delete gives nothing back to the arena and asks nothing of the kernel.
    CHECK_EQ(heap_used, before);
    CHECK_EQ(th::calls_count(), 0);
}

TEST(new_expressions_take_aligned_blocks_from_the_arena)
{
    clear_trail();
    Wide *one = new Wide;
    CHECK(in_arena(one, sizeof(Wide)));
    CHECK(aligned_to(one, 64));
    delete one;
    Wide *three = new Wide[3];
    CHECK(in_arena(three, 3 * sizeof(Wide)));
    CHECK(aligned_to(three, 64));
    CHECK(aligned_to(&three[2], 64));
    delete[] three;
    CHECK_STR(trail, "wwww");

    long *numbers = new long[5]{1, 2, 3, 4, 5};
    CHECK(in_arena(numbers, 5 * sizeof(long)));
    CHECK_EQ(numbers[4], 5);
    delete[] numbers;
    CHECK_EQ(th::calls_count(), 0);
}

TEST(every_allocation_function_carves_its_block_and_every_delete_accepts_it)
{
    using std::align_val_t;
    struct {
        const char *name;
        void *(*allocate)(size_t);
        void (*release)(void *);
        size_t align;
    } cases[] = {
        {"new", [](size_t n) { return operator new(n); }, [](void *p) { operator delete(p); }, 16},
        {"new[]", [](size_t n) { return operator new[](n); }, [](void *p) { operator delete[](p); }, 16},
        {"new sized delete", [](size_t n) { return operator new(n); },
         [](void *p) { operator delete(p, size_t{24}); }, 16},
        {"new[] sized delete[]", [](size_t n) { return operator new[](n); },
         [](void *p) { operator delete[](p, size_t{24}); }, 16},
        {"new nothrow", [](size_t n) { return operator new(n, std::nothrow); },
         [](void *p) { operator delete(p, std::nothrow); }, 16},
        {"new[] nothrow", [](size_t n) { return operator new[](n, std::nothrow); },
         [](void *p) { operator delete[](p, std::nothrow); }, 16},
        {"new aligned", [](size_t n) { return operator new(n, align_val_t{256}); },
         [](void *p) { operator delete(p, align_val_t{256}); }, 256},
        {"new[] aligned", [](size_t n) { return operator new[](n, align_val_t{128}); },
         [](void *p) { operator delete[](p, align_val_t{128}); }, 128},
        {"new aligned sized delete", [](size_t n) { return operator new(n, align_val_t{64}); },
         [](void *p) { operator delete(p, size_t{24}, align_val_t{64}); }, 64},
        {"new[] aligned sized delete[]", [](size_t n) { return operator new[](n, align_val_t{32}); },
         [](void *p) { operator delete[](p, size_t{24}, align_val_t{32}); }, 32},
        {"new aligned nothrow", [](size_t n) { return operator new(n, align_val_t{4096}, std::nothrow); },
         [](void *p) { operator delete(p, align_val_t{4096}, std::nothrow); }, 4096},
        {"new[] aligned nothrow",
         [](size_t n) { return operator new[](n, align_val_t{512}, std::nothrow); },
         [](void *p) { operator delete[](p, align_val_t{512}, std::nothrow); }, 512},
        {"new aligned below 16", [](size_t n) { return operator new(n, align_val_t{8}); },
         [](void *p) { operator delete(p, align_val_t{8}); }, 16},
    };
    void *previous = nullptr;
    for (const auto &c : cases) {
        th::set_case(c.name);
        size_t before = heap_used;
        void *p = c.allocate(24);
        CHECK(p != nullptr);
        CHECK(p != previous);
        CHECK(in_arena(p, 24));
        CHECK(aligned_to(p, c.align));
        CHECK_GE(heap_used - before, size_t{32});
        CHECK_LE(heap_used - before, 24 + c.align + 15);
        static_cast<unsigned char *>(p)[23] = 0x5a;
        size_t after = heap_used;
        c.release(p);
        CHECK_EQ(heap_used, after);
        previous = p;
    }
    th::set_case("zero bytes");
    void *a = operator new(0);
    void *b = operator new(0);
    CHECK(a != nullptr);
    CHECK(a != b);
    operator delete(nullptr);
    operator delete[](nullptr);
    CHECK_EQ(th::calls_count(), 0);
}

namespace {

int counter_constructions = 0;

struct Counter {
    int value;
    Counter() : value(100) { ++counter_constructions; }
    ~Counter() { value = -1; }
};

int next_count()
{
    static Counter counter;
    return ++counter.value;
}

}  // namespace

TEST(a_function_local_static_is_constructed_once_on_first_use)
{
    CHECK_EQ(counter_constructions, 0);
    CHECK_EQ(next_count(), 101);
    CHECK_EQ(next_count(), 102);
    CHECK_EQ(next_count(), 103);
    CHECK_EQ(counter_constructions, 1);
}

TEST(set_new_handler_swaps_and_get_new_handler_reads_the_handler)
{
    std::new_handler mine = [] {};
    CHECK(std::get_new_handler() == nullptr);
    CHECK(std::set_new_handler(mine) == nullptr);
    CHECK(std::get_new_handler() == mine);
    CHECK(std::set_new_handler(nullptr) == mine);
    CHECK(std::get_new_handler() == nullptr);
}

namespace {

constexpr int sum(std::initializer_list<int> values)
{
    int total = 0;
    for (int v : values)
        total += v;
    return total;
}

struct Moved {
    int value;
    bool moved_from = false;
    explicit Moved(int v) : value(v) {}
    Moved(Moved &&other) noexcept : value(other.value) { other.moved_from = true; }
};

}  // namespace

TEST(the_header_only_cxx_headers_work)
{
    static_assert(std::is_same_v<std::int32_t, int>);
    static_assert(std::is_trivially_copyable_v<std::array<int, 3>>);
    static_assert(!std::is_polymorphic_v<Moved>);
    static_assert(std::is_polymorphic_v<Shape>);
    static_assert(alignof(std::max_align_t) == 16);
    CHECK_EQ(std::numeric_limits<int>::max(), 2147483647);
    CHECK_EQ(std::numeric_limits<unsigned long>::digits, 64);
    CHECK_EQ(sum({1, 2, 3, 4}), 10);

    Moved source(5);
    Moved target = std::move(source);
    CHECK(source.moved_from);
    CHECK_EQ(target.value, 5);
    int x = 1, y = 2;
    std::swap(x, y);
    CHECK_EQ(x * 10 + y, 21);

    std::array<int, 4> a{3, 1, 4, 1};
    std::span<int> view(a);
    CHECK_EQ(view.size(), 4u);
    CHECK_EQ(view[2], 4);
    CHECK_EQ(std::bit_width(255u), 8);
    CHECK_EQ(std::popcount(0xF0F0u), 8);

    std::optional<int> none;
    std::optional<int> some = 9;
    CHECK(!none.has_value());
    CHECK_EQ(some.value_or(0), 9);
    std::variant<int, const char *> v = "text";
    CHECK_EQ(v.index(), 1u);
    v = 3;
    CHECK_EQ(std::get<int>(v), 3);
    auto [first, second] = std::tuple<int, long>{7, 8};
    CHECK_EQ(first + second, 15);

    // Placement new builds in storage the caller owns.
    alignas(Square) unsigned char storage[sizeof(Square)];
    size_t before = heap_used;
    Shape *placed = new (storage) Square;
    CHECK(static_cast<void *>(placed) == storage);
    CHECK_EQ(std::launder(placed)->sides(), 4);
    clear_trail();
    placed->~Shape();
    CHECK_STR(trail, "qs");
    CHECK_EQ(heap_used, before);
}
