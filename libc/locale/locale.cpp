// The C locale, the only one there is.  setlocale names it for "C",
// "POSIX" and "" and refuses every other name; the locale objects are one
// shared record that nobody owns.
#include <errno.h>
#include <limits.h>
#include <locale.h>
#include <string.h>

struct __locale_struct {
    int unused;
};

namespace libc {

constinit __locale_struct c_locale_object = {0};

// Writable because setlocale and localeconv hand out char *; the caller
// must not change them, and nothing here depends on their contents.
constinit char c_locale_name[] = "C";
constinit char locale_empty[] = "";
constinit char locale_decimal_point[] = ".";

constinit lconv c_locale_conventions = {
    locale_decimal_point, locale_empty, locale_empty, locale_empty, locale_empty,
    locale_empty,         locale_empty, locale_empty, locale_empty, locale_empty,
    CHAR_MAX,             CHAR_MAX,     CHAR_MAX,     CHAR_MAX,     CHAR_MAX,
    CHAR_MAX,             CHAR_MAX,     CHAR_MAX,     CHAR_MAX,     CHAR_MAX,
    CHAR_MAX,             CHAR_MAX,     CHAR_MAX,     CHAR_MAX,
};

constinit locale_t thread_locale = LC_GLOBAL_LOCALE;

static bool names_c_locale(const char *name)
{
    return strcmp(name, "C") == 0 || strcmp(name, "POSIX") == 0 || name[0] == '\0';
}

}  // namespace libc

extern "C" {

[[gnu::weak]] char *setlocale(int category, const char *locale)
{
    if (category < LC_CTYPE || category > LC_ALL)
        return nullptr;
    if (locale != nullptr && !libc::names_c_locale(locale))
        return nullptr;
    return libc::c_locale_name;
}

[[gnu::weak]] struct lconv *localeconv(void) { return &libc::c_locale_conventions; }

[[gnu::weak]] locale_t newlocale(int category_mask, const char *locale, locale_t)
{
    if ((category_mask & ~LC_ALL_MASK) != 0 || locale == nullptr) {
        errno = EINVAL;
        return nullptr;
    }
    if (!libc::names_c_locale(locale)) {
        errno = ENOENT;
        return nullptr;
    }
    return &libc::c_locale_object;
}

[[gnu::weak]] locale_t duplocale(locale_t locale)
{
    if (locale == nullptr) {
        errno = EINVAL;
        return nullptr;
    }
    return &libc::c_locale_object;
}

[[gnu::weak]] void freelocale(locale_t) {}

[[gnu::weak]] locale_t uselocale(locale_t locale)
{
    locale_t previous = libc::thread_locale;
    if (locale != nullptr)
        libc::thread_locale = locale;
    return previous;
}

}  // extern "C"
