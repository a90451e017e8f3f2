// The two locales, C (also called POSIX) and C.UTF-8, which differ only in
// their character encoding: every category of C.UTF-8 is C's but LC_CTYPE,
// whose multibyte characters are UTF-8.  setlocale keeps one name for each
// category; a locale object is one of the constant records of
// libc/locale/multibyte.h, one for each choice of UTF-8 categories, so
// newlocale allocates nothing and freelocale has nothing to give back.
#include <errno.h>
#include <limits.h>
#include <locale.h>
#include <stdlib.h>
#include <string.h>

#include "libc/locale/multibyte.h"

namespace libc {

constexpr unsigned ALL_CATEGORIES = LOCALE_COMBINATIONS - 1;

// Writable because setlocale hands out char *; the caller must not change
// them.
constinit char c_name[] = "C";
constinit char utf8_name[] = "C.UTF-8";
constinit char locale_empty[] = "";
constinit char locale_decimal_point[] = ".";

constinit lconv c_locale_conventions = {
    locale_decimal_point, locale_empty, locale_empty, locale_empty, locale_empty,
    locale_empty,         locale_empty, locale_empty, locale_empty, locale_empty,
    CHAR_MAX,             CHAR_MAX,     CHAR_MAX,     CHAR_MAX,     CHAR_MAX,
    CHAR_MAX,             CHAR_MAX,     CHAR_MAX,     CHAR_MAX,     CHAR_MAX,
    CHAR_MAX,             CHAR_MAX,     CHAR_MAX,     CHAR_MAX,
};

constexpr const char *CATEGORY_NAMES[LOCALE_CATEGORIES] = {
    "LC_CTYPE", "LC_NUMERIC", "LC_TIME", "LC_COLLATE", "LC_MONETARY", "LC_MESSAGES",
};

// "LC_CTYPE=C.UTF-8;LC_NUMERIC=C;..." at most.
constinit char composite_name[LOCALE_CATEGORIES * 24] = {};

enum name_meaning { NAME_UNKNOWN, NAME_C, NAME_UTF8 };

bool equal_ignoring_case(const char *a, const char *b, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z')
            x = static_cast<unsigned char>(x + 32);
        if (y >= 'A' && y <= 'Z')
            y = static_cast<unsigned char>(y + 32);
        if (x != y || x == '\0')
            return x == y;
    }
    return true;
}

// "UTF-8" or "utf8" in any case, as the n bytes at codeset.
bool names_utf8_codeset(const char *codeset, size_t n)
{
    return (n == 5 && equal_ignoring_case(codeset, "utf-8", 5)) ||
           (n == 4 && equal_ignoring_case(codeset, "utf8", 4));
}

// An explicit name: "C" or "POSIX", or "C." and a UTF-8 codeset.
name_meaning explicit_name_meaning(const char *name, size_t n)
{
    if ((n == 1 && name[0] == 'C') || (n == 5 && strncmp(name, "POSIX", 5) == 0))
        return NAME_C;
    if (n > 2 && name[0] == 'C' && name[1] == '.' && names_utf8_codeset(name + 2, n - 2))
        return NAME_UTF8;
    return NAME_UNKNOWN;
}

// An environment value: unset or empty is C; so are "C" and "POSIX"; any
// language[_territory][.codeset][@modifier] whose codeset is UTF-8 is
// C.UTF-8, the library's only UTF-8 locale.
name_meaning environment_value_meaning(const char *value)
{
    if (value == nullptr || value[0] == '\0')
        return NAME_C;
    size_t n = strlen(value);
    name_meaning explicit_meaning = explicit_name_meaning(value, n);
    if (explicit_meaning != NAME_UNKNOWN)
        return explicit_meaning;
    const char *dot = strchr(value, '.');
    if (dot == nullptr || strchr(value, '/') != nullptr)
        return NAME_UNKNOWN;
    const char *codeset = dot + 1;
    size_t length = strcspn(codeset, "@");
    return names_utf8_codeset(codeset, length) ? NAME_UTF8 : NAME_UNKNOWN;
}

const char *nonempty_environment(const char *name)
{
    const char *value = getenv(name);
    return value != nullptr && value[0] != '\0' ? value : nullptr;
}

// The category's locale as the environment names it: LC_ALL, then the
// category's own variable, then LANG.
name_meaning environment_meaning(int category)
{
    const char *value = nonempty_environment("LC_ALL");
    if (value == nullptr)
        value = nonempty_environment(CATEGORY_NAMES[category]);
    if (value == nullptr)
        value = nonempty_environment("LANG");
    return environment_value_meaning(value);
}

// The UTF-8 categories that name gives the categories of mask, starting
// from base's; false when name is not a locale the library has.  name may
// be "" (the environment), an explicit name, or, for every category at
// once, a composite name as setlocale(LC_ALL, NULL) gives.
bool apply_locale_name(unsigned mask, const char *name, unsigned base, unsigned *result)
{
    unsigned out = base;
    if (name[0] == '\0') {
        for (int category = 0; category < LOCALE_CATEGORIES; ++category) {
            if ((mask & (1u << category)) == 0)
                continue;
            name_meaning m = environment_meaning(category);
            if (m == NAME_UNKNOWN)
                return false;
            out = m == NAME_UTF8 ? out | (1u << category) : out & ~(1u << category);
        }
        *result = out;
        return true;
    }
    if (mask == ALL_CATEGORIES && strchr(name, '=') != nullptr) {
        // LC_CTYPE=...;LC_NUMERIC=...: every category named exactly once.
        unsigned named = 0;
        for (const char *p = name; *p != '\0';) {
            size_t length = strcspn(p, ";");
            const char *equals = static_cast<const char *>(memchr(p, '=', length));
            if (equals == nullptr)
                return false;
            int category = 0;
            while (category < LOCALE_CATEGORIES &&
                   (strlen(CATEGORY_NAMES[category]) != static_cast<size_t>(equals - p) ||
                    strncmp(p, CATEGORY_NAMES[category], static_cast<size_t>(equals - p)) != 0))
                ++category;
            name_meaning m = explicit_name_meaning(equals + 1, length - static_cast<size_t>(equals + 1 - p));
            if (category == LOCALE_CATEGORIES || m == NAME_UNKNOWN || (named & (1u << category)) != 0)
                return false;
            named |= 1u << category;
            out = m == NAME_UTF8 ? out | (1u << category) : out & ~(1u << category);
            p += length;
            if (*p == ';')
                ++p;
        }
        if (named != ALL_CATEGORIES)
            return false;
        *result = out;
        return true;
    }
    name_meaning m = explicit_name_meaning(name, strlen(name));
    if (m == NAME_UNKNOWN)
        return false;
    *result = m == NAME_UTF8 ? base | mask : base & ~mask;
    return true;
}

char *category_name(unsigned utf8_categories, int category)
{
    return (utf8_categories & (1u << category)) != 0 ? utf8_name : c_name;
}

// The name setlocale gives for category: one locale's name, or for LC_ALL
// with categories in different locales the composite name.
char *locale_name(unsigned utf8_categories, int category)
{
    if (category != LC_ALL)
        return category_name(utf8_categories, category);
    if (utf8_categories == 0 || utf8_categories == ALL_CATEGORIES)
        return category_name(utf8_categories, LC_CTYPE);
    char *p = composite_name;
    for (int c = 0; c < LOCALE_CATEGORIES; ++c) {
        if (c != 0)
            *p++ = ';';
        p = stpcpy(p, CATEGORY_NAMES[c]);
        *p++ = '=';
        p = stpcpy(p, category_name(utf8_categories, c));
    }
    return composite_name;
}

}  // namespace libc

extern "C" {

[[gnu::weak]] char *setlocale(int category, const char *locale)
{
    if (category < LC_CTYPE || category > LC_ALL)
        return nullptr;
    if (locale != nullptr) {
        unsigned mask = category == LC_ALL ? libc::ALL_CATEGORIES : 1u << category;
        unsigned chosen;
        if (!libc::apply_locale_name(mask, locale, libc::global_utf8_categories, &chosen))
            return nullptr;
        libc::global_utf8_categories = chosen;
        libc::update_effective_locale();
    }
    return libc::locale_name(libc::global_utf8_categories, category);
}

[[gnu::weak]] struct lconv *localeconv(void) { return &libc::c_locale_conventions; }

[[gnu::weak]] locale_t newlocale(int category_mask, const char *locale, locale_t base)
{
    if ((category_mask & ~LC_ALL_MASK) != 0 || locale == nullptr) {
        errno = EINVAL;
        return nullptr;
    }
    unsigned start = base == nullptr ? 0 : libc::resolve_locale(base)->utf8_categories;
    unsigned chosen;
    if (!libc::apply_locale_name(static_cast<unsigned>(category_mask), locale, start, &chosen)) {
        errno = ENOENT;
        return nullptr;
    }
    return libc::locale_object(chosen);
}

[[gnu::weak]] locale_t duplocale(locale_t locale)
{
    if (locale == nullptr) {
        errno = EINVAL;
        return nullptr;
    }
    return libc::resolve_locale(locale);
}

[[gnu::weak]] void freelocale(locale_t) {}

[[gnu::weak]] locale_t uselocale(locale_t locale)
{
    locale_t previous = libc::thread_locale;
    if (locale != nullptr) {
        libc::thread_locale = locale;
        libc::update_effective_locale();
    }
    return previous;
}

[[gnu::weak]] size_t __oslibc_mb_cur_max(void) { return libc::current_locale_is_utf8() ? 4 : 1; }

}  // extern "C"
