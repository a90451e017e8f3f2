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

// Installs the signal handlers and what turns the program's int 0x80 (and
// native syscalls) into SIGSYS: Linux's syscall user dispatch for every
// call from below CODE_CEILING where the host kernel has it (and unless
// `seccomp`), else a seccomp filter for every int 0x80 and the native
// syscalls from the `code` ranges.  False, with `error`, when none can be
// installed.
bool install_trap(const std::vector<CodeRange> &code, bool seccomp, std::string &error);

}  // namespace hk

#endif
