// The locale objects and which of them is in force: what every function
// that depends on the locale reads, kept apart from setlocale so that
// asking for the current encoding links nothing else.
#include <locale.h>

#include "libc/locale/multibyte.h"

namespace libc {

struct locale_table {
    __locale_struct objects[LOCALE_COMBINATIONS];
};

constexpr locale_table build_locale_table()
{
    locale_table t{};
    for (int i = 0; i < LOCALE_COMBINATIONS; ++i)
        t.objects[i].utf8_categories = static_cast<unsigned char>(i);
    return t;
}

constinit locale_table locale_records = build_locale_table();

constinit unsigned global_utf8_categories = 0;
constinit locale_t thread_locale = LC_GLOBAL_LOCALE;
constinit locale_t effective_locale = &locale_records.objects[0];

locale_t locale_object(unsigned utf8_categories) { return &locale_records.objects[utf8_categories]; }

locale_t resolve_locale(locale_t locale)
{
    if (locale == LC_GLOBAL_LOCALE)
        return locale_object(global_utf8_categories);
    return locale == nullptr ? locale_object(0) : locale;
}

void update_effective_locale() { effective_locale = resolve_locale(thread_locale); }

}  // namespace libc
