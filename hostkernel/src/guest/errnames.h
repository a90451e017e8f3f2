// Error numbers by name: the OS's numbers equal the host's, so the host's
// own tables serve for both.
#ifndef HK_ERRNAMES_H
#define HK_ERRNAMES_H

#include <string_view>

namespace hk {

// "ENOENT" for 2; nullptr for a number without a name.
const char *errno_name(int number);
// "No such file or directory" for 2; "Unknown error" when unnamed.
const char *errno_text(int number);
// 2 for "ENOENT" (EWOULDBLOCK, EDEADLOCK and ENOTSUP too); -1 when the name
// is unknown.
int errno_from_name(std::string_view name);

}  // namespace hk

#endif
