// The iso layer's integer conversions and random generator against the
// host C library on generated inputs (the table iso_host_reference writes
// at build time).  wcstol and wcstoul, given each text a byte a wide
// character, must answer as strtol and strtoul do.  Where they part on purpose: for a base C does not know,
// the host leaves the end pointer as it was (-1 in the table) and the
// library sets it to nptr, as for any text it does not convert.
#include <errno.h>
#include <inttypes.h>
#include <stdlib.h>
#include <wchar.h>

#include "iso_host_reference.h"
#include "tests/harness/harness.h"

using namespace iso_reference;

namespace {

unsigned long convert(int which, const char *text, int base, char **end)
{
    switch (which) {
    case 0: return static_cast<unsigned long>(strtol(text, end, base));
    case 1: return strtoul(text, end, base);
    case 2: return static_cast<unsigned long>(strtoll(text, end, base));
    case 3: return strtoull(text, end, base);
    case 4: return static_cast<unsigned long>(strtoimax(text, end, base));
    case 5: return strtoumax(text, end, base);
    case 6: return static_cast<unsigned long>(static_cast<long>(atoi(text)));
    case 7: return static_cast<unsigned long>(atol(text));
    default: return static_cast<unsigned long>(atoll(text));
    }
}

// The wide form of conversion which (0 to 5) on text widened a byte a
// character; the end's offset in end_offset.
unsigned long convert_wide(int which, const char *text, int base, long *end_offset)
{
    static wchar_t wide[256];
    size_t n = 0;
    for (; text[n] != '\0' && n + 1 < sizeof wide / sizeof wide[0]; ++n)
        wide[n] = static_cast<unsigned char>(text[n]);
    wide[n] = L'\0';
    wchar_t *end = nullptr;
    unsigned long bits = 0;
    switch (which) {
    case 0: bits = static_cast<unsigned long>(wcstol(wide, &end, base)); break;
    case 1: bits = wcstoul(wide, &end, base); break;
    case 2: bits = static_cast<unsigned long>(wcstoll(wide, &end, base)); break;
    case 3: bits = wcstoull(wide, &end, base); break;
    case 4: bits = static_cast<unsigned long>(wcstoimax(wide, &end, base)); break;
    default: bits = wcstoumax(wide, &end, base); break;
    }
    *end_offset = end - wide;
    return bits;
}

}  // namespace

TEST(integer_conversions_give_the_hosts_value_end_and_errno)
{
    long index = 0;
    for (const convert_row &row : CONVERT_ROWS) {
        th::set_case(index++);
        char *end = nullptr;
        errno = 0;
        unsigned long bits = convert(row.conversion, row.text, row.base, row.conversion < 6 ? &end : nullptr);
        int error = errno;
        long offset = end == nullptr ? -1 : end - row.text;
        long wanted_offset = row.end < 0 && row.conversion < 6 ? 0 : row.end;
        if (bits != row.bits || offset != wanted_offset || error != row.error) {
            th::put("  ");
            th::put(CONVERSION_NAMES[row.conversion]);
            th::put(" base ");
            th::put_long(row.base);
            th::put("\n");
        }
        CHECK_EQ(bits, row.bits);
        CHECK_EQ(offset, wanted_offset);
        CHECK_EQ(error, row.error);
        if (row.conversion >= 6)
            continue;
        errno = 0;
        CHECK_EQ(convert_wide(row.conversion, row.text, row.base, &offset), row.bits);
        CHECK_EQ(offset, wanted_offset);
        CHECK_EQ(errno, row.error);
    }
}

TEST(random_gives_the_hosts_sequences)
{
    static char buffers[2][300] __attribute__((aligned(8)));
    long index = 0;
    for (const random_step &step : RANDOM_STEPS) {
        th::set_case(index);
        if (step.kind == 's')
            srandom(step.seed);
        else if (step.kind == 'i')
            CHECK(initstate(step.seed, buffers[step.buffer], step.size) != nullptr);
        else if (step.kind == 't')
            CHECK(setstate(buffers[step.buffer]) != nullptr);
        for (int i = 0; i < RANDOM_DRAWS; ++i)
            CHECK_EQ(random(), RANDOM_VALUES[index][i]);
        ++index;
    }
}
