// One processor; no memory figures.
#include <errno.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include "tests/harness/harness.h"

TEST(one_processor_and_no_memory_figures)
{
    CHECK_EQ(get_nprocs(), 1);
    CHECK_EQ(get_nprocs_conf(), 1);
    CHECK_EQ(get_nprocs(), static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN)));
    struct sysinfo info;
    errno = 0;
    CHECK_EQ(sysinfo(&info), -1);
    CHECK_EQ(errno, ENOSYS);
    errno = 0;
    CHECK_EQ(get_phys_pages(), -1);
    CHECK_EQ(errno, ENOSYS);
}
