// Writes the host C library's answers for generated inputs as a header the
// guest test iso_reference_test.cpp (linked with the iso layer) checks the
// library against:
//   - strtol, strtoul, strtoll, strtoull, strtoimax, strtoumax, atoi, atol
//     and atoll on random texts (white space of every kind, signs, prefixes,
//     digits of every base with stray letters, values near every limit)
//     and bases from -1 to 37: the value, the end pointer's offset and errno;
//   - random after srandom and initstate with buffers of every size class,
//     setstate going back and forth between two buffers and of the buffer
//     already in use, and the unseeded sequence.
//
//   iso_host_reference OUTPUT [CASES [SEED]]
#include <cerrno>
#include <cinttypes>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "tests/harness/host_compare.h"

namespace {

using host_compare::octal_literal;

class text_maker {
  public:
    explicit text_maker(uint64_t seed) : random_(seed) {}

    int base()
    {
        static const int bases[] = {0, 0, 0, 10, 10, 16, 16, 8, 2, 36, 3, 7, 35, -1, 1, 37, 100};
        return bases[pick(sizeof bases / sizeof bases[0])];
    }

    std::string text()
    {
        std::string s;
        static const char spaces[] = " \t\n\v\f\r";
        for (size_t n = pick(3); n > 0; --n)
            s += spaces[pick(6)];
        if (pick(4) == 0)
            s += "+-"[pick(2)];
        if (pick(4) == 0)
            s += pick(2) ? "0x" : "0X";
        else if (pick(5) == 0)
            s += '0';
        switch (pick(4)) {
        case 0:  // near a limit: the decimal or hexadecimal digits of one, off by a little
            s += near_limit();
            break;
        case 1:  // a long run of digits
            for (size_t n = 15 + pick(30); n > 0; --n)
                s += digit_or_letter();
            break;
        default:
            for (size_t n = pick(12); n > 0; --n)
                s += digit_or_letter();
        }
        if (pick(3) == 0)
            s += "xz_ 9"[pick(5)];
        return s;
    }

  private:
    size_t pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random_); }

    char digit_or_letter()
    {
        static const char chars[] = "0123456789abcdefABCDEFxyzXYZ";
        return chars[pick(sizeof chars - 1)];
    }

    std::string near_limit()
    {
        static const uint64_t limits[] = {uint64_t(LONG_MAX), uint64_t(LONG_MAX) + 1, ULONG_MAX,
                                          uint64_t(INT_MAX), uint64_t(UINT_MAX)};
        unsigned __int128 v = limits[pick(5)];
        v += static_cast<int>(pick(5)) - 2;
        char text[64];
        uint64_t low = static_cast<uint64_t>(v);
        if (v >> 64)
            return pick(2) ? "18446744073709551616" : "10000000000000000";
        if (pick(2))
            std::snprintf(text, sizeof text, "%" PRIu64, low);
        else
            std::snprintf(text, sizeof text, "%" PRIx64, low);
        return text;
    }

    std::mt19937_64 random_;
};

const char *const CONVERSIONS[] = {"strtol", "strtoul", "strtoll", "strtoull", "strtoimax", "strtoumax",
                                   "atoi", "atol", "atoll"};
constexpr int CONVERSION_COUNT = 9;

// The conversion's result as the 64 bits of an unsigned value.  The host
// leaves the end pointer alone for a bad base: -1 then.
uint64_t convert(int which, const char *text, int base, long *end_offset, int *error)
{
    char *end = nullptr;
    errno = 0;
    uint64_t bits = 0;
    switch (which) {
    case 0: bits = uint64_t(strtol(text, &end, base)); break;
    case 1: bits = strtoul(text, &end, base); break;
    case 2: bits = uint64_t(strtoll(text, &end, base)); break;
    case 3: bits = strtoull(text, &end, base); break;
    case 4: bits = uint64_t(strtoimax(text, &end, base)); break;
    case 5: bits = strtoumax(text, &end, base); break;
    case 6: bits = uint64_t(int64_t(atoi(text))); break;
    case 7: bits = uint64_t(atol(text)); break;
    case 8: bits = uint64_t(atoll(text)); break;
    }
    *error = errno;
    *end_offset = end == nullptr ? -1 : end - text;
    return bits;
}

void write_conversions(std::FILE *out, long cases, uint64_t seed)
{
    text_maker maker(seed);
    std::fprintf(out, "struct convert_row { const char *text; int base; int conversion; "
                      "unsigned long bits; long end; int error; };\n"
                      "constexpr convert_row CONVERT_ROWS[] = {\n");
    for (long i = 0; i < cases; ++i) {
        std::string text = maker.text();
        int which = static_cast<int>(i % CONVERSION_COUNT);
        int base = which >= 6 ? 10 : maker.base();
        long end;
        int error;
        uint64_t bits = convert(which, text.c_str(), base, &end, &error);
        std::fprintf(out, "    {%s, %d, %d, 0x%" PRIx64 "ul, %ld, %d},\n", octal_literal(text).c_str(), base, which,
                     bits, end, error);
    }
    std::fprintf(out, "};\nconstexpr const char *CONVERSION_NAMES[] = {");
    for (const char *name : CONVERSIONS)
        std::fprintf(out, "\"%s\", ", name);
    std::fprintf(out, "};\n");
}

// The steps both sides take, in order; each draws DRAWS values after it.
// Buffers 0 and 1 are 300 bytes each.  setstate of the buffer already in
// use carries on where the generator stands in it.
struct random_step {
    char kind;       // 'u' nothing (the unseeded sequence), 's' srandom,
                     // 'i' initstate into buffer, 't' setstate of buffer
    unsigned seed;
    int buffer;
    int size;
};

constexpr int DRAWS = 40;

constexpr random_step RANDOM_STEPS[] = {
    {'u', 0, 0, 0},          {'s', 1, 0, 0},          {'s', 0, 0, 0},         {'s', 42, 0, 0},
    {'s', 0xFFFFFFFFu, 0, 0}, {'s', 0x80000000u, 0, 0}, {'i', 7, 0, 8},         {'i', 7, 1, 31},
    {'i', 123, 0, 32},       {'i', 123, 1, 63},       {'i', 9, 0, 64},        {'i', 9, 1, 127},
    {'i', 5, 0, 128},        {'t', 0, 1, 0},          {'s', 77, 0, 0},        {'t', 0, 0, 0},
    {'i', 3, 1, 256},        {'i', 3, 0, 300},        {'t', 0, 1, 0},         {'t', 0, 0, 0},
    {'s', 2024, 0, 0},       {'t', 0, 0, 0},          {'t', 0, 0, 0},         {'i', 11, 1, 8},
    {'t', 0, 1, 0},          {'t', 0, 0, 0},
};

void write_random(std::FILE *out)
{
    static char buffers[2][300] __attribute__((aligned(8)));
    std::fprintf(out, "struct random_step { char kind; unsigned seed; int buffer; int size; };\n"
                      "constexpr int RANDOM_DRAWS = %d;\n"
                      "constexpr random_step RANDOM_STEPS[] = {\n",
                 DRAWS);
    for (const random_step &step : RANDOM_STEPS)
        std::fprintf(out, "    {'%c', %uu, %d, %d},\n", step.kind, step.seed, step.buffer, step.size);
    std::fprintf(out, "};\nconstexpr long RANDOM_VALUES[][%d] = {\n", DRAWS);
    for (const random_step &step : RANDOM_STEPS) {
        if (step.kind == 's')
            srandom(step.seed);
        else if (step.kind == 'i')
            initstate(step.seed, buffers[step.buffer], step.size);
        else if (step.kind == 't')
            setstate(buffers[step.buffer]);
        std::fprintf(out, "    {");
        for (int i = 0; i < DRAWS; ++i)
            std::fprintf(out, "%ld, ", random());
        std::fprintf(out, "},\n");
    }
    std::fprintf(out, "};\n");
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: %s OUTPUT [CASES [SEED]]\n", argv[0]);
        return 2;
    }
    long cases = argc > 2 ? std::atol(argv[2]) : 4000;
    uint64_t seed = argc > 3 ? std::strtoull(argv[3], nullptr, 0) : 20270104;
    std::FILE *out = std::fopen(argv[1], "w");
    if (out == nullptr)
        return 1;
    std::fprintf(out, "// Generated by iso_host_reference (%ld cases, seed %" PRIu64 ").\nnamespace iso_reference {\n",
                 cases, seed);
    write_conversions(out, cases, seed);
    write_random(out);
    std::fprintf(out, "}  // namespace iso_reference\n");
    return std::fclose(out) == 0 ? 0 : 1;
}
