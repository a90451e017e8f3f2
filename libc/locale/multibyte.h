// The locales' character encodings, for every part of the library that
// reads or writes multibyte text: whether a locale's characters are UTF-8,
// and UTF-8 decoding and encoding by RFC 3629 (no overlong forms, no
// surrogates, nothing above U+10FFFF).
//
// The two locales:
//   C, POSIX   one byte a character; bytes 0x80 to 0xFF are characters too
//              and stand for U+0080 to U+00FF, so every byte round-trips
//              through btowc and wctob.
//   C.UTF-8    UTF-8, 1 to 4 bytes a character.
#ifndef LIBC_LOCALE_MULTIBYTE_H
#define LIBC_LOCALE_MULTIBYTE_H

#include <locale.h>
#include <stddef.h>
#include <stdint.h>

// A locale object: which categories are C.UTF-8 (bit 1 << category); every
// other category is C.  There is one constant object for each combination.
struct __locale_struct {
    unsigned char utf8_categories;
};

namespace libc {

constexpr int LOCALE_CATEGORIES = 6;  // LC_CTYPE ... LC_MESSAGES
constexpr int LOCALE_COMBINATIONS = 1 << LOCALE_CATEGORIES;

// The global locale's UTF-8 categories (setlocale's), the locale
// uselocale set (or LC_GLOBAL_LOCALE), and the one this thread's calls
// follow, which update_effective_locale works out after either changes.
extern unsigned global_utf8_categories;
extern locale_t thread_locale;
extern locale_t effective_locale;
void update_effective_locale();

// The constant object for a choice of UTF-8 categories.
locale_t locale_object(unsigned utf8_categories);

// locale's own, LC_GLOBAL_LOCALE standing for the global locale; a null
// locale is taken as C.
locale_t resolve_locale(locale_t locale);

inline bool locale_is_utf8(locale_t locale)
{
    locale = resolve_locale(locale);
    return (locale->utf8_categories & (1u << LC_CTYPE)) != 0;
}

// Whether multibyte text in the current locale is UTF-8.
inline bool current_locale_is_utf8()
{
    return (effective_locale->utf8_categories & (1u << LC_CTYPE)) != 0;
}

// ---- UTF-8 ----

constexpr size_t DECODE_INVALID = static_cast<size_t>(-1);
constexpr size_t DECODE_INCOMPLETE = static_cast<size_t>(-2);
constexpr uint32_t UNICODE_MAX = 0x10FFFF;

inline bool is_surrogate(uint32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// Bytes of the sequence a lead byte begins, 0 when it begins none.
inline int utf8_sequence_length(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead < 0xC2)
        return 0;
    if (lead < 0xE0)
        return 2;
    if (lead < 0xF0)
        return 3;
    if (lead < 0xF5)
        return 4;
    return 0;
}

// Whether byte may follow lead as the sequence's second byte: the ranges
// that exclude overlong forms (E0, F0), surrogates (ED) and values above
// U+10FFFF (F4).
inline bool utf8_second_byte_fits(unsigned char lead, unsigned char byte)
{
    switch (lead) {
    case 0xE0: return byte >= 0xA0 && byte <= 0xBF;
    case 0xED: return byte >= 0x80 && byte <= 0x9F;
    case 0xF0: return byte >= 0x90 && byte <= 0xBF;
    case 0xF4: return byte >= 0x80 && byte <= 0x8F;
    default: return (byte & 0xC0) == 0x80;
    }
}

// How many of the n bytes at s (n at most 4) are a valid beginning of a
// sequence: n when all are, else the index of the first that does not fit.
inline size_t utf8_valid_prefix(const unsigned char *s, size_t n)
{
    int length = utf8_sequence_length(s[0]);
    if (length == 0)
        return 0;
    for (size_t i = 1; i < n && i < static_cast<size_t>(length); ++i) {
        bool fits = i == 1 ? utf8_second_byte_fits(s[0], s[i]) : (s[i] & 0xC0) == 0x80;
        if (!fits)
            return i;
    }
    return n;
}

// The value of a whole, valid sequence of length bytes.
inline uint32_t utf8_value(const unsigned char *s, int length)
{
    switch (length) {
    case 1: return s[0];
    case 2: return (uint32_t(s[0] & 0x1F) << 6) | (s[1] & 0x3F);
    case 3: return (uint32_t(s[0] & 0x0F) << 12) | (uint32_t(s[1] & 0x3F) << 6) | (s[2] & 0x3F);
    default:
        return (uint32_t(s[0] & 0x07) << 18) | (uint32_t(s[1] & 0x3F) << 12) |
               (uint32_t(s[2] & 0x3F) << 6) | (s[3] & 0x3F);
    }
}

// One character from the n bytes at s: its length with *out set,
// DECODE_INCOMPLETE when all n bytes are a valid beginning of one, or
// DECODE_INVALID.  n of 0 is incomplete.
inline size_t utf8_decode(const unsigned char *s, size_t n, uint32_t *out)
{
    if (n == 0)
        return DECODE_INCOMPLETE;
    if (s[0] < 0x80) {
        *out = s[0];
        return 1;
    }
    int length = utf8_sequence_length(s[0]);
    size_t available = n < static_cast<size_t>(length) ? n : static_cast<size_t>(length);
    if (length == 0 || utf8_valid_prefix(s, available) != available)
        return DECODE_INVALID;
    if (available < static_cast<size_t>(length))
        return DECODE_INCOMPLETE;
    *out = utf8_value(s, length);
    return static_cast<size_t>(length);
}

// Writes c's sequence to out: its length (1 to 4), or 0 when c is a
// surrogate or above U+10FFFF.
inline int utf8_encode(uint32_t c, char *out)
{
    if (c < 0x80) {
        out[0] = static_cast<char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<char>(0xC0 | (c >> 6));
        out[1] = static_cast<char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (is_surrogate(c) || c > UNICODE_MAX)
        return 0;
    if (c < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (c >> 12));
        out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (c & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (c >> 18));
    out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (c & 0x3F));
    return 4;
}

// ---- either locale ----

// The bytes of c in the locale's encoding: the count (1 to 4), or 0 when
// the locale has no character c.
inline int encode_character(uint32_t c, char *out, bool utf8)
{
    if (utf8)
        return utf8_encode(c, out);
    if (c > 0xFF)
        return 0;
    out[0] = static_cast<char>(c);
    return 1;
}

}  // namespace libc

#endif
