// Wide strings and arrays of wide characters: copying, comparing,
// searching, splitting.  Characters compare as wchar_t values; collation
// is that order in both locales.
#include <stdint.h>
#include <stdlib.h>
#include <wchar.h>

#include "libc/locale/multibyte.h"
#include "libc/wctype/properties.h"

namespace libc {
namespace {

int compare_characters(wchar_t a, wchar_t b) { return a < b ? -1 : a > b ? 1 : 0; }

bool in_wide_set(wchar_t c, const wchar_t *set)
{
    for (; *set != L'\0'; ++set)
        if (*set == c)
            return true;
    return false;
}

// The number of leading characters of s whose membership in set is member.
size_t span_of(const wchar_t *s, const wchar_t *set, bool member)
{
    size_t n = 0;
    while (s[n] != L'\0' && in_wide_set(s[n], set) == member)
        ++n;
    return n;
}

// Compares at most n characters, each folded to lower case.
int compare_folded(const wchar_t *a, const wchar_t *b, size_t n, bool utf8)
{
    for (size_t i = 0; i < n; ++i) {
        auto x = static_cast<wchar_t>(lower_case_of(static_cast<uint32_t>(a[i]), utf8));
        auto y = static_cast<wchar_t>(lower_case_of(static_cast<uint32_t>(b[i]), utf8));
        if (x != y || x == L'\0')
            return compare_characters(x, y);
    }
    return 0;
}

}  // namespace
}  // namespace libc

extern "C" {

[[gnu::weak]] size_t wcslen(const wchar_t *s)
{
    size_t n = 0;
    while (s[n] != L'\0')
        ++n;
    return n;
}

[[gnu::weak]] size_t wcsnlen(const wchar_t *s, size_t max)
{
    size_t n = 0;
    while (n < max && s[n] != L'\0')
        ++n;
    return n;
}

[[gnu::weak]] wchar_t *wmemcpy(wchar_t *dst, const wchar_t *src, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        dst[i] = src[i];
    return dst;
}

[[gnu::weak]] wchar_t *wmemmove(wchar_t *dst, const wchar_t *src, size_t n)
{
    if (dst < src) {
        for (size_t i = 0; i < n; ++i)
            dst[i] = src[i];
    } else {
        for (size_t i = n; i > 0; --i)
            dst[i - 1] = src[i - 1];
    }
    return dst;
}

[[gnu::weak]] wchar_t *wmemset(wchar_t *s, wchar_t c, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        s[i] = c;
    return s;
}

[[gnu::weak]] int wmemcmp(const wchar_t *a, const wchar_t *b, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return libc::compare_characters(a[i], b[i]);
    return 0;
}

[[gnu::weak]] wchar_t *wmemchr(const wchar_t *s, wchar_t c, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if (s[i] == c)
            return const_cast<wchar_t *>(s + i);
    return nullptr;
}

[[gnu::weak]] wchar_t *wcpcpy(wchar_t *dst, const wchar_t *src)
{
    while ((*dst = *src++) != L'\0')
        ++dst;
    return dst;
}

[[gnu::weak]] wchar_t *wcscpy(wchar_t *dst, const wchar_t *src)
{
    wcpcpy(dst, src);
    return dst;
}

// Copies at most n characters and pads the rest of the n with nulls; a
// pointer to the first padding null, or dst + n when there is none.
[[gnu::weak]] wchar_t *wcpncpy(wchar_t *dst, const wchar_t *src, size_t n)
{
    size_t i = 0;
    for (; i < n && src[i] != L'\0'; ++i)
        dst[i] = src[i];
    wchar_t *end = dst + i;
    for (; i < n; ++i)
        dst[i] = L'\0';
    return end;
}

[[gnu::weak]] wchar_t *wcsncpy(wchar_t *dst, const wchar_t *src, size_t n)
{
    wcpncpy(dst, src, n);
    return dst;
}

[[gnu::weak]] wchar_t *wcscat(wchar_t *dst, const wchar_t *src)
{
    wcpcpy(dst + wcslen(dst), src);
    return dst;
}

[[gnu::weak]] wchar_t *wcsncat(wchar_t *dst, const wchar_t *src, size_t n)
{
    wchar_t *end = dst + wcslen(dst);
    size_t i = 0;
    for (; i < n && src[i] != L'\0'; ++i)
        end[i] = src[i];
    end[i] = L'\0';
    return dst;
}

[[gnu::weak]] int wcscmp(const wchar_t *a, const wchar_t *b)
{
    for (;; ++a, ++b)
        if (*a != *b || *a == L'\0')
            return libc::compare_characters(*a, *b);
}

[[gnu::weak]] int wcsncmp(const wchar_t *a, const wchar_t *b, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i] || a[i] == L'\0')
            return libc::compare_characters(a[i], b[i]);
    return 0;
}

[[gnu::weak]] int wcscasecmp(const wchar_t *a, const wchar_t *b)
{
    return libc::compare_folded(a, b, SIZE_MAX, libc::current_locale_is_utf8());
}

[[gnu::weak]] int wcsncasecmp(const wchar_t *a, const wchar_t *b, size_t n)
{
    return libc::compare_folded(a, b, n, libc::current_locale_is_utf8());
}

[[gnu::weak]] int wcscasecmp_l(const wchar_t *a, const wchar_t *b, locale_t locale)
{
    return libc::compare_folded(a, b, SIZE_MAX, libc::locale_is_utf8(locale));
}

[[gnu::weak]] int wcsncasecmp_l(const wchar_t *a, const wchar_t *b, size_t n, locale_t locale)
{
    return libc::compare_folded(a, b, n, libc::locale_is_utf8(locale));
}

[[gnu::weak]] int wcscoll(const wchar_t *a, const wchar_t *b) { return wcscmp(a, b); }

[[gnu::weak]] int wcscoll_l(const wchar_t *a, const wchar_t *b, locale_t) { return wcscmp(a, b); }

// The transformed text is the text itself; its length whether or not it fit.
[[gnu::weak]] size_t wcsxfrm(wchar_t *dst, const wchar_t *src, size_t n)
{
    size_t length = wcslen(src);
    if (length < n)
        wmemcpy(dst, src, length + 1);
    return length;
}

[[gnu::weak]] size_t wcsxfrm_l(wchar_t *dst, const wchar_t *src, size_t n, locale_t)
{
    return wcsxfrm(dst, src, n);
}

[[gnu::weak]] wchar_t *wcschr(const wchar_t *s, wchar_t c)
{
    for (;; ++s) {
        if (*s == c)
            return const_cast<wchar_t *>(s);
        if (*s == L'\0')
            return nullptr;
    }
}

[[gnu::weak]] wchar_t *wcsrchr(const wchar_t *s, wchar_t c)
{
    const wchar_t *found = nullptr;
    for (;; ++s) {
        if (*s == c)
            found = s;
        if (*s == L'\0')
            return const_cast<wchar_t *>(found);
    }
}

[[gnu::weak]] size_t wcsspn(const wchar_t *s, const wchar_t *accept) { return libc::span_of(s, accept, true); }

[[gnu::weak]] size_t wcscspn(const wchar_t *s, const wchar_t *reject) { return libc::span_of(s, reject, false); }

[[gnu::weak]] wchar_t *wcspbrk(const wchar_t *s, const wchar_t *accept)
{
    s += wcscspn(s, accept);
    return *s != L'\0' ? const_cast<wchar_t *>(s) : nullptr;
}

// Tries each start from the left; once the haystack ends inside a
// comparison no later start can match.
[[gnu::weak]] wchar_t *wcsstr(const wchar_t *haystack, const wchar_t *needle)
{
    for (;; ++haystack) {
        size_t i = 0;
        while (needle[i] != L'\0' && haystack[i] == needle[i])
            ++i;
        if (needle[i] == L'\0')
            return const_cast<wchar_t *>(haystack);
        if (haystack[i] == L'\0')
            return nullptr;
    }
}

[[gnu::weak]] wchar_t *wcstok(wchar_t *s, const wchar_t *delimiters, wchar_t **saveptr)
{
    if (s == nullptr)
        s = *saveptr;
    if (s == nullptr)
        return nullptr;
    s += wcsspn(s, delimiters);
    if (*s == L'\0') {
        *saveptr = nullptr;
        return nullptr;
    }
    wchar_t *end = s + wcscspn(s, delimiters);
    if (*end == L'\0') {
        *saveptr = nullptr;
    } else {
        *end = L'\0';
        *saveptr = end + 1;
    }
    return s;
}

[[gnu::weak]] wchar_t *wcsdup(const wchar_t *s)
{
    size_t n = wcslen(s) + 1;
    auto *copy = static_cast<wchar_t *>(malloc(n * sizeof(wchar_t)));
    if (copy != nullptr)
        wmemcpy(copy, s, n);
    return copy;
}

}  // extern "C"
