// random, srandom, initstate and setstate as POSIX describes them: the
// additive feedback generator of BSD's random(3) over a table of 7, 15, 31
// or 63 words (x[i] = x[i - deg] + x[i - deg + sep], the top 31 bits of
// each sum the result), or its linear congruential form for a state of
// fewer than 32 bytes.  The state is the caller's buffer after initstate
// or setstate; before that a table of 31 words, as srandom(1) leaves it.
//
// The buffer's first word records the generator's type and where the rear
// index stands (5 × rear + type), so setstate can carry on from where a
// buffer was left.
#include <errno.h>
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>

namespace libc {

namespace {

constexpr int TYPE_COUNT = 5;

struct generator_shape {
    size_t least_bytes;  // the smallest buffer of this type
    int degree;          // words in the table (0: the congruential form)
    int separation;
};

constexpr generator_shape shapes[TYPE_COUNT] = {
    {8, 0, 0}, {32, 7, 3}, {64, 15, 1}, {128, 31, 3}, {256, 63, 1},
};

// The largest type whose buffer fits in n bytes; -1 below 8 bytes.
int type_for_size(size_t n)
{
    for (int type = TYPE_COUNT - 1; type >= 0; --type)
        if (n >= shapes[type].least_bytes)
            return type;
    return -1;
}

struct generator {
    int32_t *header;  // the buffer's first word
    int type;
    int front;        // indexes into the table that follows the header
    int rear;
};

constexpr int32_t *table_of(const generator &g) { return g.header + 1; }

// Park and Miller's minimal standard step, 16807 × x mod (2^31 - 1), by
// Schrage's method so nothing overflows 32 bits.
constexpr int32_t minimal_standard(int32_t x)
{
    int32_t high = x / 127773;
    int32_t low = x % 127773;
    int32_t next = 16807 * low - 2836 * high;
    return next < 0 ? next + 2147483647 : next;
}

constexpr int32_t next_value(generator &g)
{
    int32_t *table = table_of(g);
    const generator_shape &shape = shapes[g.type];
    if (shape.degree == 0) {
        uint32_t x = (static_cast<uint32_t>(table[0]) * 1103515245u + 12345u) & 0x7FFFFFFF;
        table[0] = static_cast<int32_t>(x);
        return table[0];
    }
    uint32_t sum = static_cast<uint32_t>(table[g.front]) + static_cast<uint32_t>(table[g.rear]);
    table[g.front] = static_cast<int32_t>(sum);
    g.front = g.front + 1 == shape.degree ? 0 : g.front + 1;
    g.rear = g.rear + 1 == shape.degree ? 0 : g.rear + 1;
    return static_cast<int32_t>(sum >> 1);
}

constexpr void seed_generator(generator &g, unsigned seed)
{
    int32_t *table = table_of(g);
    const generator_shape &shape = shapes[g.type];
    table[0] = static_cast<int32_t>(seed == 0 ? 1 : seed);
    if (shape.degree == 0)
        return;
    for (int i = 1; i < shape.degree; ++i)
        table[i] = minimal_standard(table[i - 1]);
    g.front = shape.separation;
    g.rear = 0;
    for (int i = 0; i < 10 * shape.degree; ++i)
        next_value(g);
}

constexpr int32_t header_word(const generator &g) { return TYPE_COUNT * g.rear + g.type; }

// The table of 31 words behind its header, as srandom(1) leaves it: worked
// out by the compiler, so nothing runs before main.
struct first_buffer {
    int32_t words[32];
};

constexpr first_buffer seeded_with_one()
{
    first_buffer b = {};
    generator g = {b.words, 3, 0, 0};
    seed_generator(g, 1);
    b.words[0] = header_word(g);
    return b;
}

constinit first_buffer first_state = seeded_with_one();
constinit generator current = {first_state.words, 3, shapes[3].separation, 0};

// Records where the current generator stands in its own buffer.
void save_position() { *current.header = header_word(current); }

}  // namespace

}  // namespace libc

using namespace libc;

extern "C" {

[[gnu::weak]] long random(void) { return next_value(current); }

[[gnu::weak]] void srandom(unsigned seed)
{
    seed_generator(current, seed);
    save_position();
}

[[gnu::weak]] char *initstate(unsigned seed, char *state, size_t n)
{
    int type = type_for_size(n);
    if (state == nullptr || type < 0) {
        errno = EINVAL;
        return nullptr;
    }
    save_position();
    char *previous = reinterpret_cast<char *>(current.header);
    current = {reinterpret_cast<int32_t *>(state), type, 0, 0};
    srandom(seed);
    return previous;
}

[[gnu::weak]] char *setstate(char *state)
{
    if (state == nullptr) {
        errno = EINVAL;
        return nullptr;
    }
    // First the current buffer learns where the generator stands, so that
    // a state that is the current one carries on from there.
    save_position();
    int32_t *header = reinterpret_cast<int32_t *>(state);
    int32_t word = *header;
    int type = word % TYPE_COUNT;
    int rear = word / TYPE_COUNT;
    const generator_shape &shape = shapes[type < 0 ? 0 : type];
    if (word < 0 || (shape.degree == 0 ? rear != 0 : rear >= shape.degree)) {
        errno = EINVAL;
        return nullptr;
    }
    char *previous = reinterpret_cast<char *>(current.header);
    int front = shape.degree == 0 ? 0 : (rear + shape.separation) % shape.degree;
    current = {header, type, front, rear};
    return previous;
}

}  // extern "C"
