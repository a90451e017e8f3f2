// Randomised comparison of the library's getopt, getopt_long and
// getopt_long_only with the host C library's, in the host's strict order
// (a leading '+', as this library always works).  Every vector ends with
// an operand, so an option never lacks its argument at the very end, the
// one place where POSIX (optind past argc) and the host (optind at argc)
// part; the table test covers that case.
//
//   getopt_compare HOSTKERNEL GUEST SCRATCH [CASES [SEED]]
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <random>
#include <string>
#include <vector>

#include "tests/getopt/compare_options.h"
#include "tests/harness/host_compare.h"

using namespace compare_getopt;

namespace {

struct test_case {
    int mode;
    std::string optstring;
    std::vector<std::string> args;
};

class generator {
  public:
    explicit generator(unsigned seed) : rng_(seed) {}

    test_case next()
    {
        test_case c;
        c.mode = pick(0, 2);
        if (pick(0, 3) == 0)
            c.optstring += ':';
        for (char letter : std::string("abcde")) {
            if (pick(0, 3) == 0)
                continue;
            c.optstring += letter;
            static const char *kinds[] = {"", "", ":", "::"};
            c.optstring += kinds[pick(0, 3)];
        }
        int n = pick(0, MAX_ARGS - 2);
        for (int i = 0; i < n; ++i)
            c.args.push_back(token());
        c.args.push_back("end");
        return c;
    }

  private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }

    std::string token()
    {
        static const char *longs[] = {"alpha", "al", "beta", "be", "gamma", "ga", "gam",
                                      "gamb", "du", "dup", "dupe", "a", "zeta", "d", ""};
        int kind = pick(0, 9);
        if (kind == 0)
            return pick(0, 1) == 0 ? "--" : "-";
        if (kind == 1)
            return "file";
        if (kind <= 4) {
            std::string t = "-";
            int letters = pick(1, 3);
            for (int i = 0; i < letters; ++i)
                t += "abcdexy:"[pick(0, 7)];
            return t;
        }
        std::string t = pick(0, 2) == 0 ? "-" : "--";
        t += longs[pick(0, 14)];
        if (pick(0, 3) == 0)
            t += "=" + std::string(pick(0, 1) == 0 ? "v" : "");
        return t;
    }

    std::mt19937 rng_;
};

std::string read_fd_from(int fd, off_t &offset)
{
    char buf[1024];
    std::string text;
    for (;;) {
        ssize_t n = pread(fd, buf, sizeof buf, offset);
        if (n <= 0)
            break;
        offset += n;
        text.append(buf, static_cast<size_t>(n));
    }
    return text;
}

// The host's transcript, its messages caught in a file on descriptor 2.
std::string host_transcript(const test_case &c, int messages_fd, off_t &seen)
{
    std::vector<std::string> storage = {"prog"};
    for (const auto &a : c.args)
        storage.push_back(a);
    std::vector<char *> argv;
    for (auto &s : storage)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    int argc = static_cast<int>(storage.size());
    std::string optstring = "+" + c.optstring;
    optind = 0;
    flag_target = 0;
    char out[4096] = "";
    for (int calls = 0; calls < 20; ++calls) {
        int index = -1;
        int result =
            c.mode == 0   ? getopt(argc, argv.data(), optstring.c_str())
            : c.mode == 1 ? getopt_long(argc, argv.data(), optstring.c_str(), long_options, &index)
                          : getopt_long_only(argc, argv.data(), optstring.c_str(), long_options,
                                             &index);
        fflush(stderr);
        std::string messages = read_fd_from(messages_fd, seen);
        describe_call(out, sizeof out, result, index, flag_target, messages.c_str());
        if (result == -1)
            break;
    }
    return out;
}

std::string case_line(const test_case &c)
{
    std::string line = std::to_string(c.mode) + "\t" + c.optstring;
    for (const auto &a : c.args)
        line += "\t" + a;
    return line;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 4) {
        fprintf(stderr, "usage: getopt_compare HOSTKERNEL GUEST SCRATCH [CASES [SEED]]\n");
        return 2;
    }
    std::string scratch = argv[3];
    int cases = argc > 4 ? atoi(argv[4]) : 600;
    unsigned seed = argc > 5 ? static_cast<unsigned>(strtoul(argv[5], nullptr, 10)) : 20240611u;
    mkdir(scratch.c_str(), 0700);

    generator gen(seed);
    std::vector<test_case> all;
    std::string input;
    for (int i = 0; i < cases; ++i) {
        all.push_back(gen.next());
        input += case_line(all.back()) + "\n";
    }

    std::string messages_path = scratch + "/host_messages.txt";
    int messages_fd = open(messages_path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    int saved = dup(2);
    dup2(messages_fd, 2);
    off_t seen = 0;
    std::vector<std::string> expected;
    for (const auto &c : all)
        expected.push_back(host_transcript(c, messages_fd, seen));
    dup2(saved, 2);

    host_compare::guest_run run;
    bool ran = host_compare::run_guest(argv[1], argv[2], input, "getopt_compare", &run,
                                       "--map=/tmp=" + scratch);
    const std::string &answers = run.output;
    if (!ran || !host_compare::guest_succeeded(run) || answers.empty()) {
        fprintf(stderr, "getopt_compare: the guest failed\n");
        return 1;
    }
    int failures = 0;
    size_t pos = 0;
    for (int i = 0; i < cases; ++i) {
        size_t end = answers.find('\n', pos);
        std::string got = end == std::string::npos ? "" : answers.substr(pos, end - pos);
        pos = end == std::string::npos ? answers.size() : end + 1;
        if (got != expected[static_cast<size_t>(i)]) {
            if (++failures <= 10)
                fprintf(stderr, "case %d: %s\n  host: %s\n  ours: %s\n", i,
                        case_line(all[static_cast<size_t>(i)]).c_str(),
                        expected[static_cast<size_t>(i)].c_str(), got.c_str());
        }
    }
    printf("%d cases, %d differ\n", cases, failures);
    return failures == 0 ? 0 : 1;
}
