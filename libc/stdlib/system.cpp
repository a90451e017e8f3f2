// There is no command processor: system(NULL) says so, and any command is
// refused without running anything.
#include <stdlib.h>

extern "C" [[gnu::weak]] int system(const char *command) { return command == nullptr ? 0 : -1; }
