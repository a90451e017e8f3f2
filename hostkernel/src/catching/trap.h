// Catching the program's calls by a trap (int 0x80, and a native syscall
// from the program's code, which is refused), and reporting a signal that
// ends the program or a failure of hostkernel's own.
#ifndef HK_TRAP_H
#define HK_TRAP_H

#include "loading/elf_loader.h"

#include <string>
#include <vector>

namespace hk {

// An exception nothing catches (out of memory, say) ends hostkernel with
// one "internal error" line and status EXIT_INTERNAL.
void install_failure_handler();

// Installs the signal handlers and the seccomp filter that traps every
// int 0x80 and every native syscall from the `code` ranges.  False, with
// `error`, when either cannot be installed.
bool install_trap(const std::vector<CodeRange> &code, std::string &error);

}  // namespace hk

#endif
