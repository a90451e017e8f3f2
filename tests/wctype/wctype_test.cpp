// <wctype.h> and the column widths in both locales: ASCII's rules in C for
// every code point, a table of telling characters in C.UTF-8, the names of
// wctype and wctrans, the _l forms, and the case-folding comparisons.
#include <ctype.h>
#include <locale.h>
#include <wchar.h>
#include <wctype.h>

#include "tests/harness/harness.h"

namespace {

int (*const CLASS_FUNCTIONS[])(wint_t) = {iswalnum, iswalpha, iswblank, iswcntrl, iswdigit, iswgraph,
                                          iswlower, iswprint, iswpunct, iswspace, iswupper, iswxdigit};
int (*const CTYPE_FUNCTIONS[])(int) = {isalnum, isalpha, isblank, iscntrl, isdigit, isgraph,
                                       islower, isprint, ispunct, isspace, isupper, isxdigit};
const char *const CLASS_NAMES[] = {"alnum", "alpha", "blank", "cntrl", "digit", "graph",
                                   "lower", "print", "punct", "space", "upper", "xdigit"};
constexpr int CLASSES = 12;

unsigned classes_of(wint_t c)
{
    unsigned bits = 0;
    for (int i = 0; i < CLASSES; ++i)
        if (CLASS_FUNCTIONS[i](c))
            bits |= 1u << i;
    return bits;
}

enum : unsigned {
    ALNUM = 1 << 0, ALPHA = 1 << 1, BLANK = 1 << 2, CNTRL = 1 << 3, DIGIT = 1 << 4, GRAPH = 1 << 5,
    LOWER = 1 << 6, PRINT = 1 << 7, PUNCT = 1 << 8, SPACE = 1 << 9, UPPER = 1 << 10, XDIGIT = 1 << 11,
};

}  // namespace

TEST(the_c_locale_follows_ascii_for_every_code_point)
{
    CHECK_STR(setlocale(LC_ALL, "C"), "C");
    for (wint_t c = 0; c <= 0x10FFFF + 2; ++c) {
        unsigned want = 0;
        if (c < 128)
            for (int i = 0; i < CLASSES; ++i)
                if (CTYPE_FUNCTIONS[i](static_cast<int>(c)))
                    want |= 1u << i;
        unsigned got = classes_of(c);
        wint_t upper = c < 128 ? static_cast<wint_t>(toupper(static_cast<int>(c))) : c;
        wint_t lower = c < 128 ? static_cast<wint_t>(tolower(static_cast<int>(c))) : c;
        int width = c == 0 ? 0 : c < 128 && isprint(static_cast<int>(c)) ? 1 : -1;
        if (got != want || towupper(c) != upper || towlower(c) != lower ||
            wcwidth(static_cast<wchar_t>(c)) != width) {
            th::set_case(static_cast<long>(c));
            CHECK_EQ(got, want);
            CHECK_EQ(towupper(c), upper);
            CHECK_EQ(towlower(c), lower);
            CHECK_EQ(wcwidth(static_cast<wchar_t>(c)), width);
            break;
        }
    }
    CHECK_EQ(classes_of(WEOF), 0u);
    CHECK_EQ(towupper(WEOF), WEOF);
}

TEST(the_utf8_locale_follows_unicode)
{
    CHECK_STR(setlocale(LC_ALL, "C.UTF-8"), "C.UTF-8");
    struct row {
        wint_t c;
        unsigned classes;
        wint_t upper, lower;
        int width;
    };
    const unsigned LETTER = ALPHA | ALNUM | GRAPH | PRINT;
    const row ROWS[] = {
        {'A', LETTER | UPPER | XDIGIT, 'A', 'a', 1},
        {'z', LETTER | LOWER, 'Z', 'z', 1},
        {'5', DIGIT | XDIGIT | ALNUM | GRAPH | PRINT, '5', '5', 1},
        {' ', SPACE | BLANK | PRINT, ' ', ' ', 1},
        {'\t', SPACE | BLANK | CNTRL, '\t', '\t', -1},
        {0, CNTRL, 0, 0, 0},
        {0x85, CNTRL, 0x85, 0x85, -1},
        {0xA0, GRAPH | PRINT | PUNCT, 0xA0, 0xA0, 1},             // no-break space
        {0xAD, GRAPH | PRINT | PUNCT, 0xAD, 0xAD, 1},             // soft hyphen
        {0xC9, LETTER | UPPER, 0xC9, 0xE9, 1},                    // É
        {0xE9, LETTER | LOWER, 0xC9, 0xE9, 1},                    // é
        {0xDF, LETTER | LOWER, 0xDF, 0xDF, 1},                    // ß: no simple upper case
        {0xFF, LETTER | LOWER, 0x178, 0xFF, 1},
        {0x131, LETTER | LOWER, 'I', 0x131, 1},                   // dotless i
        {0x130, LETTER | UPPER, 0x130, 'i', 1},
        {0x1C5, LETTER | UPPER | LOWER, 0x1C4, 0x1C6, 1},         // Dž, title case
        {0x301, GRAPH | PRINT | PUNCT, 0x301, 0x301, 0},          // combining acute
        {0x3A3, LETTER | UPPER, 0x3A3, 0x3C3, 1},
        {0x3C2, LETTER | LOWER, 0x3A3, 0x3C2, 1},
        {0x416, LETTER | UPPER, 0x416, 0x436, 1},
        {0x661, ALPHA | ALNUM | GRAPH | PRINT, 0x661, 0x661, 1},  // Arabic-Indic one
        {0x600, GRAPH | PRINT | PUNCT, 0x600, 0x600, 1},
        {0x1160, LETTER, 0x1160, 0x1160, 0},
        {0x2000, SPACE | BLANK | PRINT, 0x2000, 0x2000, 1},
        {0x2007, GRAPH | PRINT | PUNCT, 0x2007, 0x2007, 1},
        {0x200B, GRAPH | PRINT | PUNCT, 0x200B, 0x200B, 0},
        {0x2028, SPACE | CNTRL, 0x2028, 0x2028, -1},
        {0x20AC, GRAPH | PRINT | PUNCT, 0x20AC, 0x20AC, 1},
        {0x2160, LETTER | UPPER, 0x2160, 0x2170, 1},              // Roman numeral one
        {0x3000, SPACE | BLANK | PRINT, 0x3000, 0x3000, 2},
        {0x4E00, LETTER, 0x4E00, 0x4E00, 2},
        {0xAC00, LETTER, 0xAC00, 0xAC00, 2},
        {0xD7B0, LETTER, 0xD7B0, 0xD7B0, 0},
        {0xD800, 0, 0xD800, 0xD800, -1},
        {0xE000, GRAPH | PRINT | PUNCT, 0xE000, 0xE000, 1},
        {0xFF21, LETTER | UPPER, 0xFF21, 0xFF41, 2},              // fullwidth A
        {0x10400, LETTER | UPPER, 0x10400, 0x10428, 1},
        {0x1F600, GRAPH | PRINT | PUNCT, 0x1F600, 0x1F600, 2},
        {0x1E900, LETTER | UPPER, 0x1E900, 0x1E922, 1},
        {0x0378, 0, 0x0378, 0x0378, -1},                          // unassigned
        {0x10FFFF, 0, 0x10FFFF, 0x10FFFF, -1},
        {0x110000, 0, 0x110000, 0x110000, -1},
        {WEOF, 0, WEOF, WEOF, -1},
    };
    for (const row &r : ROWS) {
        th::set_case(static_cast<long>(r.c));
        unsigned want = r.classes;
        CHECK_EQ(classes_of(r.c), want);
        CHECK_EQ(towupper(r.c), r.upper);
        CHECK_EQ(towlower(r.c), r.lower);
        CHECK_EQ(wcwidth(static_cast<wchar_t>(r.c)), r.width);
        // wctype's names and the _l forms say the same.
        locale_t c_locale = newlocale(LC_ALL_MASK, "C", nullptr);
        locale_t utf8 = newlocale(LC_ALL_MASK, "C.UTF-8", nullptr);
        for (int i = 0; i < CLASSES; ++i) {
            wctype_t type = wctype(CLASS_NAMES[i]);
            CHECK_EQ(iswctype(r.c, type) != 0, (want >> i & 1) != 0);
            CHECK_EQ(iswctype_l(r.c, type, utf8) != 0, (want >> i & 1) != 0);
            CHECK_EQ(iswctype_l(r.c, type, c_locale) != 0, r.c < 128 && (want >> i & 1) != 0);
        }
        CHECK_EQ(iswalpha_l(r.c, utf8) != 0, (want & ALPHA) != 0);
        CHECK_EQ(iswupper_l(r.c, c_locale) != 0, r.c < 128 && (want & UPPER) != 0);
        CHECK_EQ(towupper_l(r.c, utf8), r.upper);
        CHECK_EQ(towlower_l(r.c, c_locale), r.c < 128 ? r.lower : r.c);
        CHECK_EQ(towctrans(r.c, wctrans("toupper")), r.upper);
        CHECK_EQ(towctrans_l(r.c, wctrans_l("tolower", utf8), utf8), r.lower);
    }
    CHECK_EQ(wctype("alphabet"), 0ul);
    CHECK_EQ(wctype(""), 0ul);
    CHECK_EQ(iswctype(L'a', 0), 0);
    CHECK_EQ(wctrans("totitle"), 0u);
    CHECK_EQ(towctrans(L'a', 0), static_cast<wint_t>(L'a'));
    CHECK_STR(setlocale(LC_ALL, "C"), "C");
}

TEST(wcswidth_adds_widths_and_refuses_the_unprintable)
{
    CHECK_STR(setlocale(LC_ALL, "C.UTF-8"), "C.UTF-8");
    const wchar_t text[] = {L'a', 0x301, 0x4E00, 0x1F600, L'b', 0};
    CHECK_EQ(wcswidth(text, 10), 6);
    CHECK_EQ(wcswidth(text, 3), 3);
    CHECK_EQ(wcswidth(text, 0), 0);
    const wchar_t control[] = {L'a', L'\n', L'b', 0};
    CHECK_EQ(wcswidth(control, 10), -1);
    CHECK_EQ(wcswidth(control, 1), 1);
    CHECK_STR(setlocale(LC_ALL, "C"), "C");
    CHECK_EQ(wcswidth(text, 1), 1);
    CHECK_EQ(wcswidth(text, 2), -1);
}

TEST(wcscasecmp_folds_by_the_locale)
{
    const wchar_t upper[] = {L'S', 0xC9, 0x3A3, 0};
    const wchar_t lower[] = {L's', 0xE9, 0x3C3, 0};
    CHECK_STR(setlocale(LC_ALL, "C.UTF-8"), "C.UTF-8");
    CHECK_EQ(wcscasecmp(upper, lower), 0);
    CHECK_EQ(wcsncasecmp(upper, lower, 2), 0);
    CHECK(wcscasecmp(L"abc", L"ABD") < 0);
    CHECK(wcsncasecmp(L"abc", L"ABD", 2) == 0);
    CHECK(wcscasecmp(L"abc", L"AB") > 0);
    locale_t c_locale = newlocale(LC_ALL_MASK, "C", nullptr);
    CHECK(wcscasecmp_l(upper, lower, c_locale) != 0);
    CHECK_EQ(wcsncasecmp_l(upper, lower, 1, c_locale), 0);
    CHECK_STR(setlocale(LC_ALL, "C"), "C");
    CHECK(wcscasecmp(upper, lower) != 0);
    locale_t utf8 = newlocale(LC_ALL_MASK, "C.UTF-8", nullptr);
    CHECK_EQ(wcscasecmp_l(upper, lower, utf8), 0);
}
