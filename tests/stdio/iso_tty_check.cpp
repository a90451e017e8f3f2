// Runs iso_tty_guest under hostkernel with a pseudo-terminal as its
// standard input and output, answers its prompt, and checks on the trace
// that output reached the terminal a line at a time (the prompt before the
// read that waits for the answer) and that the guest saw line buffering.
//
//   iso_tty_check HOSTKERNEL GUEST TRACE_FILE
#include <fcntl.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

bool fail(const std::string &what)
{
    fprintf(stderr, "iso_tty_check: %s\n", what.c_str());
    return false;
}

// Reads what the guest writes to the terminal until it ends; answers the
// prompt once it shows.
std::string talk(int master, const char *prompt, const char *answer)
{
    std::string seen;
    bool answered = false;
    for (;;) {
        pollfd p = {master, POLLIN, 0};
        if (poll(&p, 1, 10000) <= 0)
            break;
        char chunk[512];
        ssize_t got = read(master, chunk, sizeof chunk);
        if (got <= 0)
            break;  // EIO once the guest has closed its side
        seen.append(chunk, static_cast<size_t>(got));
        if (!answered && seen.find(prompt) != std::string::npos) {
            answered = true;
            if (write(master, answer, strlen(answer)) < 0)
                break;
        }
    }
    return seen;
}

std::vector<std::string> writes_on_1(const char *trace_path)
{
    std::ifstream in(trace_path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("write(1, ", 0) == 0)
            lines.push_back(line);
    return lines;
}

long index_of(const char *trace_path, const std::string &prefix)
{
    std::ifstream in(trace_path);
    long i = 0;
    for (std::string line; std::getline(in, line); ++i)
        if (line.rfind(prefix, 0) == 0)
            return i;
    return -1;
}

bool check(const char *hostkernel, const char *guest, const char *trace_path)
{
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
        return fail("no pseudo-terminal");
    const char *slave_name = ptsname(master);
    pid_t child = fork();
    if (child < 0)
        return fail("fork");
    if (child == 0) {
        setsid();
        int slave = open(slave_name, O_RDWR);
        if (slave < 0)
            _exit(126);
        termios t;
        if (tcgetattr(slave, &t) == 0) {
            t.c_lflag &= ~static_cast<tcflag_t>(ECHO);
            t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
            tcsetattr(slave, TCSANOW, &t);
        }
        dup2(slave, 0);
        dup2(slave, 1);
        close(slave);
        close(master);
        std::string trace = std::string("--trace=") + trace_path;
        execl(hostkernel, hostkernel, trace.c_str(), guest, static_cast<char *>(nullptr));
        _exit(127);
    }
    std::string seen = talk(master, "prompt? ", "q\n");
    int status = 0;
    waitpid(child, &status, 0);
    close(master);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return fail("the guest ended with status " + std::to_string(status));
    const char *expected = "line one\npartial\nprompt? modes 1 1 2 1 got q\n";
    if (seen != expected)
        return fail("the terminal showed \"" + seen + "\"");
    std::vector<std::string> writes = writes_on_1(trace_path);
    const char *wanted[] = {"write(1, \"line one\\n\", 9) = 9", "write(1, \"partial\\n\", 8) = 8",
                            "write(1, \"prompt? \", 8) = 8", "write(1, \"modes 1 1 2 1 got q\\n\", 20) = 20"};
    if (writes.size() != 4)
        return fail(std::to_string(writes.size()) + " writes on descriptor 1, not 4");
    for (size_t i = 0; i < 4; ++i)
        if (writes[i] != wanted[i])
            return fail("write " + std::to_string(i) + " was " + writes[i]);
    long prompt = index_of(trace_path, wanted[2]);
    long read = index_of(trace_path, "read(0, ");
    if (prompt < 0 || read < prompt)
        return fail("the prompt did not go out before the read");
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 4) {
        fprintf(stderr, "usage: %s HOSTKERNEL GUEST TRACE_FILE\n", argv[0]);
        return 2;
    }
    if (!check(argv[1], argv[2], argv[3]))
        return 1;
    printf("iso_tty_check: line buffering on a terminal verified\n");
    return 0;
}
