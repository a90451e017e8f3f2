// nl_langinfo: the C locale's texts, one table indexed by item.
#include <langinfo.h>

#include "libc/locale/c_locale.h"
#include "libc/locale/multibyte.h"

namespace libc {

constexpr const char *LANGINFO_TEXTS[] = {
    "ANSI_X3.4-1968",
    "%a %b %e %H:%M:%S %Y",
    "%m/%d/%y",
    "%H:%M:%S",
    "%I:%M:%S %p",
    "AM",
    "PM",
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday",
    "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat",
    "January", "February", "March", "April", "May", "June",
    "July", "August", "September", "October", "November", "December",
    "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec",
    "",  // ERA
    "",  // ERA_D_FMT
    "",  // ALT_DIGITS
    "",  // ERA_D_T_FMT
    "",  // ERA_T_FMT
    ".",
    "",
    "^[yY]",
    "^[nN]",
    "-",
};

constexpr int LANGINFO_COUNT = sizeof LANGINFO_TEXTS / sizeof LANGINFO_TEXTS[0];
static_assert(LANGINFO_COUNT == CRNCYSTR + 1, "one text per item");

const char *c_locale_text(nl_item item)
{
    return item >= 0 && item < LANGINFO_COUNT ? LANGINFO_TEXTS[item] : "";
}

const char *c_locale_name(nl_item first, int index, int count)
{
    return index >= 0 && index < count ? c_locale_text(first + index) : "?";
}

}  // namespace libc

extern "C" {

// The caller must not change the text, whose type alone is char *.  The
// locales differ only in their codeset.
[[gnu::weak]] char *nl_langinfo_l(nl_item item, locale_t locale)
{
    if (item == CODESET && libc::locale_is_utf8(locale))
        return const_cast<char *>("UTF-8");
    return const_cast<char *>(libc::c_locale_text(item));
}

[[gnu::weak]] char *nl_langinfo(nl_item item) { return nl_langinfo_l(item, libc::effective_locale); }

}  // extern "C"
