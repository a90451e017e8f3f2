// Character classes of the C locale, looked up in one constant table of
// class bits for the 256 byte values.  EOF and every other value outside
// 0..255 is in no class; bytes 128 to 255 are in no class either.
#include <ctype.h>

namespace libc {

enum : unsigned short {
    CTYPE_UPPER = 1 << 0,
    CTYPE_LOWER = 1 << 1,
    CTYPE_DIGIT = 1 << 2,
    CTYPE_XDIGIT = 1 << 3,
    CTYPE_SPACE = 1 << 4,
    CTYPE_BLANK = 1 << 5,
    CTYPE_CNTRL = 1 << 6,
    CTYPE_PUNCT = 1 << 7,
    CTYPE_PRINT = 1 << 8,
    CTYPE_GRAPH = 1 << 9,
    CTYPE_ALPHA = 1 << 10,
    CTYPE_ALNUM = 1 << 11,
};

struct class_table {
    unsigned short bits[256];
};

constexpr unsigned short classes_of_ascii(int c)
{
    unsigned short bits = 0;
    bool upper = c >= 'A' && c <= 'Z';
    bool lower = c >= 'a' && c <= 'z';
    bool digit = c >= '0' && c <= '9';
    bool print = c >= 0x20 && c <= 0x7e;
    if (upper)
        bits |= CTYPE_UPPER | CTYPE_ALPHA | CTYPE_ALNUM;
    if (lower)
        bits |= CTYPE_LOWER | CTYPE_ALPHA | CTYPE_ALNUM;
    if (digit)
        bits |= CTYPE_DIGIT | CTYPE_XDIGIT | CTYPE_ALNUM;
    if ((c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'))
        bits |= CTYPE_XDIGIT;
    if (c == ' ' || (c >= '\t' && c <= '\r'))
        bits |= CTYPE_SPACE;
    if (c == ' ' || c == '\t')
        bits |= CTYPE_BLANK;
    if (c < 0x20 || c == 0x7f)
        bits |= CTYPE_CNTRL;
    if (print)
        bits |= CTYPE_PRINT;
    if (print && c != ' ')
        bits |= CTYPE_GRAPH;
    if (print && c != ' ' && !upper && !lower && !digit)
        bits |= CTYPE_PUNCT;
    return bits;
}

constexpr class_table build_class_table()
{
    class_table t{};
    for (int c = 0; c < 128; ++c)
        t.bits[c] = classes_of_ascii(c);
    return t;
}

constinit const class_table CTYPE_TABLE = build_class_table();

static int has_class(int c, unsigned short bits)
{
    if (c < 0 || c > 255)
        return 0;
    return (CTYPE_TABLE.bits[c] & bits) != 0;
}

static int lower_of(int c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

static int upper_of(int c) { return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c; }

}  // namespace libc

extern "C" {

[[gnu::weak]] int isalnum(int c) { return libc::has_class(c, libc::CTYPE_ALNUM); }
[[gnu::weak]] int isalpha(int c) { return libc::has_class(c, libc::CTYPE_ALPHA); }
[[gnu::weak]] int isblank(int c) { return libc::has_class(c, libc::CTYPE_BLANK); }
[[gnu::weak]] int iscntrl(int c) { return libc::has_class(c, libc::CTYPE_CNTRL); }
[[gnu::weak]] int isdigit(int c) { return libc::has_class(c, libc::CTYPE_DIGIT); }
[[gnu::weak]] int isgraph(int c) { return libc::has_class(c, libc::CTYPE_GRAPH); }
[[gnu::weak]] int islower(int c) { return libc::has_class(c, libc::CTYPE_LOWER); }
[[gnu::weak]] int isprint(int c) { return libc::has_class(c, libc::CTYPE_PRINT); }
[[gnu::weak]] int ispunct(int c) { return libc::has_class(c, libc::CTYPE_PUNCT); }
[[gnu::weak]] int isspace(int c) { return libc::has_class(c, libc::CTYPE_SPACE); }
[[gnu::weak]] int isupper(int c) { return libc::has_class(c, libc::CTYPE_UPPER); }
[[gnu::weak]] int isxdigit(int c) { return libc::has_class(c, libc::CTYPE_XDIGIT); }
[[gnu::weak]] int tolower(int c) { return libc::lower_of(c); }
[[gnu::weak]] int toupper(int c) { return libc::upper_of(c); }

[[gnu::weak]] int isascii(int c) { return (c & ~0x7f) == 0; }
[[gnu::weak]] int toascii(int c) { return c & 0x7f; }

// The byte classes are ASCII's in every locale, so the locale argument is not looked at.
[[gnu::weak]] int isalnum_l(int c, locale_t) { return isalnum(c); }
[[gnu::weak]] int isalpha_l(int c, locale_t) { return isalpha(c); }
[[gnu::weak]] int isblank_l(int c, locale_t) { return isblank(c); }
[[gnu::weak]] int iscntrl_l(int c, locale_t) { return iscntrl(c); }
[[gnu::weak]] int isdigit_l(int c, locale_t) { return isdigit(c); }
[[gnu::weak]] int isgraph_l(int c, locale_t) { return isgraph(c); }
[[gnu::weak]] int islower_l(int c, locale_t) { return islower(c); }
[[gnu::weak]] int isprint_l(int c, locale_t) { return isprint(c); }
[[gnu::weak]] int ispunct_l(int c, locale_t) { return ispunct(c); }
[[gnu::weak]] int isspace_l(int c, locale_t) { return isspace(c); }
[[gnu::weak]] int isupper_l(int c, locale_t) { return isupper(c); }
[[gnu::weak]] int isxdigit_l(int c, locale_t) { return isxdigit(c); }
[[gnu::weak]] int tolower_l(int c, locale_t) { return tolower(c); }
[[gnu::weak]] int toupper_l(int c, locale_t) { return toupper(c); }

}  // extern "C"
