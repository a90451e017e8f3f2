/* With the compiler's builtins, neither call is made: the length of a
 * literal is a constant and an 8-byte copy is one move. */
#include <string.h>

unsigned long literal_length(void) { return strlen("hosted"); }

void copy_word(void *to, const void *from) { memcpy(to, from, 8); }
