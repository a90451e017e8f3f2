// Compiled, never run: the library's declarations of the pieces the
// compiler's C++ headers call out of line must agree with the headers'
// own, or this file does not build.
#include <exception>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>

#include "libc/cxx/support.h"
