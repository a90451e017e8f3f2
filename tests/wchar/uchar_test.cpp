// char16_t, char32_t and char8_t conversions: surrogate pairs and UTF-8
// units handed out one call at a time, (size_t)-3 for a unit that comes
// from the state, halves out of their pairs refused.
#include <errno.h>
#include <locale.h>
#include <string.h>
#include <uchar.h>
#include <wchar.h>

#include "tests/harness/harness.h"

namespace {
constexpr size_t INVALID = static_cast<size_t>(-1);
constexpr size_t INCOMPLETE = static_cast<size_t>(-2);
constexpr size_t FROM_STATE = static_cast<size_t>(-3);
}  // namespace

TEST(mbrtoc16_gives_a_surrogate_pair_for_characters_beyond_the_bmp)
{
    CHECK_STR(setlocale(LC_ALL, "C.UTF-8"), "C.UTF-8");
    const char text[] = "\xc3\xa9\xf0\x9f\x98\x80!";
    const char *p = text;
    mbstate_t state = {0, 0};
    char16_t unit = 0;
    CHECK_EQ(mbrtoc16(&unit, p, strlen(p), &state), 2ul);
    CHECK_EQ(static_cast<unsigned>(unit), 0xE9u);
    p += 2;
    CHECK_EQ(mbrtoc16(&unit, p, strlen(p), &state), 4ul);
    CHECK_EQ(static_cast<unsigned>(unit), 0xD83Du);
    CHECK(!mbsinit(&state));
    p += 4;
    CHECK_EQ(mbrtoc16(&unit, p, strlen(p), &state), FROM_STATE);
    CHECK_EQ(static_cast<unsigned>(unit), 0xDE00u);
    CHECK(mbsinit(&state));
    CHECK_EQ(mbrtoc16(&unit, p, strlen(p), &state), 1ul);
    CHECK_EQ(static_cast<unsigned>(unit), static_cast<unsigned>('!'));
    // Split bytes are kept as by mbrtowc.
    CHECK_EQ(mbrtoc16(&unit, "\xf0\x9f", 2, &state), INCOMPLETE);
    CHECK_EQ(mbrtoc16(&unit, "\x98\x80", 2, &state), 2ul);
    CHECK_EQ(static_cast<unsigned>(unit), 0xD83Du);
    CHECK_EQ(mbrtoc16(&unit, "", 1, &state), FROM_STATE);
    errno = 0;
    CHECK_EQ(mbrtoc16(&unit, "\xed\xa0\x80", 3, &state), INVALID);
    CHECK_EQ(errno, EILSEQ);

    char32_t c32 = 0;
    CHECK_EQ(mbrtoc32(&c32, "\xf4\x8f\xbf\xbf", 4, nullptr), 4ul);
    CHECK_EQ(static_cast<unsigned long>(c32), 0x10FFFFul);
    CHECK_EQ(mbrtoc32(&c32, "", 1, nullptr), 0ul);
    CHECK_STR(setlocale(LC_ALL, "C"), "C");
}

TEST(c16rtomb_joins_a_pair_and_refuses_a_lone_half)
{
    CHECK_STR(setlocale(LC_ALL, "C.UTF-8"), "C.UTF-8");
    mbstate_t state = {0, 0};
    char out[8] = {};
    CHECK_EQ(c16rtomb(out, 0xD83D, &state), 0ul);
    CHECK(!mbsinit(&state));
    CHECK_EQ(c16rtomb(out, 0xDE00, &state), 4ul);
    CHECK_MEM(out, "\xf0\x9f\x98\x80", 4);
    CHECK(mbsinit(&state));
    CHECK_EQ(c16rtomb(out, 0x20AC, &state), 3ul);
    CHECK_MEM(out, "\xe2\x82\xac", 3);
    const char16_t refused[][2] = {{0xDC00, 0}, {0xD800, 'a'}, {0xD800, 0xD800}};
    for (const auto &pair : refused) {
        th::set_case(pair[0]);
        state = {0, 0};
        size_t r = c16rtomb(out, pair[0], &state);
        if (r == 0)
            r = c16rtomb(out, pair[1], &state);
        errno = 0;
        CHECK_EQ(r, INVALID);
        CHECK(mbsinit(&state));
    }
    errno = 0;
    CHECK_EQ(c32rtomb(out, 0x110000, nullptr), INVALID);
    CHECK_EQ(errno, EILSEQ);
    CHECK_EQ(c32rtomb(out, 0x1F600, nullptr), 4ul);
    CHECK_EQ(c32rtomb(nullptr, 0x1F600, nullptr), 1ul);
    CHECK_STR(setlocale(LC_ALL, "C"), "C");
}

TEST(char8_forms_hand_out_and_gather_utf8_units)
{
    CHECK_STR(setlocale(LC_ALL, "C.UTF-8"), "C.UTF-8");
    mbstate_t state = {0, 0};
    char8_t unit = 0;
    const char text[] = "\xe2\x82\xac";
    CHECK_EQ(mbrtoc8(&unit, text, 3, &state), 3ul);
    CHECK_EQ(static_cast<unsigned>(unit), 0xE2u);
    CHECK_EQ(mbrtoc8(&unit, "", 1, &state), FROM_STATE);
    CHECK_EQ(static_cast<unsigned>(unit), 0x82u);
    CHECK_EQ(mbrtoc8(&unit, "", 1, &state), FROM_STATE);
    CHECK_EQ(static_cast<unsigned>(unit), 0xACu);
    CHECK(mbsinit(&state));
    char out[8] = {};
    CHECK_EQ(c8rtomb(out, 0xF0, &state), 0ul);
    CHECK_EQ(c8rtomb(out, 0x9F, &state), 0ul);
    CHECK_EQ(c8rtomb(out, 0x98, &state), 0ul);
    CHECK_EQ(c8rtomb(out, 0x80, &state), 4ul);
    CHECK_MEM(out, "\xf0\x9f\x98\x80", 4);
    errno = 0;
    CHECK_EQ(c8rtomb(out, 0xE0, &state), 0ul);
    CHECK_EQ(c8rtomb(out, 0x80, &state), INVALID);  // overlong
    CHECK_EQ(errno, EILSEQ);
    CHECK(mbsinit(&state));

    // In the C locale a byte is its own code point, and so back to one byte.
    CHECK_STR(setlocale(LC_ALL, "C"), "C");
    CHECK_EQ(mbrtoc8(&unit, "\xe9", 1, &state), 1ul);
    CHECK_EQ(static_cast<unsigned>(unit), 0xC3u);
    CHECK_EQ(mbrtoc8(&unit, "", 1, &state), FROM_STATE);
    CHECK_EQ(static_cast<unsigned>(unit), 0xA9u);
    CHECK_EQ(c8rtomb(out, 0xC3, &state), 0ul);
    CHECK_EQ(c8rtomb(out, 0xA9, &state), 1ul);
    CHECK_EQ(static_cast<unsigned char>(out[0]), 0xE9u);
    CHECK_EQ(c8rtomb(out, 0xE2, &state), 0ul);
    CHECK_EQ(c8rtomb(out, 0x82, &state), 0ul);
    CHECK_EQ(c8rtomb(out, 0xAC, &state), INVALID);  // no euro sign in C
    char16_t c16 = 0;
    CHECK_EQ(mbrtoc16(&c16, "\xff", 1, nullptr), 1ul);
    CHECK_EQ(static_cast<unsigned>(c16), 0xFFu);
}
