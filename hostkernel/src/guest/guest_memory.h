// Copies to and from the program's memory that never fault: every access
// goes through process_vm_readv/process_vm_writev on hostkernel's own pid,
// so a bad pointer gives an error instead of a crash.
#ifndef HK_GUEST_MEMORY_H
#define HK_GUEST_MEMORY_H

#include <sys/types.h>

#include <cstddef>
#include <cstdint>

namespace hk {

// Called at start-up and in a forked child.
void guest_memory_set_pid(pid_t pid);

bool guest_read(uint64_t address, void *out, size_t length);
bool guest_write(uint64_t address, const void *data, size_t length);

// Copies the NUL-terminated string at address into out (cap bytes, NUL
// included).  Returns its length, -EFAULT, or -ENAMETOOLONG when it does
// not fit.
long guest_read_string(uint64_t address, char *out, size_t cap);

// Copies up to length bytes; returns how many could be read (0 for none).
size_t guest_read_some(uint64_t address, void *out, size_t length);

}  // namespace hk

#endif
