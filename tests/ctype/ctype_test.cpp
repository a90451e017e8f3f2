// The character classes and case mappings for EOF and all 256 byte values,
// against the host C library's C locale (the table host_classes writes at
// build time) and against ranges written here.
#include <ctype.h>
#include <stdio.h>

#include "ctype_host_classes.h"
#include "tests/harness/harness.h"

namespace {

// In the order of the host table's bits.
int (*const CLASS_TESTS[])(int) = {isalnum, isalpha, isblank, iscntrl, isdigit, isgraph,
                                   islower, isprint, ispunct, isspace, isupper, isxdigit};
const char *const CLASS_NAMES[] = {"isalnum", "isalpha", "isblank", "iscntrl",
                                   "isdigit", "isgraph", "islower", "isprint",
                                   "ispunct", "isspace", "isupper", "isxdigit"};
constexpr int CLASS_COUNT = sizeof CLASS_TESTS / sizeof CLASS_TESTS[0];

unsigned classes_of(int c)
{
    unsigned bits = 0;
    for (int i = 0; i < CLASS_COUNT; ++i)
        if (CLASS_TESTS[i](c))
            bits |= 1u << i;
    return bits;
}

}  // namespace

TEST(every_input_is_classified_as_the_host_does)
{
    int rows = 0;
    for (const host_class_row &row : HOST_CLASS_ROWS) {
        th::set_case(row.c);
        CHECK_EQ(classes_of(row.c), row.classes);
        CHECK_EQ(tolower(row.c), row.lower);
        CHECK_EQ(toupper(row.c), row.upper);
        CHECK_EQ(isascii(row.c) != 0, row.ascii != 0);
        CHECK_EQ(toascii(row.c), row.to_ascii);
        ++rows;
    }
    CHECK_EQ(rows, 257);
}

TEST(classes_match_ranges_written_out)
{
    struct range_row {
        int cls;  // index into CLASS_TESTS
        int low, high;
    };
    // Every member of each class, as ranges; everything else is outside.
    static const range_row MEMBERS[] = {
        {0, '0', '9'},   {0, 'A', 'Z'},   {0, 'a', 'z'},   {1, 'A', 'Z'},   {1, 'a', 'z'},
        {2, ' ', ' '},   {2, '\t', '\t'}, {3, 0, 31},      {3, 127, 127},   {4, '0', '9'},
        {5, '!', '~'},   {6, 'a', 'z'},   {7, ' ', '~'},   {8, '!', '/'},   {8, ':', '@'},
        {8, '[', '`'},   {8, '{', '~'},   {9, '\t', '\r'}, {9, ' ', ' '},   {10, 'A', 'Z'},
        {11, '0', '9'},  {11, 'A', 'F'},  {11, 'a', 'f'},
    };
    for (int cls = 0; cls < CLASS_COUNT; ++cls) {
        th::set_case(CLASS_NAMES[cls]);
        for (int c = EOF; c <= 255; ++c) {
            bool member = false;
            for (const range_row &r : MEMBERS)
                if (r.cls == cls && c >= r.low && c <= r.high)
                    member = true;
            if ((CLASS_TESTS[cls](c) != 0) != member) {
                th::put("  byte ");
                th::put_long(c);
                th::put("\n");
            }
            CHECK_EQ(CLASS_TESTS[cls](c) != 0, member);
        }
    }
}

TEST(case_mappings_change_only_ascii_letters)
{
    for (int c = EOF; c <= 255; ++c) {
        th::set_case(c);
        bool upper = c >= 'A' && c <= 'Z';
        bool lower = c >= 'a' && c <= 'z';
        CHECK_EQ(tolower(c), upper ? c + 32 : c);
        CHECK_EQ(toupper(c), lower ? c - 32 : c);
    }
    CHECK_EQ(tolower(EOF), EOF);
    CHECK_EQ(toupper(EOF), EOF);
}

TEST(locale_forms_answer_as_the_plain_ones)
{
    int (*const LOCALE_TESTS[])(int, locale_t) = {
        isalnum_l, isalpha_l, isblank_l, iscntrl_l, isdigit_l, isgraph_l,
        islower_l, isprint_l, ispunct_l, isspace_l, isupper_l, isxdigit_l};
    for (int c = EOF; c <= 255; ++c) {
        th::set_case(c);
        for (int i = 0; i < CLASS_COUNT; ++i)
            CHECK_EQ(LOCALE_TESTS[i](c, nullptr) != 0, CLASS_TESTS[i](c) != 0);
        CHECK_EQ(tolower_l(c, nullptr), tolower(c));
        CHECK_EQ(toupper_l(c, nullptr), toupper(c));
    }
}

TEST(isascii_and_toascii_take_any_int)
{
    CHECK(isascii(0));
    CHECK(isascii(127));
    CHECK(!isascii(128));
    CHECK(!isascii(-1));
    CHECK(!isascii(0x141));
    CHECK_EQ(toascii(0x141), 0x41);
    CHECK_EQ(toascii(-1), 127);
}
