// float_sweep's guest: "float_sweep_guest NAME FIRST COUNT" writes the
// results of the float function NAME for the COUNT bit patterns from FIRST
// (hexadecimal) on, to nearest: four bytes each, in the machine's order,
// in large writes.  Status 2 for an unknown name or bad numbers, 3 when
// the results cannot be written.
#include <math.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "tests/harness/compare_guest.h"
#include "tests/math/float_sweep.h"

namespace {

struct entry {
    const char *name;
    float (*function)(float);
};

#define SWEEP_ENTRY(name, base, cr) {#name, static_cast<float (*)(float)>(&name)},
const entry entries[] = {FLOAT_SWEEP_LIST(SWEEP_ENTRY)};

constexpr size_t BLOCK = 16384;
constinit uint32_t results[BLOCK] = {};

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 4)
        return 2;
    float (*f)(float) = nullptr;
    for (const entry &e : entries)
        if (strcmp(e.name, argv[1]) == 0)
            f = e.function;
    char *end;
    unsigned long long first = strtoull(argv[2], &end, 16);
    if (f == nullptr || *end != '\0')
        return 2;
    unsigned long long count = strtoull(argv[3], &end, 10);
    if (*end != '\0' || first + count > (1ULL << 32))
        return 2;
    size_t fill = 0;
    for (unsigned long long i = 0; i < count; ++i) {
        float x = __builtin_bit_cast(float, static_cast<uint32_t>(first + i));
        results[fill++] = __builtin_bit_cast(uint32_t, f(x));
        if (fill == BLOCK || i + 1 == count) {
            if (!compare_guest::write_all(reinterpret_cast<const char *>(results), fill * 4))
                return 3;
            fill = 0;
        }
    }
    return 0;
}
