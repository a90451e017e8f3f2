// The lowest set bit: ffs, ffsl, ffsll.  Values are shifted as unsigned,
// so an argument with only the sign bit set gives the top position.
#include <strings.h>

namespace libc {

static int lowest_set_bit(unsigned long long v)
{
    if (v == 0)
        return 0;
    int position = 1;
    while ((v & 1) == 0) {
        v >>= 1;
        ++position;
    }
    return position;
}

}  // namespace libc

extern "C" {

[[gnu::weak]] int ffs(int i)
{
    return libc::lowest_set_bit(static_cast<unsigned int>(i));
}

[[gnu::weak]] int ffsl(long i)
{
    return libc::lowest_set_bit(static_cast<unsigned long>(i));
}

[[gnu::weak]] int ffsll(long long i)
{
    return libc::lowest_set_bit(static_cast<unsigned long long>(i));
}

}  // extern "C"
