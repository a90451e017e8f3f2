#include "guest/call_table.h"
#include "loading/elf_loader.h"
#include "guest/guest_memory.h"
#include "options/options.h"
#include "calls/path_map.h"
#include "loading/start_stack.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::string mapped(const hk::PathMap &m, const char *guest)
{
    char out[256];
    if (!m.map(guest, out, sizeof out))
        return "(too long)";
    return out;
}

TEST(CallTable, EveryCallIsFoundByNumberAndName)
{
    size_t calls = 0;
    for (const hk::CallInfo *c = hk::call_table_begin(); c != hk::call_table_end(); ++c, ++calls) {
        EXPECT_EQ(hk::find_call(c->number), c) << c->name;
        EXPECT_EQ(hk::find_call(std::string_view(c->name)), c) << c->name;
    }
    EXPECT_EQ(calls, 46u);
    EXPECT_EQ(hk::find_call(hk::os::open)->count, 3);
    for (long number : {-1L, 5L, 286L, 326L, 9000L, 1L << 40})
        EXPECT_EQ(hk::find_call(number), nullptr) << number;
}

TEST(PathMap, PrefixesMatchWholeComponents)
{
    hk::PathMap m;
    m.add("/tmp", "/scratch/t1");
    m.add("/tmp/deep", "/other");
    EXPECT_EQ(mapped(m, "/tmp"), "/scratch/t1");
    EXPECT_EQ(mapped(m, "/tmp/sizeprobe.dat"), "/scratch/t1/sizeprobe.dat");
    EXPECT_EQ(mapped(m, "/tmpfile"), "/tmpfile");
    EXPECT_EQ(mapped(m, "/tmp/deep/x"), "/other/x");
    EXPECT_EQ(mapped(m, "/tmp/deeper"), "/scratch/t1/deeper");
    EXPECT_EQ(mapped(m, "tmp/x"), "tmp/x");
    EXPECT_EQ(mapped(m, "/etc/passwd"), "/etc/passwd");

    hk::PathMap root;
    root.add("/", "/jail");
    EXPECT_EQ(mapped(root, "/etc/x"), "/jail/etc/x");
    EXPECT_EQ(mapped(root, "rel"), "rel");

    hk::PathMap tight;
    tight.add("/t", std::string(250, 'h'));
    EXPECT_EQ(mapped(tight, "/t/abcdefghij"), "(too long)");
}

std::vector<char *> words(std::vector<std::string> &s)
{
    std::vector<char *> w;
    for (std::string &x : s)
        w.push_back(x.data());
    return w;
}

TEST(Options, ParsesEveryOptionBeforeTheProgram)
{
    std::vector<std::string> s = {"hostkernel", "--trace=/tmp/t", "--test-calls", "--inject=write:error=EIO",
                                  "--map=/tmp/=/s/", "--env-clear", "--env=A=1", "--env-count=3", "--argc=7",
                                  "--argv-unterminated", "prog", "--trace", "x"};
    std::vector<char *> w = words(s);
    hk::Options o;
    ASSERT_EQ(hk::parse_options(static_cast<int>(w.size()), w.data(), o), "");
    EXPECT_TRUE(o.trace);
    EXPECT_EQ(o.trace_file, "/tmp/t");
    EXPECT_TRUE(o.test_calls);
    EXPECT_EQ(o.inject, std::vector<std::string>{"write:error=EIO"});
    ASSERT_EQ(o.maps.size(), 1u);
    EXPECT_EQ(o.maps[0].guest, "/tmp");
    EXPECT_EQ(o.maps[0].host, "/s");
    EXPECT_TRUE(o.env_clear);
    ASSERT_EQ(o.env_steps.size(), 2u);
    EXPECT_EQ(o.env_steps[0].entry, "A=1");
    EXPECT_EQ(o.env_steps[1].count, 3);
    EXPECT_EQ(o.argc_word, 7);
    EXPECT_TRUE(o.argv_unterminated);
    EXPECT_EQ(o.program, "prog");
    EXPECT_EQ(o.args, (std::vector<std::string>{"--trace", "x"}));
}

TEST(Options, UsageErrors)
{
    const std::vector<std::vector<std::string>> bad = {
        {"hostkernel"}, {"hostkernel", "--bogus", "p"}, {"hostkernel", "--map=/tmp", "p"},
        {"hostkernel", "--map==/x", "p"}, {"hostkernel", "--env-count=-1", "p"}, {"hostkernel", "--argc=x", "p"},
        {"hostkernel", "--trace="},
    };
    for (std::vector<std::string> s : bad) {
        std::vector<char *> w = words(s);
        hk::Options o;
        EXPECT_NE(hk::parse_options(static_cast<int>(w.size()), w.data(), o), "") << s.back();
    }
}

TEST(Options, HelpSaysTheMapIsNoSandbox)
{
    std::string help = hk::help_text();
    EXPECT_NE(help.find("NOT a sandbox"), std::string::npos);
    for (const char *option : {"--trace", "--test-calls", "--inject=", "--map=", "--env-clear", "--env=",
                               "--env-count=", "--argc0", "--argv-unterminated", "--argc=", "125", "107"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
}

struct Stack {
    std::vector<unsigned long> memory = std::vector<unsigned long>(4096);
    unsigned long *build(const hk::StartVectors &v)
    {
        auto *base = reinterpret_cast<unsigned char *>(memory.data());
        return reinterpret_cast<unsigned long *>(hk::build_start_stack(base, memory.size() * 8, v));
    }
};

TEST(StartStack, LayoutMatchesTheStartUpConvention)
{
    hk::StartVectors v;
    v.argv = {"prog", "a"};
    v.envp = {"X=1"};
    Stack s;
    unsigned long *sp = s.build(v);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(sp) % 16, 0u);
    EXPECT_EQ(sp[0], 2u);
    EXPECT_STREQ(reinterpret_cast<char *>(sp[1]), "prog");
    EXPECT_STREQ(reinterpret_cast<char *>(sp[2]), "a");
    EXPECT_EQ(sp[3], 0u);
    EXPECT_STREQ(reinterpret_cast<char *>(sp[4]), "X=1");
    EXPECT_EQ(sp[5], 0u);
    // The strings lie above the vectors.
    EXPECT_GT(sp[1], reinterpret_cast<uintptr_t>(sp + 5));
}

TEST(StartStack, ControlledShapes)
{
    hk::StartVectors zero;  // argc 0, empty environment
    Stack s;
    unsigned long *sp = s.build(zero);
    EXPECT_EQ(sp[0], 0u);
    EXPECT_EQ(sp[1], 0u);
    EXPECT_EQ(sp[2], 0u);

    hk::StartVectors odd;
    odd.argv = {"prog"};
    odd.envp = {"E=1"};
    odd.unterminated = true;
    odd.argc_word = 9;
    sp = s.build(odd);
    EXPECT_EQ(sp[0], 9u);
    EXPECT_STREQ(reinterpret_cast<char *>(sp[2]), "(unterminated)");
    EXPECT_STREQ(reinterpret_cast<char *>(sp[3]), "E=1");
    EXPECT_EQ(sp[4], 0u);
}

TEST(GuestMemory, CopiesStopAtInaccessiblePages)
{
    auto *page = static_cast<char *>(mmap(nullptr, 8192, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(page, MAP_FAILED);
    ASSERT_EQ(mprotect(page + 4096, 4096, PROT_NONE), 0);
    char *end = page + 4096;
    memcpy(end - 4, "/ab", 4);
    char out[64];
    EXPECT_EQ(hk::guest_read_string(reinterpret_cast<uint64_t>(end - 4), out, sizeof out), 3);
    EXPECT_STREQ(out, "/ab");
    end[-1] = 'c';  // no terminator before the inaccessible page
    EXPECT_EQ(hk::guest_read_string(reinterpret_cast<uint64_t>(end - 4), out, sizeof out), -EFAULT);
    memset(page, 'x', 4096);
    EXPECT_EQ(hk::guest_read_string(reinterpret_cast<uint64_t>(page), out, sizeof out), -ENAMETOOLONG);
    EXPECT_EQ(hk::guest_read_string(8, out, sizeof out), -EFAULT);
    EXPECT_FALSE(hk::guest_read(reinterpret_cast<uint64_t>(end - 2), out, 4));
    EXPECT_EQ(hk::guest_read_some(reinterpret_cast<uint64_t>(end - 2), out, 4), 2u);
    EXPECT_TRUE(hk::guest_write(reinterpret_cast<uint64_t>(end - 2), "yz", 2));
    EXPECT_EQ(end[-1], 'z');
    EXPECT_FALSE(hk::guest_write(reinterpret_cast<uint64_t>(end - 1), "yz", 2));
    munmap(page, 8192);
}

TEST(GuestMemory, StringsOfEveryReadSize)
{
    auto *page = static_cast<char *>(mmap(nullptr, 8192, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(page, MAP_FAILED);
    ASSERT_EQ(mprotect(page + 4096, 4096, PROT_NONE), 0);
    static char out[8192];
    struct Case {
        size_t start;   // offset in the page
        size_t length;  // bytes before the terminator
        size_t cap;
        long expected;
    };
    const Case cases[] = {
        {0, 0, sizeof out, 0},          {0, 255, sizeof out, 255},      {0, 256, sizeof out, 256},
        {0, 257, sizeof out, 257},      {100, 3000, sizeof out, 3000},  {0, 4095, sizeof out, 4095},
        {3900, 195, sizeof out, 195},   {3700, 395, sizeof out, 395},   {3700, 396, sizeof out, -EFAULT},
        {0, 4096, sizeof out, -EFAULT}, {0, 300, 300, -ENAMETOOLONG}, {0, 300, 301, 300},
        {0, 255, 256, 255},             {0, 256, 256, -ENAMETOOLONG},
    };
    for (const Case &c : cases) {
        memset(page, 'x', 4096);
        if (c.start + c.length < 4096)
            page[c.start + c.length] = '\0';
        memset(out, '#', sizeof out);
        long n = hk::guest_read_string(reinterpret_cast<uint64_t>(page + c.start), out, c.cap);
        EXPECT_EQ(n, c.expected) << c.start << " " << c.length << " " << c.cap;
        if (n >= 0)
            EXPECT_EQ(std::string(out), std::string(c.length, 'x')) << c.start << " " << c.length;
        if (n == -ENAMETOOLONG)
            EXPECT_EQ(out[c.cap - 1], '\0');
    }
    munmap(page, 8192);
}

TEST(ProgramFile, RangesReadAlikeInsideAndPastTheFirstBytes)
{
    std::string big = testing::TempDir() + "hk_unit_range_big", small = testing::TempDir() + "hk_unit_range_small";
    std::string big_bytes(3000, '\0'), small_bytes(100, '\0');
    for (size_t i = 0; i < big_bytes.size(); ++i)
        big_bytes[i] = static_cast<char>(i % 251);
    for (size_t i = 0; i < small_bytes.size(); ++i)
        small_bytes[i] = static_cast<char>(200 - i);
    for (const auto &[path, bytes] : {std::pair{big, big_bytes}, std::pair{small, small_bytes}}) {
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        close(fd);
    }
    struct Case {
        const std::string *path;
        uint64_t offset;
        size_t length;
    };
    // In file order and out of it; inside the first bytes, across their
    // end, past it, up to the file's end and beyond.
    const Case cases[] = {
        {&big, 1000, 24},  {&big, 0, 64},   {&big, 64, 224},    {&big, 1000, 25},  {&big, 1023, 1},
        {&big, 1024, 10},  {&big, 0, 3000}, {&big, 2990, 10},   {&big, 2990, 11},  {&big, 3001, 0},
        {&small, 50, 50},  {&small, 0, 100}, {&small, 0, 101},  {&small, 100, 0},  {&big, 5, 5},
    };
    hk::ProgramFile file;
    const std::string *open_path = nullptr;
    for (const Case &c : cases) {
        if (open_path != c.path) {
            hk::close_program_file(file);
            ASSERT_EQ(hk::open_program_file(*c.path, file).status, 0);
            open_path = c.path;
        }
        const std::string &bytes = c.path == &big ? big_bytes : small_bytes;
        std::vector<char> out(c.length + 1, '#');
        bool fits = c.offset <= bytes.size() && bytes.size() - c.offset >= c.length;
        EXPECT_EQ(hk::read_file_range(file, c.offset, out.data(), c.length), fits) << c.offset << " " << c.length;
        if (fits)
            EXPECT_EQ(std::string(out.data(), c.length), bytes.substr(c.offset, c.length)) << c.offset;
        EXPECT_EQ(out[c.length], '#');
    }
    hk::close_program_file(file);
    unlink(big.c_str());
    unlink(small.c_str());
}

TEST(Options, OneNumberGrammar)
{
    struct Case {
        const char *text;
        bool negative_ok;
        bool ok;
        long value;
    };
    const Case cases[] = {
        {"0", false, true, 0},          {"42", false, true, 42},      {"0x1f", false, true, 31},
        {"0X1F", false, true, 31},      {"-7", true, true, -7},       {"-0x10", true, true, -16},
        {"9223372036854775807", false, true, LONG_MAX},              {"-9223372036854775808", true, true, LONG_MIN},
        {"9223372036854775808", false, false, 0},                    {"-9223372036854775809", true, false, 0},
        {"-7", false, false, 0},        {"", false, false, 0},        {"-", true, false, 0},
        {"010", false, false, 0},       {"00", false, false, 0},      {" 1", false, false, 0},
        {"\t1", false, false, 0},       {"1 ", false, false, 0},      {"+1", true, false, 0},
        {"0x", false, false, 0},        {"0x-1", true, false, 0},     {"12a", false, false, 0},
        {"1e3", false, false, 0},       {"0b1", false, false, 0},     {"-0", true, false, 0},
    };
    for (const Case &c : cases) {
        long value = -12345;
        EXPECT_EQ(hk::parse_number_text(c.text, value, c.negative_ok), c.ok) << '"' << c.text << '"';
        if (c.ok)
            EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(Options, InternalOptionsAndOddNumbersAreRefused)
{
    const std::vector<std::vector<std::string>> bad = {
        {"hostkernel", "--hk-trace-fd=3", "p"}, {"hostkernel", "--hk-execve", "p"},
        {"hostkernel", "--hk-forked", "p"},     {"hostkernel", "--hk-exec-line=x", "p"},
        {"hostkernel", "--argc= 1", "p"},       {"hostkernel", "--argc=010", "p"},
        {"hostkernel", "--env-count=+3", "p"},  {"hostkernel", "--env-count=0x186a1", "p"},
    };
    for (std::vector<std::string> s : bad) {
        std::vector<char *> w = words(s);
        hk::Options o;
        EXPECT_NE(hk::parse_options(static_cast<int>(w.size()), w.data(), o), "") << s[1];
    }
    std::vector<std::string> s = {"hostkernel", "--argc=-3", "--env-count=0x10", "p"};
    std::vector<char *> w = words(s);
    hk::Options o;
    ASSERT_EQ(hk::parse_options(static_cast<int>(w.size()), w.data(), o), "");
    EXPECT_EQ(o.argc_word, -3);
    EXPECT_EQ(o.env_steps.at(0).count, 16);
}

TEST(Options, EscapedKeepsMessagesOnOneLine)
{
    EXPECT_EQ(hk::escaped("plain /path-x"), "plain /path-x");
    EXPECT_EQ(hk::escaped("a\nb\tc\rd\\e"), "a\\nb\\tc\\rd\\\\e");
    EXPECT_EQ(hk::escaped(std::string("\x01\x1f\x7f\0", 4)), "\\001\\037\\177\\000");
    EXPECT_EQ(hk::escaped("\xc3\xa9"), "\xc3\xa9");
}

TEST(Options, ResumeStateComesFromTheEnvironmentOnly)
{
    int fd = open("/dev/null", O_RDONLY);
    int high = fcntl(fd, F_DUPFD, 100);
    int trace = fcntl(fd, F_DUPFD, 100);
    ASSERT_GE(high, 100);
    ASSERT_GE(trace, 100);
    std::string entry = hk::resume_entry(trace, high, true, "execve(\"/p\", [\"a,b\"], 0x1 /* 0 vars */) = 0");
    std::string other = "A=1";
    std::vector<char *> env = {other.data(), entry.data(), nullptr};
    hk::Options o;
    EXPECT_EQ(hk::take_resume_state(env.data(), o), "");
    EXPECT_EQ(env[0], other.data());
    EXPECT_EQ(env[1], nullptr);
    EXPECT_TRUE(o.after_execve);
    EXPECT_TRUE(o.trace);
    EXPECT_EQ(o.trace_fd, trace);
    EXPECT_EQ(o.message_fd, high);
    EXPECT_TRUE(o.pid_prefix);
    EXPECT_EQ(o.exec_line, "execve(\"/p\", [\"a,b\"], 0x1 /* 0 vars */) = 0");

    hk::Options none;
    std::vector<char *> plain = {other.data(), nullptr};
    EXPECT_EQ(hk::take_resume_state(plain.data(), none), "");
    EXPECT_FALSE(none.after_execve);
    EXPECT_EQ(plain[0], other.data());

    // Descriptors 0-2 are the program's, closed ones are nobody's, and the
    // trace and the messages never share one (moving it out of reach for
    // the one would close it under the other).
    close(fd);
    for (std::string forged : {hk::resume_entry(-1, 2, false, ""), hk::resume_entry(1, high, false, ""),
                               hk::resume_entry(high, high, false, ""),
                               hk::resume_entry(-1, fd, false, ""), std::string("HOSTKERNEL_RESUME=5"),
                               hk::resume_entry(-1, high, false, "").replace(18, 2, " -1")}) {
        std::vector<char *> e = {forged.data(), nullptr};
        hk::Options f;
        EXPECT_NE(hk::take_resume_state(e.data(), f), "") << forged;
    }
    close(high);
    close(trace);
}

TEST(PathMap, DescriptorEntriesAreFoundThroughLinks)
{
    int fd = open("/dev/null", O_RDONLY);
    ASSERT_GE(fd, 0);
    std::string n = std::to_string(fd);
    std::string dir = testing::TempDir() + "hk_unit_links";
    mkdir(dir.c_str(), 0755);
    unlink((dir + "/entry").c_str());
    unlink((dir + "/fds").c_str());
    ASSERT_EQ(symlink(("/proc/self/fd/" + n).c_str(), (dir + "/entry").c_str()), 0);
    ASSERT_EQ(symlink("/dev/fd", (dir + "/fds").c_str()), 0);
    // Links that reach an entry only through further links, relative
    // targets, a linked /proc/self, or a number-named link outside procfs.
    mkdir((dir + "/sub").c_str(), 0755);
    const char *const LINKS[][2] = {{"rel", "fds/"}, {"chain", "entry"}, {"self", "/proc/self"},
                                    {"7", "/proc/self/fd/"}, {"sub/up", "../entry"}, {"sub/8", "../7"}};
    for (const auto &link : LINKS) {
        std::string target = link[1];
        if (target.back() == '/')
            target += n;
        unlink((dir + "/" + link[0]).c_str());
        ASSERT_EQ(symlink(target.c_str(), (dir + "/" + link[0]).c_str()), 0) << link[0];
    }
    int proc_self = open("/proc/self", O_RDONLY | O_DIRECTORY);
    ASSERT_GE(proc_self, 0);
    std::string proc_self_base = "/proc/self/fd/" + std::to_string(proc_self);
    // Base and path together longer than one lookup takes.
    std::string long_base = dir + "/sub", long_path;
    for (int i = 0; i < 1100; ++i) {
        long_base += "/.";
        long_path += "./";
    }
    long_path += "up";
    struct Case {
        std::string path;
        std::string base;
        bool found;
        bool follow_last = true;
    };
    const Case cases[] = {
        {"/proc/self/fd/" + n, ".", true},
        {"/dev/fd/" + n, ".", true},
        {"/proc/thread-self/fd/" + n, ".", true},
        {"/proc/" + std::to_string(getpid()) + "/task/" + std::to_string(getpid()) + "/fd/" + n, ".", true},
        {"//proc/./self/../self/fd/" + n + "/", ".", true},
        {dir + "/entry", ".", true},
        {dir + "/fds/" + n, ".", true},
        {"fd/" + n, "/proc/self", true},
        {"/proc/self/root/proc/self/fd/" + n, ".", true},
        {"/proc/self/fdinfo/" + n, ".", false},
        {"/proc/self/fd", ".", false},
        {"/proc/self/fd/0" + n, ".", false},
        {"/dev/null", ".", false},
        {dir, ".", false},
        {"/nonexistent/fd/3", ".", false},
        {dir + "/rel", ".", true},
        {dir + "/chain", ".", true},
        {dir + "/self/fd/" + n, ".", true},
        {"self/fd/" + n, dir, true},
        {dir + "/7", ".", true},
        {dir + "/sub/up", ".", true},
        {dir + "/sub/8", ".", true},
        {"sub/8", dir, true},
        {"fd/" + n, proc_self_base, true},
        {long_path, long_base, true},
        {dir + "/self/fdinfo/" + n, ".", false},
        {dir + "/sub", ".", false},
        {dir + "/sub/9", ".", false},
        {dir + "/7", ".", false, false},
        {dir + "/sub/8", ".", false, false},
        {dir + "/self/fd/" + n, ".", true, false},
        // A call that acts on a final link itself (unlink, lchown ...).
        {dir + "/entry", ".", false, false},
        {dir + "/fds/" + n, ".", true, false},
    };
    for (const Case &c : cases) {
        long pid = -1, number = -1;
        EXPECT_EQ(hk::names_descriptor_entry(c.path.c_str(), c.base.c_str(), c.follow_last, pid, number), c.found)
            << c.path;
        if (c.found) {
            EXPECT_EQ(pid, getpid()) << c.path;
            EXPECT_EQ(number, fd) << c.path;
        }
    }
    close(proc_self);
    close(fd);
}

}  // namespace
