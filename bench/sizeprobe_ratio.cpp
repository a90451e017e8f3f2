// sizeprobe end to end under hostkernel against a native Linux program
// making the same system calls (sizeprobe_native), in turn, each run a
// whole process: from starting it to reaping it.  Prints the median wall
// time of each and the median of the pairwise ratios, for hostkernel
// --direct and for hostkernel trapped.  argv[1]: the number of runs of
// each (default 60).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char **environ;

namespace {

double now()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Runs argv with stdout on /dev/null; returns its wall time in seconds, or
// a negative number when it did not exit with status 0.
double timed_run(std::vector<std::string> argv)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<char *> pointers;
    for (std::string &a : argv)
        pointers.push_back(a.data());
    pointers.push_back(nullptr);
    double start = now();
    pid_t pid = 0;
    int rc = posix_spawn(&pid, pointers[0], &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    double elapsed = now() - start;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? elapsed : -1;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char **argv)
{
    int runs = argc > 1 ? std::atoi(argv[1]) : 60;
    if (runs < 1)
        runs = 1;
    char pattern[] = "/tmp/sizeprobe_ratio_XXXXXX";
    if (!mkdtemp(pattern)) {
        std::perror("sizeprobe_ratio: mkdtemp");
        return 1;
    }
    const std::string scratch = pattern;
    const std::vector<std::string> direct = {HOSTKERNEL_PATH, "--direct", "--map=/tmp=" + scratch, SIZEPROBE_PATH};
    const std::vector<std::string> trapped = {HOSTKERNEL_PATH, "--trapped", "--map=/tmp=" + scratch, SIZEPROBE_PATH};
    const std::vector<std::string> native = {SIZEPROBE_NATIVE_PATH, scratch + "/sizeprobe.dat"};

    std::vector<double> a, b, c, direct_ratio, trapped_ratio;
    for (int i = -1; i < runs; ++i) {  // the first round warms up
        double d = timed_run(direct), n = timed_run(native), t = timed_run(trapped);
        if (d < 0 || n < 0 || t < 0) {
            std::fprintf(stderr, "sizeprobe_ratio: a run failed\n");
            rmdir(scratch.c_str());
            return 1;
        }
        if (i < 0)
            continue;
        a.push_back(d);
        b.push_back(n);
        c.push_back(t);
        direct_ratio.push_back(d / n);
        trapped_ratio.push_back(t / n);
    }
    rmdir(scratch.c_str());
    std::printf("sizeprobe end to end, median of %d runs: native %.3f ms, hostkernel --direct %.3f ms, "
                "hostkernel trapped %.3f ms\n",
                runs, median(b) * 1e3, median(a) * 1e3, median(c) * 1e3);
    std::printf("ratios (median of pairs): direct/native = %.2f, trapped/native = %.2f\n", median(direct_ratio),
                median(trapped_ratio));
    return 0;
}
