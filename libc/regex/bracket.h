// What regcomp's and fnmatch's bracket expressions share.
#ifndef LIBC_REGEX_BRACKET_H
#define LIBC_REGEX_BRACKET_H

#include <ctype.h>
#include <stddef.h>
#include <string.h>

namespace libc {

// The two-byte closer ("x]") of a [x ... x] element whose text begins at
// p, or null.
template <typename Char>
const Char *find_closer(const Char *p, Char mark)
{
    for (; *p != '\0'; ++p)
        if (p[0] == mark && p[1] == ']')
            return p;
    return nullptr;
}

using class_test = int (*)(int);

// The test of the character class named by the length bytes at name, or null.
inline class_test find_class(const char *name, size_t length)
{
    struct class_name {
        const char *name;
        class_test test;
    };
    static constexpr class_name CLASSES[] = {
        {"alpha", isalpha}, {"upper", isupper}, {"lower", islower}, {"digit", isdigit},
        {"xdigit", isxdigit}, {"space", isspace}, {"print", isprint}, {"punct", ispunct},
        {"graph", isgraph}, {"cntrl", iscntrl}, {"blank", isblank}, {"alnum", isalnum},
    };
    for (const class_name &c : CLASSES)
        if (strlen(c.name) == length && memcmp(c.name, name, length) == 0)
            return c.test;
    return nullptr;
}

}  // namespace libc

#endif
