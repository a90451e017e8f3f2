// The time zone: always UTC, whatever TZ says.
#include <time.h>

namespace libc {
namespace {
constinit char utc_name[] = "UTC";
}
}  // namespace libc

extern "C" {

[[gnu::weak]] constinit char *tzname[2] = {libc::utc_name, libc::utc_name};
[[gnu::weak]] constinit long timezone = 0;
[[gnu::weak]] constinit int daylight = 0;

[[gnu::weak]] void tzset(void) {}

}  // extern "C"
