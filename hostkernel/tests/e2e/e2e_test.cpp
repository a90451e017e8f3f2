// Runs the built hostkernel on the fixture program and on crafted files.
#include "run_hostkernel.h"
#include "tiny_elf.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/personality.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using hk_test::count_of;
using hk_test::has;
using hk_test::Outcome;
using hk_test::read_file;
using hk_test::write_file;

const std::string HOSTKERNEL = HK_HOSTKERNEL_PATH;
const std::string FIXTURE = HK_FIXTURE_PATH;

// Runs hostkernel with `args`; `fixed_layout` turns address randomisation off.
// `stray_fd` leaves an extra descriptor open in hostkernel's start,
// `closed_fd` starts it with that one of 0, 1, 2 closed.  A run that hangs
// ends after a minute with SIGALRM.
Outcome run(const std::vector<std::string> &args, bool fixed_layout = false, int stray_fd = -1, int closed_fd = -1)
{
    int out[2], err[2];
    EXPECT_EQ(pipe(out), 0);
    EXPECT_EQ(pipe(err), 0);
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        dup2(err[1], 2);
        closefrom(3);
        if (stray_fd >= 0)
            dup2(0, stray_fd);
        if (fixed_layout)
            personality(ADDR_NO_RANDOMIZE);
        if (closed_fd >= 0)
            close(closed_fd);
        alarm(60);
        hk_test::exec_hostkernel(HOSTKERNEL, args);
    }
    close(out[1]);
    close(err[1]);
    Outcome o;
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    int open_count = 2;
    while (open_count > 0) {
        poll(fds, 2, -1);
        open_count = hk_test::take_output(fds, o.out, o.err);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    o.status = hk_test::exit_code(status);
    return o;
}

std::string scratch_dir() { return hk_test::scratch_dir("hk_e2e"); }

TEST(EndToEnd, ExitStatusPassesThrough)
{
    EXPECT_EQ(run({FIXTURE, "exit", "0"}).status, 0);
    EXPECT_EQ(run({FIXTURE, "exit", "3"}).status, 3);
    EXPECT_EQ(run({FIXTURE, "exit", "300"}).status, 300 & 0xff);
    hk_test::TinyElf tiny = hk_test::tiny_program();
    std::string dir = scratch_dir();
    EXPECT_EQ(run({write_file(dir + "/tiny", tiny.bytes())}).status, 5);
}

// hostkernel (static or not), its heap and its stacks lie far from where
// programs are linked, whether addresses are randomised or not.
TEST(EndToEnd, ProgramsAtTheUsualAddressRunWithoutRandomisation)
{
    EXPECT_EQ(run({FIXTURE, "exit", "3"}, true).status, 3);
    std::string dir = scratch_dir();
    Outcome tiny = run({write_file(dir + "/tiny", hk_test::tiny_program().bytes())}, true);
    EXPECT_EQ(tiny.status, 5) << tiny.err;
}

TEST(EndToEnd, BadPointersGetEfaultAndUnknownNumbersEnosys)
{
    Outcome bad = run({FIXTURE, "badptr"});
    EXPECT_EQ(bad.status, 0) << bad.out << bad.err;
    Outcome unknown = run({FIXTURE, "unknown"});
    EXPECT_EQ(unknown.status, 0) << unknown.out << unknown.err;
}

TEST(EndToEnd, NativeSyscallIsRefused)
{
    Outcome o = run({FIXTURE, "native"});
    EXPECT_EQ(o.status, 107);
    EXPECT_TRUE(has(o.err, "hostkernel: " + FIXTURE + ": native syscall 39 at 0x")) << o.err;
    EXPECT_TRUE(has(o.err, " refused; programs for the OS enter the kernel through int 0x80 only\n")) << o.err;
    EXPECT_FALSE(has(o.out, "came back"));
}

TEST(EndToEnd, KilledBySignalGives128PlusN)
{
    Outcome o = run({FIXTURE, "segv"});
    EXPECT_EQ(o.status, 128 + 11);
    EXPECT_TRUE(has(o.err, "hostkernel: " + FIXTURE + " killed by signal 11 (SIGSEGV) at 0x4")) << o.err;
}

TEST(EndToEnd, EachKindOfBadProgramFile)
{
    std::string dir = scratch_dir();
    struct Case {
        std::string file;
        int status;
        std::string reason;
    };
    hk_test::TinyElf wrong_class = hk_test::tiny_program();
    wrong_class.eh.e_ident[EI_CLASS] = ELFCLASS32;
    hk_test::TinyElf wrong_machine = hk_test::tiny_program();
    wrong_machine.eh.e_machine = EM_AARCH64;
    hk_test::TinyElf pie = hk_test::tiny_program();
    pie.eh.e_type = ET_DYN;
    hk_test::TinyElf dynamic = hk_test::tiny_program();
    Elf64_Phdr interp{};
    interp.p_type = PT_INTERP;
    dynamic.ph.push_back(interp);
    hk_test::TinyElf truncated = hk_test::tiny_program();
    truncated.auto_sizes = false;
    truncated.ph[0].p_filesz = truncated.ph[0].p_memsz = 1 << 20;
    // A data segment where hostkernel itself (linked -pie) or its heap
    // (linked -static-pie) lives when address randomisation is off.
    std::vector<unsigned char> clash =
        hk_test::with_segments(hk_test::tiny_program(), {{0x555555554000, PF_R | PF_W, {}, 0x100000}});

    // Opening a FIFO must not wait for a writer.
    std::string fifo = dir + "/fifo";
    EXPECT_EQ(mkfifo(fifo.c_str(), 0755), 0);

    // A sparse file far larger than any program: refused before reading.
    std::string huge = write_file(dir + "/huge", hk_test::tiny_program().bytes());
    EXPECT_EQ(truncate(huge.c_str(), (off_t{1} << 31) + 1), 0);

    const Case cases[] = {
        {huge, 105, "file of 2147483649 bytes; a program for the OS is at most 1 GiB"},
        {dir + "/missing", 101, "No such file or directory"},
        {dir, 101, "Is a directory"},
        {write_file(dir + "/text", {'#', '!', '/', 'b', 'i', 'n'}), 102, "not an ELF file"},
        {write_file(dir + "/empty", {}), 102, "not an ELF file"},
        {write_file(dir + "/class", wrong_class.bytes()), 103, "not a 64-bit ELF file"},
        {write_file(dir + "/machine", wrong_machine.bytes()), 103, "not an x86-64 ELF file"},
        {write_file(dir + "/pie", pie.bytes()), 103, "not a static executable (ET_DYN"},
        {write_file(dir + "/dynamic", dynamic.bytes()), 104, "dynamically linked (PT_INTERP)"},
        {write_file(dir + "/truncated", truncated.bytes()), 105, "segment 0: file bytes outside the file"},
        {fifo, 101, "not a regular file"},
        {"/dev/null", 101, "not a regular file"},
    };
    for (const Case &c : cases) {
        Outcome o = run({c.file});
        EXPECT_EQ(o.status, c.status) << c.file << ": " << o.err;
        EXPECT_EQ(o.err.rfind("hostkernel: " + c.file + ": " + c.reason, 0), 0u) << o.err;
        EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << "one line: " << o.err;
    }
    std::string clash_file = write_file(dir + "/clash", clash);
    Outcome o = run({clash_file}, true);
    EXPECT_EQ(o.status, 106) << o.err;
    EXPECT_TRUE(has(o.err, "hostkernel: " + clash_file + ": cannot map segment at 0x555555554000: File exists"))
        << o.err;
}

TEST(EndToEnd, UsageAndBadFaultRule)
{
    Outcome none = run({});
    EXPECT_EQ(none.status, 2);
    EXPECT_TRUE(has(none.err, "no PROGRAM given"));
    Outcome bogus = run({"--bogus", FIXTURE});
    EXPECT_EQ(bogus.status, 2);
    EXPECT_EQ(bogus.err, "hostkernel: unknown option --bogus (see hostkernel --help)\n");
    Outcome rule = run({"--inject=write:error=ENOPE", FIXTURE, "exit", "0"});
    EXPECT_EQ(rule.status, 100);
    EXPECT_EQ(rule.err, "hostkernel: bad fault rule 'write:error=ENOPE': unknown error 'ENOPE' (an E... name or "
                        "1..4095)\n");
    Outcome help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(has(help.out, "NOT a sandbox"));
}

TEST(EndToEnd, StartUpControl)
{
    Outcome plain = run({"--env-clear", "--env=PATH=", "--env-count=2", FIXTURE, "start", "x"});
    EXPECT_EQ(plain.out,
              "aligned=1\nregisters=0\nargc=3\nargv: " + FIXTURE +
                  "\nargv: start\nargv: x\nenvp: PATH=\nenvp: HKVAR0=0\nenvp: HKVAR1=1\nenvc=3\n");
    Outcome zero = run({"--argc0", "--env-clear", "--env=A=1", FIXTURE});
    EXPECT_EQ(zero.out, "aligned=1\nregisters=0\nargc=0\nenvp: A=1\nenvc=1\n");
    Outcome open_end = run({"--argv-unterminated", "--env-clear", "--argv0=first", FIXTURE, "start"});
    EXPECT_EQ(open_end.out, "aligned=1\nregisters=0\nargc=2\nargv: first\nargv: start\nargv: (unterminated)\nenvc=0\n");
    setenv("HK_E2E_MARK", "yes", 1);
    Outcome inherited = run({FIXTURE});
    EXPECT_TRUE(has(inherited.out, "envp: HK_E2E_MARK=yes\n"));
}

TEST(EndToEnd, ForkReturnsInBothProcesses)
{
    std::string dir = scratch_dir();
    Outcome o = run({"--trace=" + dir + "/trace", FIXTURE, "fork"});
    EXPECT_EQ(o.status, 0);
    EXPECT_TRUE(has(o.out, "child: fork returned 0\n")) << o.out;
    EXPECT_TRUE(has(o.out, "parent: fork returned a pid\n")) << o.out;
    std::string trace = read_file(dir + "/trace");
    EXPECT_TRUE(has(trace, "] fork() = 0\n")) << trace;
    EXPECT_TRUE(has(trace, "] write(1, \"child: fork returned 0\\n\", 23) = 23\n")) << trace;
}

TEST(EndToEnd, ExecveOfANonProgramReturnsAnError)
{
    std::string dir = scratch_dir();
    std::string text = write_file(dir + "/script", {'e', 'c', 'h', 'o', '\n'});
    std::string unreadable = write_file(dir + "/noexec", hk_test::tiny_program().bytes(), 0644);
    std::string huge = write_file(dir + "/huge", hk_test::tiny_program().bytes());
    EXPECT_EQ(truncate(huge.c_str(), off_t{1} << 32), 0);
    std::string fifo = dir + "/fifo";
    EXPECT_EQ(mkfifo(fifo.c_str(), 0755), 0);
    const std::pair<std::string, std::string> cases[] = {
        {huge, "execve=-8\n"}, {text, "execve=-8\n"}, {dir + "/none", "execve=-2\n"}, {dir, "execve=-13\n"}, {"/bin/true", "execve=-8\n"},
        {fifo, "execve=-13\n"}, {"/dev/null", "execve=-13\n"},
    };
    for (const auto &[target, expected] : cases) {
        Outcome o = run({FIXTURE, "exec", target});
        EXPECT_EQ(o.out, expected) << target;
        EXPECT_EQ(o.status, 0) << target;
    }
    // A failed execve has one trace line, with its error.
    Outcome traced = run({"--trace=" + dir + "/trace", FIXTURE, "exec", text});
    std::string trace = read_file(dir + "/trace");
    EXPECT_EQ(count_of(trace, "execve("), 1u) << trace;
    EXPECT_TRUE(has(trace, " = -1 ENOEXEC (Exec format error)\n")) << trace;
    // Vectors beyond what the host's execve takes give E2BIG, not a crash.
    Outcome big = run({"--trace=" + dir + "/big", FIXTURE, "bigexec"});
    EXPECT_EQ(big.status, 0) << big.out << big.err;
    std::string big_trace = read_file(dir + "/big");
    EXPECT_EQ(count_of(big_trace, "execve("), 2u) << big_trace;
    EXPECT_EQ(count_of(big_trace, "= -1 E2BIG (Argument list too long)\n"), 2u) << big_trace;
    if (geteuid() != 0) {
        Outcome o = run({FIXTURE, "exec", unreadable});
        EXPECT_EQ(o.out, "execve=-13\n");
    }
}

TEST(EndToEnd, ExecveRunsAnotherProgramWithTheSameOptions)
{
    std::string dir = scratch_dir();
    Outcome o = run({"--trace=" + dir + "/trace", "--test-calls", FIXTURE, "exec", FIXTURE, "testcalls"});
    EXPECT_EQ(o.status, 0) << o.out << o.err;
    std::string trace = read_file(dir + "/trace");
    EXPECT_TRUE(has(trace, "execve(\"" + FIXTURE + "\", [")) << trace;
    EXPECT_EQ(count_of(trace, "execve("), 1u) << trace;
    EXPECT_TRUE(has(trace, "\"testcalls\"], 0x")) << trace;
    EXPECT_TRUE(has(trace, " /* 1 var */) = 0\n")) << trace;
    EXPECT_TRUE(has(trace, "getpid() = 4242 (INJECTED)\n")) << trace;
    Outcome env = run({"--env-clear", FIXTURE, "exec", FIXTURE, "start"});
    EXPECT_TRUE(has(env.out, "argc=2\nargv: " + FIXTURE + "\nargv: start\nenvp: FROM_EXEC=1\nenvc=1\n")) << env.out;
}

TEST(EndToEnd, TestCallsAndCancellation)
{
    Outcome calls = run({"--test-calls", FIXTURE, "testcalls"});
    EXPECT_EQ(calls.status, 0) << calls.out;
    Outcome state = run({FIXTURE, "cancel"});
    EXPECT_EQ(state.status, 0) << state.out;
    Outcome act = run({FIXTURE, "cancel", "act"});
    EXPECT_EQ(act.status, 125);
    EXPECT_EQ(act.err, "hostkernel: " + FIXTURE + " cancelled at testcancel\n");
    EXPECT_FALSE(has(act.out, "came back"));
}

TEST(EndToEnd, FaultsPathMappingAndTrace)
{
    std::string dir = scratch_dir();
    std::vector<unsigned char> data(10000, 'a');
    write_file(dir + "/in", data, 0644);
    Outcome o = run({"--map=/tmp=" + dir, "--trace=" + dir + "/trace", "--inject=write:fd=4:max=1000:when=1",
                     "--inject=read:eof=9000", FIXTURE, "copy", "/tmp/in", "/tmp/out"});
    EXPECT_EQ(o.status, 0) << o.out << o.err;
    EXPECT_EQ(o.out, "write=1000\nwrite=4096\nwrite=808\nread=0\n");
    EXPECT_EQ(read_file(dir + "/out").size(), 1000u + 4096 + 808);
    std::string trace = read_file(dir + "/trace");
    EXPECT_TRUE(has(trace, "open(\"/tmp/out\", O_WRONLY|O_CREAT|O_TRUNC, 0644) = 4\n")) << trace;
    EXPECT_TRUE(has(trace, "write(4, \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\"..., 4096) = 1000 (INJECTED)\n")) << trace;
    EXPECT_TRUE(has(trace, "read(3, \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\"..., 4096) = 808 (INJECTED)\n")) << trace;
    EXPECT_TRUE(has(trace, "read(3, \"\", 4096) = 0 (INJECTED)\n")) << trace;

    Outcome failing = run({"--map=/tmp=" + dir, "--inject=open:path=/tmp/out:error=ENOSPC", FIXTURE, "copy",
                           "/tmp/in", "/tmp/out"});
    EXPECT_EQ(failing.out, "open=-28\n");
    EXPECT_EQ(failing.status, 1);
}

// One case per kind of fault, each seen in what the program got and marked
// in the trace.
TEST(EndToEnd, EachFaultKindFromTheCommandLine)
{
    std::string dir = scratch_dir();
    std::vector<unsigned char> data(6000);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>('a' + i % 26);
    write_file(dir + "/in", data, 0644);
    struct Case {
        std::string rule;
        std::vector<std::string> program;
        std::string out;
        std::string trace_line;
    };
    const std::vector<std::string> copy = {"copy", "/tmp/in", "/tmp/out"};
    const Case cases[] = {
        {"write:fd=4:error=ENOSPC:when=2+", copy, "write=4096\nwrite=-28\n",
         ", 1904) = -1 ENOSPC (No space left on device) (INJECTED)\n"},
        {"write:fd=4:error=EIO:when=1..2", copy, "write=-5\n", ", 4096) = -1 EIO (Input/output error) (INJECTED)\n"},
        {"write:retval=0:offset=5000", copy, "write=4096\nwrite=0\nread=0\n",
         "write(4, \"opqrstuvwxyzabcdefghijklmnopqrst\"..., 1904) = 0 (INJECTED)\n"},
        {"read:max=100:when=1", copy, "write=100\nwrite=4096\nwrite=1804\nread=0\n",
         "read(3, \"abcdefghijklmnopqrstuvwxyzabcdef\"..., 4096) = 100 (INJECTED)\n"},
        {"read:eof=10", copy, "write=10\nread=0\n", "read(3, \"abcdefghij\", 4096) = 10 (INJECTED)\n"},
        {"read:byte=4100:value=33", copy, "write=4096\nwrite=1904\nread=0\n",
         "read(3, \"opqr!tuvwxyzabcdefghijklmnopqrst\"..., 4096) = 1904 (INJECTED)\n"},
        {"stat:size=61440", {"size", "/tmp/in"}, "stat=0\nsize=61440\n",
         "stat(\"/tmp/in\", {st_mode=S_IFREG|0644, st_size=61440, ...}) = 0 (INJECTED)\n"},
        {"stat:path=/tmp/in:retval=7", {"size", "/tmp/in"}, "stat=7\nsize=",
         "...}) = 7 (INJECTED)\n"},
        {"stat:delay=50", {"size", "/tmp/in"}, "stat=0\nsize=6000\n", "st_size=6000, ...}) = 0 (DELAYED)\n"},
    };
    for (const Case &c : cases) {
        std::vector<std::string> args = {"--map=/tmp=" + dir, "--trace=" + dir + "/trace", "--inject=" + c.rule,
                                         FIXTURE};
        args.insert(args.end(), c.program.begin(), c.program.end());
        auto start = std::chrono::steady_clock::now();
        Outcome o = run(args);
        auto elapsed = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(o.out.rfind(c.out, 0), 0u) << c.rule << ": " << o.out << o.err;
        std::string trace = read_file(dir + "/trace");
        EXPECT_TRUE(has(trace, c.trace_line)) << c.rule << ":\n" << trace;
        if (c.rule == "read:byte=4100:value=33") {
            std::string out = read_file(dir + "/out");
            ASSERT_EQ(out.size(), 6000u);
            EXPECT_EQ(out[4100], '!');
            EXPECT_EQ(out[4099], static_cast<char>(data[4099]));
        }
        if (c.rule == "stat:delay=50")
            EXPECT_GE(elapsed, std::chrono::milliseconds(50));
    }
}

// clobber= spoils one callee-saved register on the way back from the call
// it selects, and only that one; the trap otherwise keeps them all.
TEST(EndToEnd, ClobberSpoilsOneCalleeSavedRegister)
{
    Outcome clean = run({FIXTURE, "registers"});
    EXPECT_EQ(clean.status, 0) << clean.err;
    EXPECT_EQ(clean.out, "kept\n");
    std::string dir = scratch_dir();
    for (const char *reg : {"rbx", "rbp", "r12", "r13", "r14", "r15"}) {
        Outcome o = run({"--trace=" + dir + "/trace", std::string("--inject=getpid:clobber=") + reg, FIXTURE,
                         "registers"});
        EXPECT_EQ(o.out, std::string("changed: ") + reg + "\n") << reg << ": " << o.err;
        EXPECT_TRUE(has(read_file(dir + "/trace"), "getpid() = ")) << reg;
        EXPECT_TRUE(has(read_file(dir + "/trace"), " (INJECTED)\n")) << reg;
    }
    Outcome later = run({"--inject=getpid:clobber=rbx:when=2", FIXTURE, "registers"});
    EXPECT_EQ(later.out, "kept\n");
}

TEST(EndToEnd, MapCoversEveryPathTakingCall)
{
    std::string dir = scratch_dir();
    Outcome o = run({"--map=/hk-guest-root=" + dir, FIXTURE, "paths"});
    EXPECT_EQ(o.status, 0) << o.out << o.err;
    struct stat st {};
    ASSERT_EQ(stat((dir + "/d/renamed").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_NE(stat((dir + "/d/f").c_str(), &st), 0);
    ASSERT_EQ(stat((dir + "/d/fifo").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_NE(stat((dir + "/d/gone").c_str(), &st), 0);

    // execve's path is mapped too; the program sees the path it gave.
    std::string image = read_file(FIXTURE);
    write_file(dir + "/fx", std::vector<unsigned char>(image.begin(), image.end()));
    Outcome exec = run({"--map=/hk-guest-root=" + dir, "--env-clear", FIXTURE, "exec", "/hk-guest-root/fx", "start"});
    EXPECT_TRUE(has(exec.out, "argv: /hk-guest-root/fx\nargv: start\n")) << exec.out << exec.err;
}

// The trace file holds every call made before a fatal signal, as the trace
// on stderr does.
TEST(EndToEnd, TraceFileKeepsEveryLineWhenASignalEndsTheProgram)
{
    std::string dir = scratch_dir();
    for (const char *mode : {"--trapped", "--direct"}) {
        Outcome to_file = run({mode, "--trace=" + dir + "/trace", FIXTURE, "callsthensegv"});
        EXPECT_EQ(to_file.status, 128 + 11) << mode;
        std::string trace = read_file(dir + "/trace");
        EXPECT_TRUE(has(trace, "getpid() = ")) << mode << trace;
        EXPECT_TRUE(has(trace, "getppid() = ")) << mode << trace;
        EXPECT_TRUE(has(trace, "write(1, \"before the fault\\n\", 17) = 17\n")) << mode << trace;
        Outcome to_stderr = run({mode, "--trace", FIXTURE, "callsthensegv"});
        std::string stderr_trace = to_stderr.err.substr(0, to_stderr.err.find("hostkernel: "));
        EXPECT_EQ(std::count(trace.begin(), trace.end(), '\n'),
                  std::count(stderr_trace.begin(), stderr_trace.end(), '\n'))
            << mode << trace << stderr_trace;
    }
}

TEST(EndToEnd, SignalDuringACallEndsTheProgramAtItsGate)
{
    Outcome o = run({FIXTURE, "alarm"});
    EXPECT_EQ(o.status, 128 + 14);
    EXPECT_TRUE(has(o.err, "hostkernel: " + FIXTURE + " killed by signal 14 (SIGALRM) at 0x4")) << o.err;
    EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << o.err;
    EXPECT_FALSE(has(o.out, "came back"));
}

TEST(EndToEnd, ProgramStartsWithThreeDescriptorsAndKeepsItsOwnAcrossExecve)
{
    EXPECT_EQ(run({FIXTURE, "isopen", "5"}, false, 5).out, "lseek=-9\n");
    EXPECT_EQ(run({FIXTURE, "isopen", "0"}, false, 5).out.rfind("lseek=", 0), 0u);
    Outcome o = run({FIXTURE, "keepopen"});
    EXPECT_EQ(o.out, "open=3\nlseek=0\n") << o.err;
}

TEST(EndToEnd, OwnDescriptorsAreOutOfReach)
{
    std::string dir = scratch_dir();
    Outcome o = run({"--trace=" + dir + "/trace", FIXTURE, "closeall"});
    EXPECT_EQ(o.status, 0) << o.out;
    std::string trace = read_file(dir + "/trace");
    EXPECT_TRUE(has(trace, "write(1, \"closed\\n\", 7) = 7\n")) << trace;
    EXPECT_TRUE(has(trace, "exit(0) = ?\n")) << trace;
}

std::vector<unsigned char> little_endian(uint64_t v)
{
    std::vector<unsigned char> bytes;
    for (int i = 0; i < 8; ++i)
        bytes.push_back(static_cast<unsigned char>(v >> (8 * i)));
    return bytes;
}

TEST(EndToEnd, SegmentsFarApartRunAndEachCodeSegmentIsTrapped)
{
    std::string dir = scratch_dir();
    // Code at 0x400000 stores a byte into its data page at 0x7fff00000000
    // and exits with 5: hostkernel's own libraries lie between the two.
    hk_test::TinyElf far = hk_test::tiny_program();
    std::vector<unsigned char> data_address = little_endian(0x7fff00000000);
    far.code = {0x48, 0xb8};
    far.code.insert(far.code.end(), data_address.begin(), data_address.end());
    far.code.insert(far.code.end(), {0xc6, 0x00, 0x01, 0xbf, 0x05, 0x00, 0x00, 0x00, 0x31, 0xc0, 0xcd, 0x80});
    std::string far_file =
        write_file(dir + "/far", hk_test::with_segments(far, {{0x7fff00000000, PF_R | PF_W, {}, 4096}}));
    Outcome o = run({far_file});
    EXPECT_EQ(o.status, 5) << o.err;
    EXPECT_EQ(o.err, "");

    // A second code segment whose last instruction is a native syscall
    // ending right at the segment's end.
    hk_test::TinyElf jump = hk_test::tiny_program();
    std::vector<unsigned char> target = little_endian(0x600ff9);
    jump.code = {0x48, 0xb8};
    jump.code.insert(jump.code.end(), target.begin(), target.end());
    jump.code.insert(jump.code.end(), {0xff, 0xe0});
    std::vector<unsigned char> second(4096, 0x90);
    const unsigned char tail[] = {0xb8, 0x27, 0x00, 0x00, 0x00, 0x0f, 0x05};
    std::copy(std::begin(tail), std::end(tail), second.end() - 7);
    std::string jump_file =
        write_file(dir + "/jump", hk_test::with_segments(jump, {{0x600000, PF_R | PF_X, second, 4096}}));
    Outcome refused = run({jump_file});
    EXPECT_EQ(refused.status, 107) << refused.err;
    EXPECT_TRUE(has(refused.err, "hostkernel: " + jump_file + ": native syscall 39 at 0x600ffe refused"))
        << refused.err;
}

TEST(EndToEnd, OwnDescriptorsAreOutOfReachThroughDescriptorDirectories)
{
    std::string dir = scratch_dir();
    Outcome o = run({"--trace=" + dir + "/trace", "--map=/hk-proc=/proc", FIXTURE, "reachown", "/hk-proc/self/fd/"});
    EXPECT_EQ(o.status, 0) << o.err;
    // Two descriptors of hostkernel's (stderr copy, trace file), five ways.
    EXPECT_EQ(o.out, "reached=0\nrefused=10\nstdout reopened=1\n");
    std::string trace = read_file(dir + "/trace");
    EXPECT_FALSE(has(trace, "\nOVERWRITTEN\n"));
    EXPECT_TRUE(has(trace, "open(\"/hk-proc/self/fd/")) << trace.substr(0, 400);
}

TEST(EndToEnd, ClosedStandardDescriptorsAreFilledAndMessagesStayOwn)
{
    std::string dir = scratch_dir();
    // Started with 2 closed: the program's file is not hostkernel's stderr.
    Outcome closed = run({FIXTURE, "cancelfile", dir + "/data"}, false, -1, 2);
    EXPECT_EQ(closed.status, 125);
    EXPECT_EQ(closed.out, "open=3\n");
    EXPECT_EQ(read_file(dir + "/data"), "data\n");
    EXPECT_EQ(run({FIXTURE, "isopen", "0"}, false, -1, 0).out, "lseek=0\n");
    // The program's descriptor 2 before an execve is its own too.
    Outcome moved = run({FIXTURE, "redirect2", dir + "/data2", "cancel", "act"});
    EXPECT_EQ(moved.status, 125);
    EXPECT_EQ(moved.err, "hostkernel: " + FIXTURE + " cancelled at testcancel\n");
    EXPECT_EQ(read_file(dir + "/data2"), "");
}

TEST(EndToEnd, TraceFileIsOpenedAfterTheProgramIsRead)
{
    std::string dir = scratch_dir();
    std::string image = read_file(FIXTURE);
    std::string copy = write_file(dir + "/prog", std::vector<unsigned char>(image.begin(), image.end()));
    Outcome same = run({"--trace=" + copy, copy, "exit", "0"});
    EXPECT_EQ(same.status, 109);
    EXPECT_EQ(same.err, "hostkernel: " + copy + ": cannot open the trace file: it is PROGRAM\n");
    EXPECT_EQ(read_file(copy), image);
    Outcome missing = run({"--trace=" + dir + "/trace", dir + "/none"});
    EXPECT_EQ(missing.status, 101);
    struct stat st {};
    EXPECT_NE(stat((dir + "/trace").c_str(), &st), 0);
}

TEST(EndToEnd, MessagesEchoingOptionsStayOnOneLine)
{
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    const Case cases[] = {
        {{"--bogus\nx", FIXTURE}, 2, "hostkernel: unknown option --bogus\\nx (see hostkernel --help)\n"},
        {{"--inject=write:error=E\x01IO\r", FIXTURE}, 100,
         "hostkernel: bad fault rule 'write:error=E\\001IO\\r': unknown error 'E\\001IO\\r' (an E... name or "
         "1..4095)\n"},
        {{"--trace=/nonexistent/\n", FIXTURE, "exit", "0"}, 109,
         "hostkernel: /nonexistent/\\n: cannot open the trace file: No such file or directory\n"},
        {{"/nonexistent\n\t"}, 101, "hostkernel: /nonexistent\\n\\t: No such file or directory\n"},
        {{"--hk-trace-fd=1", FIXTURE}, 2, "hostkernel: unknown option --hk-trace-fd=1 (see hostkernel --help)\n"},
        {{"--argc= 010", FIXTURE}, 2, "hostkernel: --argc needs a number: --argc= 010 (see hostkernel --help)\n"},
        {{"--inject=write:error=EIO:when=\t1", FIXTURE}, 100,
         "hostkernel: bad fault rule 'write:error=EIO:when=\\t1': bad value '\\t1' for when= (N, N+, N+STEP or "
         "N..M, counted from 1)\n"},
    };
    for (const Case &c : cases) {
        Outcome o = run(c.args);
        EXPECT_EQ(o.status, c.status) << c.args[0];
        EXPECT_EQ(o.err, c.err);
    }
    setenv("HOSTKERNEL_RESUME", "1,1,0,", 1);
    Outcome forged = run({FIXTURE, "exit", "0"});
    unsetenv("HOSTKERNEL_RESUME");
    EXPECT_EQ(forged.status, 2);
    EXPECT_TRUE(has(forged.err, "bad HOSTKERNEL_RESUME")) << forged.err;
    // Aliases of error names.
    Outcome alias = run({"--inject=getpid:error=EWOULDBLOCK", "--inject=getppid:error=ENOTSUP",
                         "--inject=getuid:error=EDEADLOCK", FIXTURE, "exit", "0"});
    EXPECT_EQ(alias.status, 0) << alias.err;
}

}  // namespace
