// Every public header compiles in each C++ mode, C++98 on: before C++11
// uchar.h declares char16_t and char32_t as names of their unsigned types,
// from C++11 on they are the language's own.
#include "all_headers.h"

extern "C" size_t headers_cxx_modes_check(char16_t *unit16, char32_t *unit32, mbstate_t *state)
{
    return mbrtoc16(unit16, "a", 1, state) + mbrtoc32(unit32, "a", 1, state) + sizeof(char16_t) * 10 +
           sizeof(char32_t);
}

#if __cplusplus < 201103L
typedef char size_of_char16_t_is_2[sizeof(char16_t) == 2 ? 1 : -1];
typedef char char16_t_is_unsigned[static_cast<char16_t>(-1) > 0 ? 1 : -1];
typedef char size_of_char32_t_is_4[sizeof(char32_t) == 4 ? 1 : -1];
#endif
