// A character's properties in either locale, for <wctype.h>, wcwidth and
// anything else that classifies wide characters: Unicode's in C.UTF-8
// (libc/wctype/tables.h, generated), ASCII's in C, where every character
// beyond U+007F has the record of no character.
#ifndef LIBC_WCTYPE_PROPERTIES_H
#define LIBC_WCTYPE_PROPERTIES_H

#include <stdint.h>

#include "libc/wctype/tables.h"

namespace libc {

constexpr uint16_t CLASS_ALNUM = CLASS_ALPHA | CLASS_DIGIT;

inline const character_properties &properties_of(uint32_t c, bool utf8)
{
    if (c > (utf8 ? 0x10FFFFu : 0x7Fu))
        return PROPERTY_RECORDS[0];
    unsigned block = PROPERTY_BLOCK_OF[c / PROPERTY_BLOCK];
    return PROPERTY_RECORDS[PROPERTY_INDEX[block * PROPERTY_BLOCK + c % PROPERTY_BLOCK]];
}

inline bool has_class(uint32_t c, uint16_t classes, bool utf8)
{
    return (properties_of(c, utf8).classes & classes) != 0;
}

inline uint32_t upper_case_of(uint32_t c, bool utf8)
{
    return c + static_cast<uint32_t>(properties_of(c, utf8).to_upper);
}

inline uint32_t lower_case_of(uint32_t c, bool utf8)
{
    return c + static_cast<uint32_t>(properties_of(c, utf8).to_lower);
}

}  // namespace libc

#endif
