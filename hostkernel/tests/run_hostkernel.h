// What the end-to-end tests share: starting the built hostkernel in a
// child, collecting what it writes, and the scratch files around a run.
#ifndef HK_TESTS_RUN_HOSTKERNEL_H
#define HK_TESTS_RUN_HOSTKERNEL_H

#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace hk_test {

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// In the child: replaces it with `hostkernel` run with `args` (argv[0] is
// `hostkernel` itself); status 127 when that is impossible.
[[noreturn]] inline void exec_hostkernel(const std::string &hostkernel, const std::vector<std::string> &args)
{
    std::string self = hostkernel;
    std::vector<std::string> copy = args;
    std::vector<char *> argv;
    argv.push_back(self.data());
    for (std::string &a : copy)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(hostkernel.c_str(), argv.data());
    _exit(127);
}

// A wait status as one number: the exit status, or 1000 + the signal.
inline int exit_code(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status); }

// After a poll of `pipes` (the child's stdout, then its stderr): appends
// what each has ready to `out` or `err` while that holds less than
// `limit` bytes, and closes a pipe at its end (its fd becomes -1).
// Returns how many of the two are still open.
inline int take_output(pollfd (&pipes)[2], std::string &out, std::string &err, size_t limit = SIZE_MAX)
{
    int open_count = 0;
    for (int i = 0; i < 2; ++i) {
        pollfd &p = pipes[i];
        if (p.fd >= 0 && (p.revents & (POLLIN | POLLHUP))) {
            char buf[4096];
            ssize_t n = read(p.fd, buf, sizeof buf);
            std::string &text = i == 0 ? out : err;
            if (n <= 0) {
                close(p.fd);
                p.fd = -1;
            } else if (text.size() < limit) {
                text.append(buf, static_cast<size_t>(n));
            }
        }
        if (p.fd >= 0)
            ++open_count;
    }
    return open_count;
}

// A new directory /tmp/<prefix>_XXXXXX (or /tmp itself, after a test
// failure, when none can be made).
inline std::string scratch_dir(const std::string &prefix)
{
    std::string pattern = "/tmp/" + prefix + "_XXXXXX";
    const char *dir = mkdtemp(pattern.data());
    EXPECT_NE(dir, nullptr);
    return dir ? dir : "/tmp";
}

// Writes `bytes` to `path` with `mode`; returns `path`.
inline std::string write_file(const std::string &path, const std::vector<unsigned char> &bytes, mode_t mode = 0755)
{
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    f.close();
    chmod(path.c_str(), mode);
    return path;
}

inline std::string read_file(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

inline bool has(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

inline size_t count_of(const std::string &text, const std::string &part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

}  // namespace hk_test

#endif
