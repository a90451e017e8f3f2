// The public headers compile as C++ and declare C-linkage functions.
#include "all_headers.h"

extern "C" int headers_cxx_check() { return EOF + BUFSIZ + O_CREAT + ENOSYS; }
