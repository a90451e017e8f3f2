#ifndef _MALLOC_H
#define _MALLOC_H

/* The allocation functions, and the one that only the general allocator
 * (linked with --oslibc-malloc=general) offers: malloc_usable_size, the
 * bytes a block from malloc and its relatives can hold. */
#include <stdlib.h>

#ifdef __cplusplus
extern "C" {
#endif

size_t malloc_usable_size(void *p);

#ifdef __cplusplus
}
#endif

#endif
