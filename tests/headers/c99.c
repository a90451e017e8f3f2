/* The public headers compile as strict C99 and C11. */
#include "all_headers.h"

int headers_c99_check(void) { return EOF + BUFSIZ + O_CREAT + ENOSYS; }
