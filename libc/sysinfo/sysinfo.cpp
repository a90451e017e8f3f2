// What the system has: one processor, no figures for memory or load.
#include <errno.h>
#include <sys/sysinfo.h>

#include "libc/sys/syscall.h"

using namespace libc;

extern "C" {

[[gnu::weak]] int get_nprocs(void) { return 1; }

[[gnu::weak]] int get_nprocs_conf(void) { return 1; }

[[gnu::weak]] long get_phys_pages(void) { return sys_fail(ENOSYS); }

[[gnu::weak]] long get_avphys_pages(void) { return sys_fail(ENOSYS); }

[[gnu::weak]] int sysinfo(struct sysinfo *) { return sys_fail(ENOSYS); }

}  // extern "C"
