// Compiled, never run: the library's own declarations of the run-time entry
// points must agree with the compiler's <cxxabi.h>, or this file does not
// build.
#include <cxxabi.h>

#include "libc/cxx/cxx.h"
