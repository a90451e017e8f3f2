// rand, rand_r, random and the drand48 family after seeding: each sequence
// against its recurrence written out in random_model.h, the seeding rules
// and the state each call touches.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "tests/harness/harness.h"
#include "tests/stdlib/random_model.h"

// Seeds each generator and steps a copy of its state through the model next to the library,
// comparing call by call. The copy must advance once for each library call, since one call too
// many or too few shifts all later values. rand, random and the drand48 family keep separate
// states. The forms that take a caller's array advance that array instead, but still use the
// multiplier and addend the library currently holds. Each test first sets the state it depends on.
static_assert(RAND_MAX == 2147483647);

namespace {

// Checks the next n values of rand against the model from state s.
uint64_t expect_rand_sequence(uint64_t s, int n)
{
    for (int i = 0; i < n; ++i) {
        // The step comes before the value: rand reports the state it has just reached, not the
        // seed.
        s = model::lcg64_next(s);
        th::set_case(i);
        CHECK_EQ(rand(), model::lcg64_value(s));
    }
    return s;
}

uint64_t words_value(const unsigned short w[3])
{
    // Word 0 is the lowest, so {1, 2, 3} is 0x000300020001. The ull factors keep the products out
    // of int, where 65535 * 65536 would overflow.
    return w[0] + 65536ull * w[1] + 4294967296ull * w[2];
}

// The inverse of words_value; bits of x above 47 are dropped.
void set_words(unsigned short w[3], uint64_t x)
{
    w[0] = static_cast<unsigned short>(x % 65536);
    w[1] = static_cast<unsigned short>(x / 65536 % 65536);
    w[2] = static_cast<unsigned short>(x / 4294967296ull % 65536);
}

// The multiplier and addend that srand48 and seed48 put back after lcong48 has replaced them.
constexpr uint64_t A = 0x5DEECE66D;
constexpr uint64_t C = 11;

}  // namespace

TEST(srand_zero_and_one_restart_the_initial_sequence)
{
    // Seed 0 is stored as 1, so both rows agree: 1 * 1103515245 + 12345 = 1103527590, and shifted
    // right by 16 that is 16838.
    unsigned seeds[] = {0, 1};
    for (unsigned seed : seeds) {
        th::set_case(seed);
        srand(seed);
        CHECK_EQ(rand(), 16838);
        CHECK_EQ(rand(), 1507104382);
        CHECK_EQ(rand(), 373696385);
    }
}

TEST(rand_follows_the_64_bit_recurrence)
{
    // Seeds with bit 31 set must enter the 64-bit state zero-extended, not sign-extended.
    unsigned seeds[] = {12345, 0xFFFFFFFF, 0x80000000};
    for (unsigned seed : seeds) {
        srand(seed);
        expect_rand_sequence(seed, 200);
    }
    for (int i = 0; i < 1000; ++i) {
        int v = rand();
        CHECK(v >= 0 && v <= RAND_MAX);
    }
}

TEST(initstate_refuses_short_or_missing_buffers_and_changes_nothing)
{
    // A known seed makes a wrongly accepted seed 5 visible, because the sequence checked at the
    // end must still be that of 99.
    srand(99);
    char buf[16];
    memset(buf, 0x5A, sizeof buf);
    // The state takes 8 bytes, so 7 is the largest size that must be refused.
    CHECK(initstate(5, buf, 7) == nullptr);
    CHECK(initstate(5, nullptr, 8) == nullptr);
    CHECK_EQ(buf[0], 0x5A);
    CHECK_EQ(buf[7], 0x5A);
    expect_rand_sequence(99, 3);
}

TEST(initstate_and_setstate_share_the_state_through_the_callers_buffer)
{
    // The ninth byte is a guard that shows whether initstate writes more than 8.
    char buf[9];
    memset(buf, 0x5A, sizeof buf);
    char *returned = initstate(0, buf, 8);
    CHECK(returned != nullptr);
    uint64_t stored;
    memcpy(&stored, buf, 8);
    CHECK_EQ(stored, 1ull);
    CHECK_EQ(buf[8], 0x5A);
    // The returned address is rand_state itself.
    uint64_t live;
    memcpy(&live, returned, 8);
    CHECK_EQ(live, 1ull);
    CHECK_EQ(rand(), 16838);
    CHECK_EQ(rand(), 1507104382);
    memcpy(&live, returned, 8);
    // The two rand calls moved the live state two steps, while the caller's buffer stays as it
    // was.
    CHECK_EQ(live, model::lcg64_next(model::lcg64_next(1)));

    // rand never wrote back, so setstate restarts from what initstate put there.
    memcpy(&stored, buf, 8);
    CHECK_EQ(stored, 1ull);
    // setstate returns the address of the live state, not the buffer that was installed before.
    CHECK(setstate(buf) == returned);
    CHECK_EQ(rand(), 16838);

    // Any 8 bytes, at any alignment.
    char odd[12] = {};
    uint64_t s = 0x0123456789ABCDEFull;
    memcpy(odd + 3, &s, 8);
    // Offsets 1 and 3 differ by 2, so at least one of them is misaligned for a 64-bit load.
    CHECK(setstate(odd + 3) == returned);
    expect_rand_sequence(s, 5);
    CHECK(initstate(77, odd + 1, 8) == returned);
    memcpy(&stored, odd + 1, 8);
    CHECK_EQ(stored, 77ull);
    expect_rand_sequence(77, 5);

    CHECK(setstate(nullptr) == nullptr);
    // Five values have been drawn since seed 77, so after the refused setstate the sequence must
    // go on with the sixth.
    expect_rand_sequence(model::lcg64_next(model::lcg64_next(model::lcg64_next(
                             model::lcg64_next(model::lcg64_next(77))))),
                         2);
}

TEST(rand_r_steps_the_callers_word)
{
    // A zero word would stay zero under xorshift, so it is stepped as 1: the shift by 13 gives
    // 8193, the shift by 17 adds nothing, and the shift by 5 gives 270369.
    struct {
        unsigned seed;
        unsigned stored;
    } rows[] = {{0, 270369}, {1, 270369}, {2463534242u, 723471715}};
    for (const auto &r : rows) {
        th::set_case(long(r.seed));
        unsigned word = r.seed;
        CHECK_EQ(rand_r(&word), static_cast<int>(r.stored & 0x7FFFFFFF));
        CHECK_EQ(word, r.stored);
    }
    // The word keeps bit 31; the result never has it.
    unsigned word = 0xDEADBEEF;
    uint32_t x = 0xDEADBEEF;
    bool saw_bit_31 = false;
    for (int i = 0; i < 64; ++i) {
        x = model::xorshift(x);
        th::set_case(i);
        CHECK_EQ(rand_r(&word), static_cast<int>(x & 0x7FFFFFFF));
        CHECK_EQ(word, x);
        saw_bit_31 = saw_bit_31 || (x & 0x80000000) != 0;
    }
    // Without a word that has bit 31 set, the loop would not show that the result is masked while
    // the stored word is not.
    CHECK(saw_bit_31);
    CHECK_EQ(rand_r(nullptr), 0);
}

TEST(srandom_seeds_the_xorshift_word)
{
    unsigned seeds[] = {0, 1};
    for (unsigned seed : seeds) {
        th::set_case(seed);
        srandom(seed);
        CHECK_EQ(random(), 270369l);
        CHECK_EQ(random(), 67634689l);
    }
    srandom(0xCAFEF00D);
    uint32_t x = 0xCAFEF00D;
    for (int i = 0; i < 100; ++i) {
        x = model::xorshift(x);
        th::set_case(i);
        CHECK_EQ(random(), static_cast<long>(x & 0x7FFFFFFF));
    }
    // rand_r and rand do not touch random's word.
    unsigned word = 5;
    rand_r(&word);
    rand();
    // x stands at the hundredth step, so this must be the next value in spite of the two calls in
    // between.
    CHECK_EQ(random(), static_cast<long>(model::xorshift(x) & 0x7FFFFFFF));
}

TEST(srand48_seeds_from_the_low_32_bits)
{
    srand48(0);
    CHECK_EQ(lrand48(), 366850414l);

    long seeds[] = {1, -1, 0x7FFFFFFF, 0x123456789ABCDEF0};
    for (long seed : seeds) {
        th::set_case(seed);
        srand48(seed);
        // The seed's low 32 bits become the upper part of the state above the fixed word 0x330E.
        // The unsigned cast makes -1 count as 4294967295.
        uint64_t x = (static_cast<uint64_t>(seed) % 4294967296ull) * 65536 + 0x330E;
        for (int i = 0; i < 20; ++i) {
            x = model::lcg48_next(x, A, C);
            CHECK_EQ(lrand48(), model::lcg48_nonnegative(x));
        }
    }
    // This seed and 5 share their low 32 bits, so both must give the same first value.
    srand48(0x1234567800000005);
    long high = lrand48();
    srand48(5);
    CHECK_EQ(lrand48(), high);
}

TEST(the_three_results_come_from_the_top_32_bits)
{
    srand48(2024);
    uint64_t x = 2024ull * 65536 + 0x330E;
    bool negative_seen = false;
    for (int i = 0; i < 300; ++i) {
        th::set_case(i);
        x = model::lcg48_next(x, A, C);
        // The three calls take turns on one state, which shows that each advances it by exactly
        // one step.
        switch (i % 3) {
        case 0: {
            double d = drand48();
            // Exact comparison is sound because a 32-bit integer divided by 2^32 has an exact
            // double.
            CHECK(d == model::lcg48_double(x));
            CHECK(d >= 0.0 && d < 1.0);
            break;
        }
        case 1: {
            long v = lrand48();
            CHECK_EQ(v, model::lcg48_nonnegative(x));
            CHECK(v >= 0 && v <= 2147483647);
            break;
        }
        default: {
            long v = mrand48();
            CHECK_EQ(v, model::lcg48_signed(x));
            CHECK(v >= -2147483648l && v <= 2147483647);
            negative_seen = negative_seen || v < 0;
        }
        }
    }
    // mrand48 must have gone below zero at least once, or the signed conversion was not exercised.
    CHECK(negative_seen);
}

TEST(callers_states_are_written_back_and_leave_the_library_state_alone)
{
    srand48(7);
    uint64_t lib = 7ull * 65536 + 0x330E;

    unsigned short x[3];
    uint64_t own = 0xFEDCBA987654;
    set_words(x, own);
    for (int i = 0; i < 30; ++i) {
        th::set_case(i);
        own = model::lcg48_next(own, A, C);
        switch (i % 3) {
        case 0:
            CHECK(erand48(x) == model::lcg48_double(own));
            break;
        case 1:
            CHECK_EQ(nrand48(x), model::lcg48_nonnegative(own));
            break;
        default:
            CHECK_EQ(jrand48(x), model::lcg48_signed(own));
        }
        CHECK_EQ(words_value(x), own);
    }
    lib = model::lcg48_next(lib, A, C);
    // Thirty steps on the caller's array must not have moved the library, so this is its first
    // value after seed 7.
    CHECK_EQ(lrand48(), model::lcg48_nonnegative(lib));
}

TEST(seed48_replaces_the_state_and_the_constants)
{
    unsigned short p[7] = {1, 2, 3, 5, 0, 0, 7};  // a = 5, c = 7
    lcong48(p);
    // One step makes the saved state differ from the loaded one: 0x000300020001 * 5 + 7 =
    // 0x000F000A000C.
    lrand48();
    uint64_t current = model::lcg48_next(0x000300020001, 5, 7);

    unsigned short s[3];
    set_words(s, 0x0000DEAD0000BEEF);
    unsigned short *saved = seed48(s);
    CHECK_EQ(words_value(saved), current);
    uint64_t x = 0x0000DEAD0000BEEF;
    for (int i = 0; i < 5; ++i) {
        x = model::lcg48_next(x, A, C);
        CHECK_EQ(lrand48(), model::lcg48_nonnegative(x));
    }

    // The array seed48 returned, passed back, restores the state it held.
    unsigned short *again = seed48(saved);
    // Argument and result are the same array here, so seed48 has to read the new state before it
    // stores the old one there.
    CHECK(again == saved);
    CHECK_EQ(words_value(saved), x);
    // The restored state goes on with A and C, not with 5 and 7, since seed48 resets the constants
    // but does not save them.
    current = model::lcg48_next(current, A, C);
    CHECK_EQ(lrand48(), model::lcg48_nonnegative(current));
}

TEST(lcong48_constants_serve_every_form)
{
    // a = 0x0000_0001_0003, c = 0x0101.
    unsigned short p[7] = {0x4444, 0x5555, 0x6666, 0x0003, 0x0001, 0x0000, 0x0101};
    lcong48(p);
    const uint64_t a = 0x000000010003, c = 0x0101;
    uint64_t x = 0x666655554444;
    for (int i = 0; i < 10; ++i) {
        x = model::lcg48_next(x, a, c);
        CHECK_EQ(lrand48(), model::lcg48_nonnegative(x));
    }
    unsigned short own[3] = {9, 0, 0};
    // The caller's state is combined with the constants lcong48 set: 9 * 0x10003 + 0x101 = 590108,
    // and dividing by 131072 gives 4.
    CHECK_EQ(nrand48(own), model::lcg48_nonnegative(model::lcg48_next(9, a, c)));

    long r = 0;
    unsigned short buffer[3] = {9, 0, 0};
    CHECK_EQ(lrand48_r(buffer, &r), 0);
    CHECK_EQ(r, model::lcg48_nonnegative(model::lcg48_next(9, a, c)));

    // srand48 puts the standard constants back.
    srand48(0);
    CHECK_EQ(lrand48(), 366850414l);
}

TEST(reentrant_forms_step_the_callers_words)
{
    // Seeding also puts the standard constants back, and it fixes the library state that the last
    // check relies on.
    srand48(1);
    unsigned short buffer[8] = {0x1111, 0x2222, 0x3333, 0xAAAA, 0xBBBB, 0xCCCC, 0xDDDD, 0xEEEE};
    uint64_t x = 0x333322221111;
    double d = -1;
    CHECK_EQ(drand48_r(buffer, &d), 0);
    x = model::lcg48_next(x, A, C);
    CHECK(d == model::lcg48_double(x));
    CHECK_EQ(words_value(buffer), x);
    CHECK_EQ(buffer[3], 0xAAAA);  // only the first three words are the state

    long l = -1;
    CHECK_EQ(lrand48_r(buffer, &l), 0);
    x = model::lcg48_next(x, A, C);
    CHECK_EQ(l, model::lcg48_nonnegative(x));
    CHECK_EQ(words_value(buffer), x);

    unsigned short own[3] = {1, 2, 3};
    CHECK_EQ(erand48_r(own, nullptr, &d), 0);  // the buffer is not used
    CHECK(d == model::lcg48_double(model::lcg48_next(0x000300020001, A, C)));
    CHECK_EQ(words_value(own), model::lcg48_next(0x000300020001, A, C));

    // Null pointers: -1 and nothing changed.
    uint64_t before = words_value(buffer);
    CHECK_EQ(drand48_r(nullptr, &d), -1);
    CHECK_EQ(drand48_r(buffer, nullptr), -1);
    CHECK_EQ(lrand48_r(nullptr, &l), -1);
    CHECK_EQ(lrand48_r(buffer, nullptr), -1);
    CHECK_EQ(erand48_r(nullptr, buffer, &d), -1);
    CHECK_EQ(erand48_r(own, buffer, nullptr), -1);
    CHECK_EQ(words_value(buffer), before);

    // The library's own state was not stepped by any of them.
    CHECK_EQ(lrand48(), model::lcg48_nonnegative(model::lcg48_next(65536 + 0x330E, A, C)));
}
