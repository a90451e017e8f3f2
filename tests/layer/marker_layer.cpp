// A layer for the tests: abs marks its results, so a test can tell whose
// abs it called.
#include <stdlib.h>

extern "C" [[gnu::weak]] int abs(int v) { return v < 0 ? 1000 - v : 1000 + v; }
