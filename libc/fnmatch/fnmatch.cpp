// fnmatch: the classic matcher that remembers only the last '*' it passed
// and, on a mismatch, lets that star take one more character.  A later
// star makes the earlier one's choice final, so no character is tried
// more than once per pattern element.  With FNM_PATHNAME a star never
// takes a '/', so a mismatch that would need it ends the search.
//
// In the C locale a character is a byte; in the UTF-8 locale a UTF-8
// sequence, and a byte that begins none is a character of its own that
// only the same byte in the pattern (or a star) matches.
#include <ctype.h>
#include <fnmatch.h>
#include <string.h>
#include <wctype.h>

#include "libc/locale/multibyte.h"
#include "libc/regex/bracket.h"
#include "libc/wctype/properties.h"

namespace libc {

namespace {

struct text_char {
    uint32_t value;  // the byte of one that is not valid
    int length;
    bool valid;
};

// The character at s (not at its end).
text_char char_at(const char *s, bool utf8)
{
    const unsigned char *u = reinterpret_cast<const unsigned char *>(s);
    if (!utf8 || u[0] < 0x80)
        return {u[0], 1, true};
    size_t available = 1;
    while (available < 4 && u[available] != '\0')
        ++available;
    uint32_t value;
    size_t n = utf8_decode(u, available, &value);
    if (n == DECODE_INVALID || n == DECODE_INCOMPLETE)
        return {u[0], 1, false};
    return {value, static_cast<int>(n), true};
}

uint32_t lower_of(uint32_t c, bool utf8) { return utf8 ? lower_case_of(c, true) : static_cast<uint32_t>(tolower(static_cast<int>(c))); }

uint32_t upper_of(uint32_t c, bool utf8) { return utf8 ? upper_case_of(c, true) : static_cast<uint32_t>(toupper(static_cast<int>(c))); }

// A bracket's class: the ctype test in the C locale, the Unicode classes
// in the UTF-8 one.
struct char_class {
    class_test test;
    wctype_t wide;
};

bool in_class(const char_class &k, uint32_t c, bool utf8)
{
    if (utf8)
        return has_class(c, static_cast<uint16_t>(k.wide), true);
    return k.test(static_cast<int>(c)) != 0;
}

// The class named by the length bytes at name; false when there is none.
bool find_char_class(const char *name, size_t length, bool utf8, char_class *k)
{
    k->test = find_class(name, length);
    k->wide = 0;
    if (!utf8 || k->test == nullptr)
        return k->test != nullptr;
    char buffer[16];
    memcpy(buffer, name, length);
    buffer[length] = '\0';
    k->wide = wctype(buffer);
    return k->wide != 0;
}

// One element of a bracket at p: a class (*is_class set), or a character
// (possibly escaped, or named by [.x.] or [=x=]).  Returns the position
// after it, or null when the bracket is malformed.
const char *bracket_element(const char *p, bool noescape, bool utf8, bool *is_class, char_class *k,
                            uint32_t *c)
{
    *is_class = false;
    if (p[0] == '[' && (p[1] == ':' || p[1] == '.' || p[1] == '=')) {
        char mark = p[1];
        const char *text = p + 2;
        const char *end = find_closer(text, mark);
        if (end == nullptr)
            return nullptr;
        size_t length = static_cast<size_t>(end - text);
        if (mark == ':') {
            *is_class = true;
            return find_char_class(text, length, utf8, k) ? end + 2 : nullptr;
        }
        if (length == 0)
            return nullptr;
        text_char t = char_at(text, utf8);
        if (!t.valid || static_cast<size_t>(t.length) != length)
            return nullptr;
        *c = t.value;
        return end + 2;
    }
    if (p[0] == '\\' && !noescape && p[1] != '\0')
        ++p;
    if (*p == '\0')
        return nullptr;
    text_char t = char_at(p, utf8);
    if (!t.valid)
        return nullptr;
    *c = t.value;
    return p + t.length;
}

// Matches c against the bracket expression after the '[' at p.  Returns
// the position after the closing ']' and sets *matched, or returns null
// when there is no well-formed bracket (the '[' is then an ordinary byte).
const char *match_bracket(const char *p, uint32_t c, int flags, bool utf8, bool *matched)
{
    bool noescape = (flags & FNM_NOESCAPE) != 0;
    bool casefold = (flags & FNM_CASEFOLD) != 0;
    bool negate = *p == '!' || *p == '^';
    if (negate)
        ++p;
    bool found = false;
    uint32_t lc = casefold ? lower_of(c, utf8) : c;
    uint32_t uc = casefold ? upper_of(c, utf8) : c;
    bool first = true;
    while (first || *p != ']') {
        first = false;
        bool is_class;
        char_class k;
        uint32_t low;
        p = bracket_element(p, noescape, utf8, &is_class, &k, &low);
        if (p == nullptr)
            return nullptr;
        if (is_class) {
            if (in_class(k, c, utf8) || in_class(k, lc, utf8) || in_class(k, uc, utf8))
                found = true;
            continue;
        }
        uint32_t high = low;
        if (p[0] == '-' && p[1] != ']' && p[1] != '\0') {
            p = bracket_element(p + 1, noescape, utf8, &is_class, &k, &high);
            if (p == nullptr || is_class)
                return nullptr;
        }
        if ((low <= c && c <= high) || (low <= lc && lc <= high) || (low <= uc && uc <= high))
            found = true;
    }
    *matched = found != negate;
    return p + 1;
}

bool leading_period(const char *string, const char *s, int flags)
{
    if (*s != '.' || !(flags & FNM_PERIOD))
        return false;
    return s == string || ((flags & FNM_PATHNAME) && s[-1] == '/');
}

// Whether s holds a byte no '?' or bracket expression may match: a '/'
// under FNM_PATHNAME, or a leading period.
bool wildcard_refused(const char *string, const char *s, int flags)
{
    return (*s == '/' && (flags & FNM_PATHNAME)) || leading_period(string, s, flags);
}

// Matches one pattern element at *pp against the character c at s (not
// NUL); advances *pp past it on success.
bool match_one(const char **pp, const char *string, const char *s, text_char c, int flags, bool utf8)
{
    const char *p = *pp;
    bool casefold = (flags & FNM_CASEFOLD) != 0;
    if (*p == '?') {
        if (!c.valid || wildcard_refused(string, s, flags))
            return false;
        *pp = p + 1;
        return true;
    }
    if (*p == '[') {
        bool matched = false;
        const char *after = match_bracket(p + 1, c.value, flags, utf8, &matched);
        if (after != nullptr) {
            if (!c.valid || !matched || wildcard_refused(string, s, flags))
                return false;
            *pp = after;
            return true;
        }
        // Not a bracket: an ordinary '['.
    }
    if (*p == '\\' && !(flags & FNM_NOESCAPE)) {
        // A pattern ending in an unescaped backslash matches nothing.
        if (p[1] == '\0')
            return false;
        ++p;
    }
    text_char t = char_at(p, utf8);
    bool same = t.valid == c.valid && t.value == c.value;
    if (!same && casefold && t.valid && c.valid)
        same = lower_of(t.value, utf8) == lower_of(c.value, utf8);
    if (!same)
        return false;
    *pp = p + t.length;
    return true;
}

bool at_end(const char *p, const char *s, int flags)
{
    return *p == '\0' && (*s == '\0' || ((flags & FNM_LEADING_DIR) && *s == '/'));
}

int match(const char *pattern, const char *string, int flags)
{
    bool utf8 = current_locale_is_utf8();
    const char *p = pattern;
    const char *s = string;
    const char *star_p = nullptr;  // the pattern after the last '*'
    const char *star_s = nullptr;  // where that star's match ends for now
    for (;;) {
        if (*p == '*') {
            // A star never takes a leading period, and no earlier star
            // can move it: that star could not cross the '/' before it.
            if (leading_period(string, s, flags))
                return FNM_NOMATCH;
            while (*p == '*')
                ++p;
            star_p = p;
            star_s = s;
            continue;
        }
        if (at_end(p, s, flags))
            return 0;
        if (*s != '\0' && *p != '\0') {
            bool matched;
            text_char c = char_at(s, utf8);
            if (*p == '/' && (flags & FNM_PATHNAME)) {
                matched = *s == '/';
                if (matched)
                    ++p;
            } else {
                matched = match_one(&p, string, s, c, flags, utf8);
            }
            if (matched) {
                s += c.length;
                continue;
            }
        }
        // A mismatch: the last star takes one more character, if it can.
        if (star_p == nullptr || *star_s == '\0')
            return FNM_NOMATCH;
        if (*star_s == '/' && (flags & FNM_PATHNAME))
            return FNM_NOMATCH;
        star_s += char_at(star_s, utf8).length;
        p = star_p;
        s = star_s;
    }
}

}  // namespace

}  // namespace libc

extern "C" {

[[gnu::weak]] int fnmatch(const char *pattern, const char *string, int flags)
{
    return libc::match(pattern, string, flags);
}

}  // extern "C"
