#include "guest/errnames.h"

#include <string.h>

#include <cerrno>

namespace hk {

const char *errno_name(int number)
{
    if (number <= 0 || number > 4095)
        return nullptr;
    return strerrorname_np(number);
}

const char *errno_text(int number)
{
    const char *text = number > 0 && number <= 4095 ? strerrordesc_np(number) : nullptr;
    return text ? text : "Unknown error";
}

int errno_from_name(std::string_view name)
{
    // Second names of numbers the tables know by another one.
    static constexpr struct {
        const char *name;
        int number;
    } ALIASES[] = {{"EWOULDBLOCK", EAGAIN}, {"EDEADLOCK", EDEADLK}, {"ENOTSUP", EOPNOTSUPP}};
    for (const auto &alias : ALIASES)
        if (name == alias.name)
            return alias.number;
    for (int number = 1; number < 4096; ++number) {
        const char *candidate = strerrorname_np(number);
        if (candidate && name == candidate)
            return number;
    }
    return -1;
}

}  // namespace hk
