// The OS's settings for the compiler's C++ headers, read by their
// bits/c++config.h in place of the ones written for Linux's C library.
#ifndef _GLIBCXX_OS_DEFINES
#define _GLIBCXX_OS_DEFINES 1

// No compiled C++ library stands behind the headers, so nothing is
// explicitly instantiated elsewhere: std::string and the rest are
// instantiated in the program from the very headers it was compiled with,
// whatever their version, -std= or ABI choice.
#undef _GLIBCXX_EXTERN_TEMPLATE
#define _GLIBCXX_EXTERN_TEMPLATE 0

// Threads are always taken to be running: the reference counts of
// shared_ptr and the like are updated with the compiler's atomic builtins,
// inline, rather than chosen at run time by whether a weak pthread symbol
// is linked.
#define _GLIBCXX_GTHREAD_USE_WEAK 0

// The name of locale_t that the headers' C locale model uses.
typedef struct __locale_struct *__locale_t;

// The classes of ctype_base::mask, which the headers name as the C
// library's character-class bits.  Under C++20 <memory> and <chrono>
// include the iostreams' headers, which name them; iostreams themselves
// need a compiled C++ library and do not link.
enum {
    _ISupper = 1 << 0,
    _ISlower = 1 << 1,
    _ISalpha = 1 << 2,
    _ISdigit = 1 << 3,
    _ISxdigit = 1 << 4,
    _ISspace = 1 << 5,
    _ISprint = 1 << 6,
    _ISgraph = 1 << 7,
    _ISblank = 1 << 8,
    _IScntrl = 1 << 9,
    _ISpunct = 1 << 10,
    _ISalnum = 1 << 11,
};

#endif
