// Hostile input, a fixed-seed sample: random calls from a program, mutated
// program files and random option strings.  Whatever the input, hostkernel
// must not die of a signal, must not hang, and says at most one line of its
// own.  HK_HOSTILE_SCALE=N runs N times as many cases (by hand),
// HK_HOSTILE_SEED=S another sample, and HK_HOSTILE_HOSTKERNEL=PATH runs
// another build of hostkernel (a sanitizer build, say).
#include "run_hostkernel.h"
#include "tiny_elf.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

long setting(const char *name, long fallback)
{
    const char *text = std::getenv(name);
    return text && *text ? std::strtol(text, nullptr, 10) : fallback;
}

std::string path_setting(const char *name, const char *fallback)
{
    const char *text = std::getenv(name);
    return text && *text ? text : fallback;
}

const std::string HOSTKERNEL = path_setting("HK_HOSTILE_HOSTKERNEL", HK_HOSTKERNEL_PATH);
const std::string FIXTURE = HK_FIXTURE_PATH;

const long SCALE = setting("HK_HOSTILE_SCALE", 1);
const unsigned long SEED = static_cast<unsigned long>(setting("HK_HOSTILE_SEED", 17));

struct Outcome {
    int status = -1;      // exit status, or -1
    int signal = 0;       // the signal that ended hostkernel itself
    bool hung = false;    // still blocked in a call at the time limit
    bool spinning = false;  // still running the program's code at the limit
    std::string out;
    std::string err;
};

// The process state letter from /proc/PID/stat: R running, S/D blocked.
char process_state(pid_t pid)
{
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(f, line);
    size_t paren = line.rfind(')');
    return paren != std::string::npos && paren + 2 < line.size() ? line[paren + 2] : '?';
}

// Runs hostkernel with `args` in `dir`, stdin an empty pipe, for at most
// `seconds`.
Outcome run(const std::vector<std::string> &args, const std::string &dir, int seconds)
{
    int in[2], out[2], err[2];
    EXPECT_EQ(pipe(in), 0);
    EXPECT_EQ(pipe(out), 0);
    EXPECT_EQ(pipe(err), 0);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        closefrom(3);
        if (chdir(dir.c_str()) != 0)
            _exit(126);
        hk_test::exec_hostkernel(HOSTKERNEL, args);
    }
    close(in[0]);
    close(in[1]);
    close(out[1]);
    close(err[1]);
    Outcome o;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    int open_count = 2;
    while (open_count > 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            char state = process_state(pid);
            o.spinning = state == 'R';
            o.hung = !o.spinning;
            kill(pid, SIGKILL);
            break;
        }
        poll(fds, 2, static_cast<int>(left.count()));
        open_count = hk_test::take_output(fds, o.out, o.err, 1 << 20);
    }
    for (pollfd &p : fds)
        if (p.fd >= 0)
            close(p.fd);
    int status = 0;
    waitpid(pid, &status, 0);
    if (o.hung || o.spinning)
        return o;
    if (WIFEXITED(status))
        o.status = WEXITSTATUS(status);
    else
        o.signal = WTERMSIG(status);
    return o;
}

std::string scratch_dir() { return hk_test::scratch_dir("hk_hostile"); }

std::vector<unsigned char> read_bytes(const std::string &path)
{
    std::ifstream f(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Tallies outcomes and the cases that broke a rule.
struct Figures {
    long runs = 0;
    std::map<std::string, long> kinds;
    std::vector<std::string> faults;

    void count(const Outcome &o, const std::string &input)
    {
        ++runs;
        std::string kind = o.hung       ? "hung"
                           : o.spinning ? "program still running at the limit"
                           : o.signal   ? "hostkernel killed by signal " + std::to_string(o.signal)
                                        : "status " + std::to_string(o.status);
        ++kinds[kind];
        std::string fault;
        size_t newline = o.err.find('\n');
        if (o.hung)
            fault = "hostkernel blocked at the time limit";
        else if (o.signal)
            fault = "hostkernel killed by signal " + std::to_string(o.signal);
        else if (o.status == 108)
            fault = "internal error";
        else if (!o.err.empty() && (o.err.rfind("hostkernel: ", 0) != 0 || newline != o.err.size() - 1))
            fault = "stderr is not one line of hostkernel's";
        if (!fault.empty() && faults.size() < 20)
            faults.push_back(fault + ": " + input + "\n  stderr: " + o.err.substr(0, 300));
    }

    void report(const char *what) const
    {
        std::printf("%s: %ld runs\n", what, runs);
        for (const auto &[kind, n] : kinds)
            std::printf("  %-40s %ld\n", kind.c_str(), n);
        for (const std::string &f : faults)
            ADD_FAILURE() << f;
    }
};

std::string printable(const std::vector<std::string> &args)
{
    std::string text;
    for (const std::string &a : args) {
        text += " '";
        for (char c : a)
            text += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
        text += "'";
    }
    return text;
}

TEST(Hostile, RandomCallsFromAProgram)
{
    std::string dir = scratch_dir();
    Figures figures;
    const long programs = 8 * SCALE;
    for (long i = 0; i < programs; ++i) {
        std::vector<std::string> args = {"--test-calls"};
        if (i % 2)
            args.push_back("--trace=trace");
        std::string seed = std::to_string(SEED * 1000 + static_cast<unsigned long>(i));
        args.insert(args.end(), {FIXTURE, "random", seed, "2000"});
        Outcome o = run(args, dir, 30);
        figures.count(o, printable(args));
    }
    figures.report("random calls (2000 a program)");
}

// A few bytes of the headers changed, a field set to an edge value, the
// file cut or extended.
std::vector<unsigned char> mutated(std::vector<unsigned char> bytes, std::mt19937_64 &random)
{
    static const uint64_t EDGES[] = {0, 1, 0xfff, 0x1000, 0x400000, 0x7fff00000000, 0x7ffffffff000,
                                     0x800000000000, ~uint64_t{0}, uint64_t{1} << 63, 0xffffffff, 0x40, 0x38};
    size_t headers = sizeof(Elf64_Ehdr) + 8 * sizeof(Elf64_Phdr);
    int changes = 1 + static_cast<int>(random() % 6);
    for (int c = 0; c < changes && !bytes.empty(); ++c) {
        size_t span = std::min(bytes.size(), headers);
        switch (random() % 5) {
        case 0:
        case 1: bytes[random() % span] = static_cast<unsigned char>(random()); break;
        case 2: {
            size_t at = (random() % span) & ~size_t{7};
            uint64_t v = EDGES[random() % (sizeof EDGES / sizeof EDGES[0])];
            for (size_t k = 0; k < 8 && at + k < bytes.size(); ++k)
                bytes[at + k] = static_cast<unsigned char>(v >> (8 * k));
            break;
        }
        case 3: bytes.resize(random() % (bytes.size() + 1)); break;
        default: bytes.resize(bytes.size() + random() % 8192, static_cast<unsigned char>(random())); break;
        }
    }
    return bytes;
}

TEST(Hostile, MutatedProgramFiles)
{
    std::string dir = scratch_dir();
    std::vector<std::vector<unsigned char>> bases = {read_bytes(FIXTURE), hk_test::tiny_program().bytes()};
    hk_test::TinyElf two = hk_test::tiny_program();
    bases.push_back(hk_test::with_segments(two, {{0x7fff00000000, PF_R | PF_W, {1, 2, 3}, 8192}}));
    std::mt19937_64 random(SEED);
    Figures figures;
    const long files = 300 * SCALE;
    for (long i = 0; i < files; ++i) {
        std::vector<unsigned char> bytes = mutated(bases[static_cast<size_t>(i) % bases.size()], random);
        std::string file = dir + "/m" + std::to_string(i % 16);
        hk_test::write_file(file, bytes);
        Outcome o = run({file, "exit", "0"}, dir, 5);
        figures.count(o, "mutated file " + std::to_string(i) + " of seed " + std::to_string(SEED));
        if (o.hung || o.signal)
            hk_test::write_file(dir + "/fault" + std::to_string(i), bytes);
    }
    figures.report("mutated program files");
}

// An option built from the pieces hostkernel knows, spoiled at random.
std::string random_option(std::mt19937_64 &random)
{
    static const char *const OPTIONS[] = {"--trace=", "--test-calls", "--inject=", "--map=",
                                          "--env-clear", "--env=", "--env-count=", "--argc0", "--argv-unterminated",
                                          "--argc=", "--argv0=", "--hk-trace-fd=", "--hk-execve", "--help", "--",
                                          "--bogus", "-x", "--inject"};
    static const char *const NUMBERS[] = {"0", "1", "2", "-1", "3+", "2..4", "1+2", " 1", "\t1", "010", "0x10",
                                          "0x", "+1", "99999999999999999999", "-9223372036854775808", "1e3", "",
                                          "100000", "100001", "1\n"};
    static const char *const CALLS[] = {"write", "read", "open", "all", "exit", "getpid", "umask", "stat",
                                        "frob", "", "write,read", "write,"};
    static const char *const KEYS[] = {"error=", "retval=", "max=", "eof=", "byte=", "value=", "size=", "when=",
                                       "path=", "fd=", "offset=", "delay_enter=", "bogus="};
    static const char *const ERRORS[] = {"EIO", "ENOSPC", "EWOULDBLOCK", "ENOTSUP", "EDEADLOCK", "E\nIO", "4095",
                                         "4096", "0"};
    auto pick = [&](auto &table) { return std::string(table[random() % (sizeof table / sizeof table[0])]); };
    std::string option = pick(OPTIONS);
    if (option == "--inject=") {
        option += pick(CALLS);
        for (int fields = static_cast<int>(random() % 4); fields > 0; --fields) {
            std::string key = pick(KEYS);
            option += ":" + key + (key == "error=" && random() % 2 ? pick(ERRORS) : pick(NUMBERS));
        }
    } else if (option == "--trace=") {
        option += random() % 4 ? "trace" : "";
    } else if (option == "--map=") {
        option += random() % 2 ? "/tmp=/nonexistent" : "=x";
    } else if (option == "--env=" || option == "--argv0=") {
        option += "A=\x01\n\x7f";
    } else if (option.back() == '=') {
        option += pick(NUMBERS);
    }
    // (Plain --trace is left out: its lines go to stderr.)  A control
    // byte somewhere, now and then.
    if (random() % 8 == 0)
        option.insert(random() % (option.size() + 1), 1, static_cast<char>(random() % 32));
    return option;
}

TEST(Hostile, RandomOptionStrings)
{
    std::string dir = scratch_dir();
    std::mt19937_64 random(SEED + 1);
    Figures figures;
    const long lines = 300 * SCALE;
    for (long i = 0; i < lines; ++i) {
        std::vector<std::string> args;
        for (int n = 1 + static_cast<int>(random() % 3); n > 0; --n)
            args.push_back(random_option(random));
        if (random() % 8)
            args.insert(args.end(), {FIXTURE, "exit", "0"});
        Outcome o = run(args, dir, 10);
        figures.count(o, printable(args));
    }
    figures.report("option strings");
}

}  // namespace
