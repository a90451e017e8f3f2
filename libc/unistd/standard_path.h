// The search path that finds the standard utilities: what confstr gives
// for _CS_PATH and what the exec p forms search when PATH is unset.
#ifndef LIBC_UNISTD_STANDARD_PATH_H
#define LIBC_UNISTD_STANDARD_PATH_H

namespace libc {

constexpr const char STANDARD_PATH[] = "/bin:/usr/bin";

}  // namespace libc

#endif
