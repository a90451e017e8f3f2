#ifndef _ALLOCA_H
#define _ALLOCA_H

#include <stddef.h>

/* Space in the caller's frame, released when the caller returns. */
#define alloca(size) __builtin_alloca(size)

#endif
