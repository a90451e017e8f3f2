// Byte helpers shared by the string functions: case folding and set
// membership, both on bytes taken as unsigned values.
#ifndef LIBC_STRING_BYTES_H
#define LIBC_STRING_BYTES_H

namespace libc {

// Folds exactly 'A' to 'Z'; every other byte, 128 to 255 included, stays.
inline unsigned char fold_case(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c;
}

// Whether byte c occurs in the string set (its terminator is not a member).
inline bool in_set(unsigned char c, const char *set)
{
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(set); *p; ++p)
        if (*p == c)
            return true;
    return false;
}

}  // namespace libc

#endif
