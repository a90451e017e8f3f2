// Copying a 32 MB file through a stream, under hostkernel --direct with
// C's rules (copy_program built with the iso layer) against the same
// program built natively with the host C library, in turn, each run a
// whole process.  Prints the median wall time of each and the median of
// the pairwise ratios, for fread/fwrite of 64 KiB and for getc/putc; the
// copies are checked against the source.  argv[1]: the number of runs of
// each (default 9).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/process_timing.h"

namespace {

using process_timing::median;
using process_timing::timed_run;

constexpr size_t FILE_BYTES = 32u << 20;

std::string contents(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char **argv)
{
    int runs = argc > 1 ? std::atoi(argv[1]) : 9;
    if (runs < 1)
        runs = 1;
    char pattern[] = "/tmp/copy_ratio_XXXXXX";
    if (!mkdtemp(pattern)) {
        std::perror("copy_ratio: mkdtemp");
        return 1;
    }
    const std::string scratch = pattern;
    const std::string source = scratch + "/source";
    {
        std::string data(FILE_BYTES, '\0');
        unsigned x = 12345;
        for (char &c : data) {
            x = x * 1103515245u + 12345u;
            c = static_cast<char>(x >> 24);
        }
        std::ofstream(source, std::ios::binary).write(data.data(), static_cast<std::streamsize>(data.size()));
    }
    int status = 0;
    for (const char *mode : {"block", "bytes"}) {
        std::vector<std::string> os = {HOSTKERNEL_PATH, "--direct", "--map=/tmp=" + scratch, COPY_PROGRAM_PATH,
                                       mode, "/tmp/source", "/tmp/os_copy"};
        std::vector<std::string> native = {COPY_NATIVE_PATH, mode, source, scratch + "/native_copy"};
        std::vector<double> a, b, ratio;
        for (int i = -1; i < runs; ++i) {  // the first round warms up
            double o = timed_run(os), n = timed_run(native);
            if (o < 0 || n < 0) {
                std::fprintf(stderr, "copy_ratio: a %s run failed\n", mode);
                status = 1;
                break;
            }
            if (i < 0)
                continue;
            a.push_back(o);
            b.push_back(n);
            ratio.push_back(o / n);
        }
        std::string original = contents(source);
        if (contents(scratch + "/os_copy") != original || contents(scratch + "/native_copy") != original) {
            std::fprintf(stderr, "copy_ratio: a %s copy differs from its source\n", mode);
            status = 1;
        }
        std::printf("copy of 32 MB by %s, median of %d runs: native %.1f ms, hostkernel --direct with "
                    "--oslibc-iso %.1f ms; ratio (median of pairs) %.2f\n",
                    std::string(mode) == "block" ? "fread/fwrite of 64 KiB" : "getc/putc", runs, median(b) * 1e3,
                    median(a) * 1e3, median(ratio));
    }
    for (const char *name : {"/source", "/os_copy", "/native_copy"})
        unlink((scratch + name).c_str());
    rmdir(scratch.c_str());
    return status;
}
