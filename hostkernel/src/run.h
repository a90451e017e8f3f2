// Starting a program under hostkernel.
#ifndef HK_RUN_H
#define HK_RUN_H

#include "options/options.h"

namespace hk {

// Sets up everything and runs the program; returns only on failure, with
// the exit status.
int run(const Options &options, char **environment, char *self_name);

}  // namespace hk

#endif
