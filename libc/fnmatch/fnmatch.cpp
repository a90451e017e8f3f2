// fnmatch: the classic matcher that remembers only the last '*' it passed
// and, on a mismatch, lets that star take one more byte.  A later star
// makes the earlier one's choice final, so no byte is tried more than
// once per pattern element.  With FNM_PATHNAME a star never takes a '/',
// so a mismatch that would need it ends the search.
#include <ctype.h>
#include <fnmatch.h>

#include "libc/regex/bracket.h"

namespace libc {

namespace {

unsigned char fold(unsigned char c, bool casefold)
{
    return casefold ? static_cast<unsigned char>(tolower(c)) : c;
}

// One element of a bracket at p: a class (its test in *test), or a byte
// (possibly escaped, or named by [.x.] or [=x=]).  Returns the position
// after it, or null when the bracket is malformed.
const char *bracket_element(const char *p, bool noescape, int (**test)(int), unsigned char *byte)
{
    *test = nullptr;
    if (p[0] == '[' && (p[1] == ':' || p[1] == '.' || p[1] == '=')) {
        char mark = p[1];
        const char *text = p + 2;
        const char *end = find_closer(text, mark);
        if (end == nullptr)
            return nullptr;
        size_t length = static_cast<size_t>(end - text);
        if (mark == ':') {
            *test = find_class(text, length);
            return *test != nullptr ? end + 2 : nullptr;
        }
        if (length != 1)
            return nullptr;
        *byte = static_cast<unsigned char>(text[0]);
        return end + 2;
    }
    if (p[0] == '\\' && !noescape && p[1] != '\0')
        ++p;
    if (*p == '\0')
        return nullptr;
    *byte = static_cast<unsigned char>(*p);
    return p + 1;
}

// Matches c against the bracket expression after the '[' at p.  Returns
// the position after the closing ']' and sets *matched, or returns null
// when there is no well-formed bracket (the '[' is then an ordinary byte).
const char *match_bracket(const char *p, unsigned char c, int flags, bool *matched)
{
    bool noescape = (flags & FNM_NOESCAPE) != 0;
    bool casefold = (flags & FNM_CASEFOLD) != 0;
    bool negate = *p == '!' || *p == '^';
    if (negate)
        ++p;
    bool found = false;
    unsigned char lc = fold(c, casefold);
    bool first = true;
    while (first || *p != ']') {
        first = false;
        int (*test)(int);
        unsigned char low;
        p = bracket_element(p, noescape, &test, &low);
        if (p == nullptr)
            return nullptr;
        if (test != nullptr) {
            if (test(c) || (casefold && (test(tolower(c)) || test(toupper(c)))))
                found = true;
            continue;
        }
        unsigned char high = low;
        if (p[0] == '-' && p[1] != ']' && p[1] != '\0') {
            p = bracket_element(p + 1, noescape, &test, &high);
            if (p == nullptr || test != nullptr)
                return nullptr;
        }
        if (low <= c && c <= high)
            found = true;
        if (casefold && ((low <= lc && lc <= high) ||
                         (low <= toupper(c) && toupper(c) <= high)))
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

// Matches one pattern element at *pp against the byte at s (not NUL);
// advances *pp past it on success.
bool match_one(const char **pp, const char *string, const char *s, int flags)
{
    const char *p = *pp;
    unsigned char c = static_cast<unsigned char>(*s);
    bool casefold = (flags & FNM_CASEFOLD) != 0;
    if (*p == '?') {
        if (wildcard_refused(string, s, flags))
            return false;
        *pp = p + 1;
        return true;
    }
    if (*p == '[') {
        bool matched = false;
        const char *after = match_bracket(p + 1, c, flags, &matched);
        if (after != nullptr) {
            if (!matched || wildcard_refused(string, s, flags))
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
    if (fold(static_cast<unsigned char>(*p), casefold) != fold(c, casefold))
        return false;
    *pp = p + 1;
    return true;
}

bool at_end(const char *p, const char *s, int flags)
{
    return *p == '\0' && (*s == '\0' || ((flags & FNM_LEADING_DIR) && *s == '/'));
}

int match(const char *pattern, const char *string, int flags)
{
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
            if (*p == '/' && (flags & FNM_PATHNAME)) {
                matched = *s == '/';
                if (matched)
                    ++p;
            } else {
                matched = match_one(&p, string, s, flags);
            }
            if (matched) {
                ++s;
                continue;
            }
        }
        // A mismatch: the last star takes one more byte, if it can.
        if (star_p == nullptr || *star_s == '\0')
            return FNM_NOMATCH;
        if (*star_s == '/' && (flags & FNM_PATHNAME))
            return FNM_NOMATCH;
        ++star_s;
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
