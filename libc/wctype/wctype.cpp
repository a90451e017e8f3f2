// <wctype.h>: classes and case mappings from the generated property
// tables, in the current locale or a given one.
#include <string.h>
#include <wctype.h>

#include "libc/locale/multibyte.h"
#include "libc/wctype/properties.h"

namespace libc {
namespace {

struct class_name {
    const char *name;
    uint16_t classes;
};

constexpr class_name CLASS_NAMES[] = {
    {"alnum", CLASS_ALNUM}, {"alpha", CLASS_ALPHA}, {"blank", CLASS_BLANK},
    {"cntrl", CLASS_CNTRL}, {"digit", CLASS_DIGIT}, {"graph", CLASS_GRAPH},
    {"lower", CLASS_LOWER}, {"print", CLASS_PRINT}, {"punct", CLASS_PUNCT},
    {"space", CLASS_SPACE}, {"upper", CLASS_UPPER}, {"xdigit", CLASS_XDIGIT},
};

constexpr wctrans_t TRANS_TOUPPER = 1;
constexpr wctrans_t TRANS_TOLOWER = 2;

bool in_class(wint_t c, uint16_t classes, locale_t locale)
{
    return has_class(c, classes, locale_is_utf8(locale));
}

bool in_current_class(wint_t c, uint16_t classes)
{
    return has_class(c, classes, current_locale_is_utf8());
}

wctype_t type_named(const char *name)
{
    for (const class_name &n : CLASS_NAMES)
        if (strcmp(name, n.name) == 0)
            return n.classes;
    return 0;
}

wctrans_t mapping_named(const char *name)
{
    if (strcmp(name, "toupper") == 0)
        return TRANS_TOUPPER;
    if (strcmp(name, "tolower") == 0)
        return TRANS_TOLOWER;
    return 0;
}

wint_t apply_mapping(wint_t c, wctrans_t mapping, bool utf8)
{
    if (mapping == TRANS_TOUPPER)
        return upper_case_of(c, utf8);
    if (mapping == TRANS_TOLOWER)
        return lower_case_of(c, utf8);
    return c;
}

}  // namespace
}  // namespace libc

using libc::in_class;
using libc::in_current_class;

extern "C" {

[[gnu::weak]] int iswalnum(wint_t c) { return in_current_class(c, libc::CLASS_ALNUM); }
[[gnu::weak]] int iswalpha(wint_t c) { return in_current_class(c, libc::CLASS_ALPHA); }
[[gnu::weak]] int iswblank(wint_t c) { return in_current_class(c, libc::CLASS_BLANK); }
[[gnu::weak]] int iswcntrl(wint_t c) { return in_current_class(c, libc::CLASS_CNTRL); }
[[gnu::weak]] int iswdigit(wint_t c) { return in_current_class(c, libc::CLASS_DIGIT); }
[[gnu::weak]] int iswgraph(wint_t c) { return in_current_class(c, libc::CLASS_GRAPH); }
[[gnu::weak]] int iswlower(wint_t c) { return in_current_class(c, libc::CLASS_LOWER); }
[[gnu::weak]] int iswprint(wint_t c) { return in_current_class(c, libc::CLASS_PRINT); }
[[gnu::weak]] int iswpunct(wint_t c) { return in_current_class(c, libc::CLASS_PUNCT); }
[[gnu::weak]] int iswspace(wint_t c) { return in_current_class(c, libc::CLASS_SPACE); }
[[gnu::weak]] int iswupper(wint_t c) { return in_current_class(c, libc::CLASS_UPPER); }
[[gnu::weak]] int iswxdigit(wint_t c) { return in_current_class(c, libc::CLASS_XDIGIT); }

[[gnu::weak]] int iswalnum_l(wint_t c, locale_t l) { return in_class(c, libc::CLASS_ALNUM, l); }
[[gnu::weak]] int iswalpha_l(wint_t c, locale_t l) { return in_class(c, libc::CLASS_ALPHA, l); }
[[gnu::weak]] int iswblank_l(wint_t c, locale_t l) { return in_class(c, libc::CLASS_BLANK, l); }
[[gnu::weak]] int iswcntrl_l(wint_t c, locale_t l) { return in_class(c, libc::CLASS_CNTRL, l); }
[[gnu::weak]] int iswdigit_l(wint_t c, locale_t l) { return in_class(c, libc::CLASS_DIGIT, l); }
[[gnu::weak]] int iswgraph_l(wint_t c, locale_t l) { return in_class(c, libc::CLASS_GRAPH, l); }
[[gnu::weak]] int iswlower_l(wint_t c, locale_t l) { return in_class(c, libc::CLASS_LOWER, l); }
[[gnu::weak]] int iswprint_l(wint_t c, locale_t l) { return in_class(c, libc::CLASS_PRINT, l); }
[[gnu::weak]] int iswpunct_l(wint_t c, locale_t l) { return in_class(c, libc::CLASS_PUNCT, l); }
[[gnu::weak]] int iswspace_l(wint_t c, locale_t l) { return in_class(c, libc::CLASS_SPACE, l); }
[[gnu::weak]] int iswupper_l(wint_t c, locale_t l) { return in_class(c, libc::CLASS_UPPER, l); }
[[gnu::weak]] int iswxdigit_l(wint_t c, locale_t l) { return in_class(c, libc::CLASS_XDIGIT, l); }

[[gnu::weak]] wctype_t wctype(const char *name) { return libc::type_named(name); }
[[gnu::weak]] wctype_t wctype_l(const char *name, locale_t) { return libc::type_named(name); }

// A type that wctype did not give (0 among them) is no class.
[[gnu::weak]] int iswctype(wint_t c, wctype_t type)
{
    return type <= 0xFFFF && in_current_class(c, static_cast<uint16_t>(type));
}

[[gnu::weak]] int iswctype_l(wint_t c, wctype_t type, locale_t l)
{
    return type <= 0xFFFF && in_class(c, static_cast<uint16_t>(type), l);
}

[[gnu::weak]] wint_t towupper(wint_t c) { return libc::upper_case_of(c, libc::current_locale_is_utf8()); }
[[gnu::weak]] wint_t towlower(wint_t c) { return libc::lower_case_of(c, libc::current_locale_is_utf8()); }
[[gnu::weak]] wint_t towupper_l(wint_t c, locale_t l) { return libc::upper_case_of(c, libc::locale_is_utf8(l)); }
[[gnu::weak]] wint_t towlower_l(wint_t c, locale_t l) { return libc::lower_case_of(c, libc::locale_is_utf8(l)); }

[[gnu::weak]] wctrans_t wctrans(const char *name) { return libc::mapping_named(name); }
[[gnu::weak]] wctrans_t wctrans_l(const char *name, locale_t) { return libc::mapping_named(name); }

[[gnu::weak]] wint_t towctrans(wint_t c, wctrans_t mapping)
{
    return libc::apply_mapping(c, mapping, libc::current_locale_is_utf8());
}

[[gnu::weak]] wint_t towctrans_l(wint_t c, wctrans_t mapping, locale_t l)
{
    return libc::apply_mapping(c, mapping, libc::locale_is_utf8(l));
}

}  // extern "C"
