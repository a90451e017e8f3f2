// swab: exchanges adjacent bytes.  Of an odd count the last byte is not
// copied.
#include <unistd.h>

extern "C" {

[[gnu::weak]] void swab(const void *from, void *to, ssize_t n)
{
    const unsigned char *source = static_cast<const unsigned char *>(from);
    unsigned char *target = static_cast<unsigned char *>(to);
    for (ssize_t i = 0; i + 1 < n; i += 2) {
        unsigned char first = source[i];
        unsigned char second = source[i + 1];
        target[i] = second;
        target[i + 1] = first;
    }
}

}  // extern "C"
