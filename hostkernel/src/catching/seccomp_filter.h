// The seccomp filter that catches the program's calls where syscall user
// dispatch is missing (or --seccomp asks for it).
#ifndef HK_SECCOMP_FILTER_H
#define HK_SECCOMP_FILTER_H

#include "loading/elf_loader.h"

#include <linux/filter.h>

#include <vector>

namespace hk {

// Traps every 32-bit call (int 0x80) and every native call issued from one
// of the `code` ranges (all below CODE_CEILING); every other call passes.
std::vector<sock_filter> seccomp_trap_filter(const std::vector<CodeRange> &code);

// Installs it for this process and every image it execs; false (errno
// set) when Linux refuses.
bool install_seccomp_filter(const std::vector<sock_filter> &filter);

}  // namespace hk

#endif
