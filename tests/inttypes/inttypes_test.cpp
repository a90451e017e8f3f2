// The <inttypes.h> macros: every output macro prints the edges of its type
// as the host C library prints them with its own macros, and every input
// macro names the same length and conversion as the host's (the types are
// the same on x86-64).
#include <inttypes.h>
#include <stdio.h>

#include "inttypes_host_formats.h"
#include "tests/harness/harness.h"

TEST(output_macros_print_as_the_host_does)
{
    char text[64];
    long index = 0;
#define FORMAT_CASE(macro, type, value)                                        \
    th::set_case(#macro " " #value);                                           \
    snprintf(text, sizeof text, "[%" macro "]", static_cast<type>(value));     \
    CHECK_STR(text, HOST_FORMATTED[index]);                                    \
    ++index;
#define SCAN_CASE(macro)
#include "inttypes_cases.h"
#undef FORMAT_CASE
#undef SCAN_CASE
    CHECK_EQ(index, static_cast<long>(sizeof HOST_FORMATTED / sizeof HOST_FORMATTED[0]));
    CHECK_EQ(index, 420l);
}

TEST(input_macros_match_the_host)
{
    long index = 0;
#define FORMAT_CASE(macro, type, value)
#define SCAN_CASE(macro)              \
    th::set_case(#macro);             \
    CHECK_STR(macro, HOST_SCAN[index]); \
    ++index;
#include "inttypes_cases.h"
#undef FORMAT_CASE
#undef SCAN_CASE
    CHECK_EQ(index, 70l);
}

TEST(output_macros_work_with_flags_and_width)
{
    char text[64];
    snprintf(text, sizeof text, "%-6" PRId16 "|%06" PRIX32 "|%" PRIuMAX, static_cast<int16_t>(-12),
             static_cast<uint32_t>(0xbeef), UINTMAX_MAX);
    CHECK_STR(text, "-12   |00BEEF|18446744073709551615");
}
