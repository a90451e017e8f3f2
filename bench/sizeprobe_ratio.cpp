// sizeprobe end to end under hostkernel against a native Linux program
// making the same system calls (sizeprobe_native), in turn, each run a
// whole process: from starting it to reaping it.  Prints the median wall
// time of each and the median of the pairwise ratios, for hostkernel
// --direct and for hostkernel trapped.  argv[1]: the number of runs of
// each (default 60).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/process_timing.h"

using process_timing::median;
using process_timing::timed_run;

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
