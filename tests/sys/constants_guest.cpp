// Prints every constant of constants_list.h as "EXPRESSION VALUE" lines on
// standard output, then perror's line for each number from -1 to 140 on
// standard error, for constants_compare to check against the host.
#include <aio.h>
#include <arpa/inet.h>
#include <cpio.h>
#include <endian.h>
#include <fmtmsg.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <semaphore.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/param.h>
#include <sys/resource.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <sys/statvfs.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <sysexits.h>
#include <tar.h>
#include <termios.h>
#include <ulimit.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stddef.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

int main()
{
#define CONSTANT(expr) printf("%s %ld\n", #expr, static_cast<long>(expr));
#include "tests/sys/constants_list.h"
#include "tests/sys/posix_constants_list.h"
#undef CONSTANT
    for (int number = -1; number <= 140; ++number) {
        char prefix[16];
        snprintf(prefix, sizeof prefix, "%d", number);
        errno = number;
        perror(prefix);
    }
    return 0;
}
