/* The old name of <string.h>'s memory functions. */
#ifndef _MEMORY_H
#define _MEMORY_H

#include <string.h>

#endif
