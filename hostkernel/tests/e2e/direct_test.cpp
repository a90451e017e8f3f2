// --direct end to end: the gate fixture (built with the library, so its
// calls go through sys_raw0 ... sys_raw6) run trapped and direct.
#include "run_hostkernel.h"

#include <elf.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using hk_test::count_of;
using hk_test::has;
using hk_test::Outcome;
using hk_test::read_file;

const std::string HOSTKERNEL = HK_HOSTKERNEL_PATH;
const std::string GATES = HK_GATE_FIXTURE_PATH;

void write_file(const std::string &path, const std::string &bytes)
{
    hk_test::write_file(path, std::vector<unsigned char>(bytes.begin(), bytes.end()));
}

std::string scratch_dir() { return hk_test::scratch_dir("hk_direct"); }

// Runs hostkernel with `args`, its stdout and stderr into files; with
// `signal_after_ms`, sends it SIGTERM that long after starting it.
Outcome run(const std::vector<std::string> &args, int signal_after_ms = 0)
{
    static const std::string dir = scratch_dir();
    const std::string out = dir + "/out", err = dir + "/err";
    pid_t pid = fork();
    if (pid == 0) {
        if (!freopen(out.c_str(), "w", stdout) || !freopen(err.c_str(), "w", stderr))
            _exit(126);
        hk_test::exec_hostkernel(HOSTKERNEL, args);
    }
    if (signal_after_ms > 0) {
        usleep(static_cast<useconds_t>(signal_after_ms) * 1000);
        kill(pid, SIGTERM);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    Outcome o;
    o.status = hk_test::exit_code(status);
    o.out = read_file(out);
    o.err = read_file(err);
    return o;
}

// The address the trace gives for gate `name` ("direct: sys_raw1 at 0x...").
unsigned long gate_address(const std::string &trace, const std::string &name)
{
    std::string prefix = "direct: " + name + " at ";
    size_t at = trace.find(prefix);
    return at == std::string::npos ? 0 : std::strtoul(trace.c_str() + at + prefix.size(), nullptr, 16);
}

const char *const GATE_NAMES[] = {"sys_raw0", "sys_raw1", "sys_raw2", "sys_raw3", "sys_raw4", "sys_raw5", "sys_raw6"};

TEST(Direct, GatesAreRecognisedBySymbolAndExactBytes)
{
    std::string dir = scratch_dir();
    std::string image = read_file(GATES);
    ASSERT_GT(image.size(), sizeof(Elf64_Ehdr));

    // Without section headers there is no symbol table to find them by.
    std::string stripped = image;
    Elf64_Ehdr eh;
    memcpy(&eh, stripped.data(), sizeof eh);
    eh.e_shoff = 0;
    eh.e_shnum = 0;
    eh.e_shstrndx = 0;
    memcpy(stripped.data(), &eh, sizeof eh);
    write_file(dir + "/stripped", stripped);

    // sys_raw1 with its never-run ud2 made two nops: not the library's bytes.
    std::string altered = image;
    const std::string raw1("\x48\x89\xf8\x48\x89\xf7\xcd\x80\xc3\x0f\x0b", 11);
    size_t at = altered.find(raw1);
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(altered.find(raw1, at + 1), std::string::npos);
    altered[at + 9] = '\x90';
    altered[at + 10] = '\x90';
    write_file(dir + "/altered", altered);

    Outcome o = run({"--direct", "--trace=" + dir + "/trace", GATES, "hello"});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, "hello\n");
    std::string trace = read_file(dir + "/trace");
    for (const char *name : GATE_NAMES)
        EXPECT_NE(gate_address(trace, name), 0u) << name << "\n" << trace;
    EXPECT_EQ(trace.find("direct: sys_raw0 at 0x"), 0u) << trace;
    EXPECT_EQ(o.err, "");

    Outcome s = run({"--direct", "--trace=" + dir + "/trace-stripped", dir + "/stripped", "hello"});
    EXPECT_EQ(s.out, "hello\n") << s.err;
    std::string strace = read_file(dir + "/trace-stripped");
    for (const char *name : GATE_NAMES)
        EXPECT_TRUE(has(strace, std::string("trapped: ") + name + " (no symbol table)\n")) << strace;

    Outcome a = run({"--direct", "--trace=" + dir + "/trace-altered", dir + "/altered", "hello"});
    EXPECT_EQ(a.out, "hello\n") << a.err;
    std::string atrace = read_file(dir + "/trace-altered");
    EXPECT_TRUE(has(atrace, "trapped: sys_raw1 (bytes differ)\n")) << atrace;
    EXPECT_EQ(count_of(atrace, "direct: sys_raw"), 6u) << atrace;

    // Trapped says nothing about gates, and neither does direct when it is
    // only the default.
    for (const char *mode : {"--trapped", "--env-clear"}) {
        Outcome t = run({mode, "--trace=" + dir + "/trace-quiet", GATES, "hello"});
        EXPECT_EQ(t.out, "hello\n") << mode;
        EXPECT_FALSE(has(read_file(dir + "/trace-quiet"), "sys_raw")) << mode << read_file(dir + "/trace-quiet");
    }
}

// The ways of catching calls: each mode, with syscall user dispatch (where
// the host kernel has it) and with the seccomp filter.
const std::vector<std::vector<std::string>> CATCHING = {
    {"--trapped"}, {"--direct"}, {"--trapped", "--seccomp"}, {"--direct", "--seccomp"}};

std::string joined(const std::vector<std::string> &words)
{
    std::string text;
    for (const std::string &w : words)
        text += w + " ";
    return text;
}

TEST(Direct, RegistersComeBackAsTheTrapLeavesThem)
{
    // getpid is carried out by the host call alone, an unknown call by the
    // whole dispatcher; MXCSR and the x87 control and status words carry
    // a rounding mode and raised exception flags across both.
    for (const char *state : {"sse", "x87", "avx"}) {
        for (const char *path : {"host", "dispatched"}) {
            for (const std::vector<std::string> &catching : CATCHING) {
                std::vector<std::string> args = catching;
                args.insert(args.end(), {GATES, "registers", state, path});
                Outcome o = run(args);
                std::string what = std::string(state) + " " + path + " " + joined(catching) + "\n";
                EXPECT_EQ(o.status, 0) << what << o.out << o.err;
                EXPECT_EQ(o.out.rfind("registers kept", 0), 0u) << what << o.out;
            }
        }
    }
}

TEST(Direct, EveryVectorComponentIsInitialAtTheEntry)
{
    // hostkernel's own code uses the wide registers (the C library's
    // string functions); none of that may reach the program, at its entry
    // or after a call.
    for (const std::vector<std::string> &catching : CATCHING) {
        std::vector<std::string> args = catching;
        args.insert(args.end(), {GATES, "entry"});
        Outcome o = run(args);
        EXPECT_EQ(o.status, 0) << joined(catching) << o.out << o.err;
        EXPECT_EQ(o.out.rfind("vector state initial", 0), 0u) << joined(catching) << o.out;
        if (catching == CATCHING[0] && o.out != "vector state initial\n")
            GTEST_SKIP() << "zmm16-31 and k0-k7 were not checked: " << o.out;
    }
}

TEST(Direct, CallNumbersWithBitsAbove31)
{
    std::string dir = scratch_dir();
    // Trapped, Linux hands over the low 32 bits only.
    EXPECT_EQ(run({"--trapped", GATES, "number"}).out, "high=getpid\n");
    // Direct is the default.
    EXPECT_EQ(run({GATES, "number"}).out, "high=ENOSYS\n");
    // Direct, the whole register counts: no such call.
    Outcome o = run({"--direct", "--trace=" + dir + "/trace", GATES, "number"});
    EXPECT_EQ(o.out, "high=ENOSYS\n") << o.err;
    EXPECT_TRUE(has(read_file(dir + "/trace"), "syscall_4294967300(0x100000004, ")) << read_file(dir + "/trace");
}

TEST(Direct, OtherTrapsStillTrapAndNativeSyscallsAreStillRefused)
{
    std::string dir = scratch_dir();
    Outcome own = run({"--direct", "--trace=" + dir + "/trace", GATES, "owntrap"});
    EXPECT_EQ(own.status, 0) << own.err;
    EXPECT_EQ(own.out, "own trap\n");
    EXPECT_TRUE(has(read_file(dir + "/trace"), "write(1, \"own trap\\n\", 9) = 9\n")) << read_file(dir + "/trace");

    for (const std::vector<std::string> &catching : CATCHING) {
        std::vector<std::string> args = catching;
        args.insert(args.end(), {GATES, "native"});
        Outcome native = run(args);
        EXPECT_EQ(native.status, 107) << joined(catching);
        EXPECT_TRUE(has(native.err, ": native syscall 39 at 0x")) << joined(catching) << native.err;
        EXPECT_FALSE(has(native.out, "came back")) << joined(catching);
        args.back() = "owntrap";
        EXPECT_EQ(run(args).out, "own trap\n") << joined(catching);
    }
}

TEST(Direct, SignalDuringADirectCallEndsTheProgramAtItsGate)
{
    std::string dir = scratch_dir();
    // The gates' addresses, from a trace (the program is linked at fixed
    // addresses): a gate's int 0x80 follows its moves.
    run({"--direct", "--trace=" + dir + "/gates", GATES, "hello"});
    const std::string gates = read_file(dir + "/gates");
    struct Case {
        const char *what;
        int signal_after_ms;  // SIGTERM from outside after that long
        int status;
        const char *line;
        unsigned long site;
        bool traced;          // false: read is carried out by the host call alone
    };
    const Case cases[] = {
        {"alarm", 0, 128 + SIGALRM, " killed by signal 14 (SIGALRM) at ", gate_address(gates, "sys_raw1") + 6, true},
        {"sleep", 300, 128 + SIGTERM, " killed by signal 15 (SIGTERM) at ", gate_address(gates, "sys_raw1") + 6, true},
        {"readwait", 300, 128 + SIGTERM, " killed by signal 15 (SIGTERM) at ", gate_address(gates, "sys_raw3") + 12, false},
    };
    for (const Case &c : cases) {
        Outcome trapped = run({"--trapped", GATES, c.what}, c.signal_after_ms);
        Outcome direct = c.traced ? run({"--direct", "--trace=" + dir + "/trace", GATES, c.what}, c.signal_after_ms)
                                  : run({"--direct", GATES, c.what}, c.signal_after_ms);
        EXPECT_EQ(direct.status, c.status) << c.what;
        EXPECT_EQ(trapped.status, c.status) << c.what;
        EXPECT_EQ(direct.err, trapped.err) << c.what;
        char expected[80];
        snprintf(expected, sizeof expected, "%s%#lx\n", c.line, c.site);
        EXPECT_TRUE(has(direct.err, expected)) << c.what << ": " << direct.err << expected;
        EXPECT_FALSE(has(direct.out, "came back")) << c.what;
    }
}

TEST(Direct, SigpipeEndsTheProgramWith141AndNoLine)
{
    // As a shell reports `yes | head`: the writer's SIGPIPE is how a
    // pipeline ends, not a failure worth a line.  Each mode, and direct
    // with and without the whole dispatcher (a trace takes it).
    std::string dir = scratch_dir();
    const std::vector<std::vector<std::string>> modes = {
        {"--trapped"}, {"--direct"}, {"--direct", "--trace=" + dir + "/trace"}};
    for (const std::vector<std::string> &mode : modes) {
        std::vector<std::string> args = mode;
        args.insert(args.end(), {GATES, "pipe"});
        Outcome o = run(args);
        EXPECT_EQ(o.status, 128 + SIGPIPE) << joined(mode);
        EXPECT_EQ(o.err, "") << joined(mode);
        EXPECT_FALSE(has(o.out, "came back")) << joined(mode);
    }
}

TEST(Direct, ForkAndExecveKeepTheMode)
{
    std::string dir = scratch_dir();
    // Linux does not pass syscall user dispatch on to a forked child:
    // hostkernel sets it up again there, so the child's calls are caught
    // (and traced) too.
    for (const std::vector<std::string> &catching : CATCHING) {
        std::vector<std::string> args = catching;
        args.insert(args.end(), {"--trace=" + dir + "/fork", GATES, "fork"});
        Outcome f = run(args);
        EXPECT_EQ(f.status, 0) << joined(catching) << f.err;
        // The child may outlive its parent by a moment.
        const std::string child_line = "] write(1, \"child: fork returned 0\\n\", 23) = 23\n";
        std::string fork_trace = read_file(dir + "/fork");
        for (int tries = 0; tries < 200 && !has(fork_trace, child_line); ++tries) {
            usleep(10000);
            fork_trace = read_file(dir + "/fork");
        }
        EXPECT_TRUE(has(fork_trace, "] fork() = 0\n")) << joined(catching) << fork_trace;
        EXPECT_TRUE(has(fork_trace, child_line)) << joined(catching) << fork_trace;
        EXPECT_TRUE(has(fork_trace, "] write(1, \"parent: fork returned a pid\\n\", 28) = 28\n"))
            << joined(catching) << fork_trace;
    }

    Outcome e = run({"--direct", "--trace=" + dir + "/exec", GATES, "exec", GATES, "registers", "sse"});
    EXPECT_EQ(e.status, 0) << e.out << e.err;
    EXPECT_EQ(e.out, "registers kept\n");
    std::string exec_trace = read_file(dir + "/exec");
    EXPECT_EQ(count_of(exec_trace, "direct: sys_raw6 at 0x"), 2u) << exec_trace;
    EXPECT_EQ(count_of(exec_trace, "execve("), 1u) << exec_trace;

    // Linux drops syscall user dispatch at an execve too: the new image sets
    // it up again, so its calls are caught (and traced) in either way of
    // catching them.
    for (const std::vector<std::string> &catching : {CATCHING[0], CATCHING[2]}) {
        std::vector<std::string> args = catching;
        args.insert(args.end(), {"--trace=" + dir + "/exec-trapped", GATES, "exec", GATES, "registers", "sse"});
        Outcome t = run(args);
        EXPECT_EQ(t.status, 0) << joined(catching) << t.out << t.err;
        EXPECT_EQ(t.out, "registers kept\n") << joined(catching);
        EXPECT_TRUE(has(read_file(dir + "/exec-trapped"), "write(1, \"registers kept\\n\", 15) = 15\n"))
            << joined(catching) << read_file(dir + "/exec-trapped");
    }
}

}  // namespace

namespace {

// --trace-summary, end to end: where the table goes and what it counts.
TEST(TraceSummary, AloneTheTableGoesToStderrAtTheEnd)
{
    Outcome o = run({"--trace-summary", GATES, "number"});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out, "high=ENOSYS\n");
    EXPECT_EQ(o.err.rfind("% time     seconds  usecs/call     calls    errors call\n", 0), 0u) << o.err;
    // The unknown call failed; write and exit did not.
    EXPECT_TRUE(has(o.err, "         1         1 syscall_4294967300\n")) << o.err;
    EXPECT_TRUE(has(o.err, "         1           write\n")) << o.err;
    EXPECT_TRUE(has(o.err, "         1           exit\n")) << o.err;
    EXPECT_TRUE(has(o.err, "100.00 ")) << o.err;
    EXPECT_TRUE(has(o.err, "         3         1 total\n")) << o.err;
    EXPECT_FALSE(has(o.err, "write(1,")) << o.err;
}

TEST(TraceSummary, WithATraceFileItFollowsTheTraceThere)
{
    std::string dir = scratch_dir();
    Outcome o = run({"--trace-summary", "--trace=" + dir + "/trace", GATES, "hello"});
    EXPECT_EQ(o.status, 0);
    EXPECT_EQ(o.err, "");
    std::string trace = read_file(dir + "/trace");
    size_t line = trace.find("write(1, \"hello\\n\", 6) = 6\n");
    size_t table = trace.find("% time ");
    ASSERT_NE(line, std::string::npos) << trace;
    ASSERT_NE(table, std::string::npos) << trace;
    EXPECT_LT(line, table);
    EXPECT_TRUE(has(trace, " total\n")) << trace;
    EXPECT_EQ(trace.substr(trace.size() - 7), " total\n");
}

TEST(TraceSummary, ASignalThatEndsTheProgramStillWritesIt)
{
    for (const char *mode : {"--trapped", "--direct"}) {
        Outcome o = run({mode, "--trace-summary", GATES, "pipe"});
        EXPECT_EQ(o.status, 128 + SIGPIPE) << mode;
        EXPECT_FALSE(has(o.err, "killed by signal")) << mode << o.err;
        EXPECT_TRUE(has(o.err, "         1           pipe\n")) << mode << o.err;
        EXPECT_TRUE(has(o.err, "         1           close\n")) << mode << o.err;
    }
}

TEST(TraceSummary, EachProcessWritesItsOwnTable)
{
    std::string dir = scratch_dir();
    Outcome o = run({"--trace-summary", "--trace=" + dir + "/trace", GATES, "fork"});
    EXPECT_EQ(o.status, 0) << o.err;
    std::string trace = read_file(dir + "/trace");
    for (int tries = 0; tries < 200 && count_of(trace, " total\n") < 2; ++tries) {
        usleep(10000);
        trace = read_file(dir + "/trace");
    }
    EXPECT_EQ(count_of(trace, "] % time     seconds"), 2u) << trace;
    // The child counts from its fork on: fork returns on both sides, as
    // both sides' trace lines show, and nothing of the parent's before it.
    EXPECT_EQ(count_of(trace, "         1           fork\n"), 2u) << trace;
    EXPECT_EQ(count_of(trace, "           exit\n"), 2u) << trace;
}

}  // namespace
