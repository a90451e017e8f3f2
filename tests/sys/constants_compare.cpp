// Checks the library's constants and perror's texts against the host's:
// runs constants_guest under hostkernel and compares each line with what
// the same expressions give under the host's headers, and each perror line
// with the host's strerror text.
//
//   constants_compare HOSTKERNEL GUEST WORKDIR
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
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> expected_constants()
{
    std::vector<std::string> lines;
#define CONSTANT(expr) lines.push_back(std::string(#expr) + " " + std::to_string(static_cast<long>(expr)));
#include "tests/sys/constants_list.h"
#include "tests/sys/posix_constants_list.h"
#undef CONSTANT
    return lines;
}

// The system keeps texts of its own for a few numbers, and one text for
// every number without a name.
std::string expected_text(int number)
{
    switch (number) {
    case EIO: return "I/O error";
    case ENOMEM: return "Out of memory";
    case ENOTTY: return "Not a tty";
    case ENOSPC: return "No space left";
    case ERANGE: return "Result too large";
    }
    std::string host = strerror(number);
    if (host.rfind("Unknown error", 0) == 0)
        return "Unknown error";
    return host;
}

std::vector<std::string> expected_perror_lines()
{
    std::vector<std::string> lines;
    for (int number = -1; number <= 140; ++number)
        lines.push_back(std::to_string(number) + ": " + expected_text(number));
    return lines;
}

std::vector<std::string> read_lines(const std::string &path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Runs the guest with its standard output and error in files; its status.
int run_guest(const char *hostkernel, const char *guest, const std::string &out, const std::string &err)
{
    pid_t pid = fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (o < 0 || e < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0)
            _exit(127);
        execl(hostkernel, hostkernel, guest, static_cast<char *>(nullptr));
        _exit(127);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int compare(const char *what, const std::vector<std::string> &want, const std::vector<std::string> &got)
{
    int differences = 0;
    size_t n = want.size() > got.size() ? want.size() : got.size();
    for (size_t i = 0; i < n; ++i) {
        const std::string &w = i < want.size() ? want[i] : "(nothing)";
        const std::string &g = i < got.size() ? got[i] : "(nothing)";
        if (w != g) {
            printf("%s line %zu: host \"%s\", library \"%s\"\n", what, i + 1, w.c_str(), g.c_str());
            ++differences;
        }
    }
    printf("%s: %zu lines, %d differ\n", what, want.size(), differences);
    return differences;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 4) {
        fprintf(stderr, "usage: constants_compare HOSTKERNEL GUEST WORKDIR\n");
        return 2;
    }
    std::string out = std::string(argv[3]) + "/constants.out";
    std::string err = std::string(argv[3]) + "/constants.err";
    int status = run_guest(argv[1], argv[2], out, err);
    if (status != 0) {
        printf("guest ended with status %d\n", status);
        return 1;
    }
    int differences = compare("constants", expected_constants(), read_lines(out));
    differences += compare("perror", expected_perror_lines(), read_lines(err));
    return differences == 0 ? 0 : 1;
}
