// The C locale's texts, nl_langinfo's table: the names of days and months,
// the date and time formats, AM and PM.  strftime and asctime take their
// names and formats from here, so there is one copy of each.
#ifndef LIBC_LOCALE_C_LOCALE_H
#define LIBC_LOCALE_C_LOCALE_H

#include <langinfo.h>

namespace libc {

// The text of item, or "" for an item the table does not have.
const char *c_locale_text(nl_item item);

// Day 0 to 6 (Sunday first) or month 0 to 11 by the item of the first
// (DAY_1, ABDAY_1, MON_1, ABMON_1); "?" for an index outside the range.
const char *c_locale_name(nl_item first, int index, int count);

}  // namespace libc

#endif
