#include "guest/call_table.h"
#include "trace/trace.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>

namespace {

long addr(const void *p) { return reinterpret_cast<long>(p); }

std::string line_for(hk::TracedCall c)
{
    hk::LineBuf line;
    hk::format_call(line, c);
    return std::string(line.view());
}

hk::TracedCall call(long number, std::initializer_list<long> args, long result)
{
    hk::TracedCall c;
    c.number = number;
    int i = 0;
    for (long a : args)
        c.args[i++] = a;
    c.result = result;
    return c;
}

TEST(Trace, OpenShowsFlagsModeAndResult)
{
    const char *path = "/tmp/x";
    EXPECT_EQ(line_for(call(hk::os::open, {addr(path), O_WRONLY | O_CREAT | O_TRUNC, 0644}, 3)),
              "open(\"/tmp/x\", O_WRONLY|O_CREAT|O_TRUNC, 0644) = 3\n");
    EXPECT_EQ(line_for(call(hk::os::open, {addr(path), O_RDONLY, 0}, -2)),
              "open(\"/tmp/x\", O_RDONLY) = -1 ENOENT (No such file or directory)\n");
    EXPECT_EQ(line_for(call(hk::os::open, {addr(path), O_RDWR | O_APPEND | O_CLOEXEC | 0x10000000, 0}, 4)),
              "open(\"/tmp/x\", O_RDWR|O_APPEND|O_CLOEXEC|0x10000000) = 4\n");
    EXPECT_EQ(line_for(call(hk::os::open, {8, 0, 0}, -14)), "open(0x8, O_RDONLY) = -1 EFAULT (Bad address)\n");
}

TEST(Trace, BuffersAreQuotedEscapedAndCut)
{
    const char text[] = "a\"b\\c\n\t\001\0012x";
    EXPECT_EQ(line_for(call(hk::os::write, {1, addr(text), 11}, 11)),
              "write(1, \"a\\\"b\\\\c\\n\\t\\1\\0012x\", 11) = 11\n");
    const char *long_text = "0123456789abcdefghijklmnopqrstuvwxyz";
    EXPECT_EQ(line_for(call(hk::os::write, {3, addr(long_text), 36}, 36)),
              "write(3, \"0123456789abcdefghijklmnopqrstuv\"..., 36) = 36\n");
    // read shows what arrived, as many bytes as the result says.
    EXPECT_EQ(line_for(call(hk::os::read, {0, addr(long_text), 4096}, 3)), "read(0, \"012\", 4096) = 3\n");
    hk::TracedCall failed = call(hk::os::read, {0, 0x1000, 10}, -14);
    EXPECT_EQ(line_for(failed), "read(0, 0x1000, 10) = -1 EFAULT (Bad address)\n");
}

TEST(Trace, MarksPidsInjectionsAndExit)
{
    hk::TracedCall c = call(hk::os::write, {1, addr("x"), 1}, -28);
    c.injected = true;
    c.pid_prefix = 42;
    EXPECT_EQ(line_for(c), "[pid 42] write(1, \"x\", 1) = -1 ENOSPC (No space left on device) (INJECTED)\n");
    hk::TracedCall e = call(hk::os::exit, {3}, 0);
    e.no_result = true;
    EXPECT_EQ(line_for(e), "exit(3) = ?\n");
    hk::TracedCall d = call(hk::os::sleep_ms, {2000}, 0);
    d.delayed = true;
    EXPECT_EQ(line_for(d), "sleep_ms(2000) = 0 (DELAYED)\n");
}

TEST(Trace, OtherArgumentKinds)
{
    EXPECT_EQ(line_for(call(hk::os::lseek, {3, 0, 1}, 7)), "lseek(3, 0, SEEK_CUR) = 7\n");
    EXPECT_EQ(line_for(call(hk::os::access, {addr("/a"), 6}, 0)), "access(\"/a\", R_OK|W_OK) = 0\n");
    EXPECT_EQ(line_for(call(hk::os::umask, {022}, 0777)), "umask(022) = 0777\n");
    EXPECT_EQ(line_for(call(hk::os::renameat, {-100, addr("/a"), -100, addr("/b")}, 0)),
              "renameat(AT_FDCWD, \"/a\", AT_FDCWD, \"/b\") = 0\n");
    EXPECT_EQ(line_for(call(hk::os::fcntl, {3, 7, 0x10}, -4)),
              "fcntl(3, F_SETLKW, 0x10) = -1 EINTR (Interrupted system call)\n");
    int fds[2] = {3, 4};
    EXPECT_EQ(line_for(call(hk::os::pipe, {addr(fds)}, 0)), "pipe([3, 4]) = 0\n");
    struct stat st {};
    st.st_mode = S_IFREG | 0644;
    st.st_size = 65536;
    EXPECT_EQ(line_for(call(hk::os::stat, {addr("/f"), addr(&st)}, 0)),
              "stat(\"/f\", {st_mode=S_IFREG|0644, st_size=65536, ...}) = 0\n");
    const char *argv[] = {"prog", "-x", nullptr};
    const char *envp[] = {"A=1", "B=2", nullptr};
    std::string exec = line_for(call(hk::os::execve, {addr("/p"), addr(argv), addr(envp)}, -8));
    EXPECT_EQ(exec.rfind("execve(\"/p\", [\"prog\", \"-x\"], 0x", 0), 0u) << exec;
    EXPECT_NE(exec.find(" /* 2 vars */) = -1 ENOEXEC (Exec format error)\n"), std::string::npos) << exec;
    EXPECT_EQ(line_for(call(hk::os::chown, {addr("/f"), 0xffffffff, 100}, 0)), "chown(\"/f\", -1, 100) = 0\n");
    EXPECT_EQ(line_for(call(77777, {1, 2, 3, 4, 5, 6}, -38)),
              "syscall_77777(0x1, 0x2, 0x3, 0x4, 0x5, 0x6) = -1 ENOSYS (Function not implemented)\n");
}

TEST(Trace, CountsAreUnsignedAndArgumentsAreCutAt32Bytes)
{
    const char text[40] = "0123456789abcdefghijklmnopqrstuvwxyz";
    EXPECT_EQ(line_for(call(hk::os::write, {1, addr(text), -1}, -14)),
              "write(1, \"0123456789abcdefghijklmnopqrstuv\"..., 18446744073709551615) = -1 EFAULT (Bad address)\n");
    std::string exact(32, 'e'), over(33, 'o'), far(5000, 'f');
    const char *argv[] = {exact.c_str(), over.c_str(), far.c_str(), nullptr};
    std::string exec = line_for(call(hk::os::execve, {addr("/p"), addr(argv), 0}, -2));
    EXPECT_EQ(exec, "execve(\"/p\", [\"" + exact + "\", \"" + std::string(32, 'o') + "\"..., \"" +
                        std::string(32, 'f') + "\"...], NULL) = -1 ENOENT (No such file or directory)\n");
}

TEST(Trace, LongVectorsAreCutAndEveryLineEnds)
{
    std::vector<const char *> argv(40, "0123456789abcdefghijklmnopqrstuvwxyz0123456789");
    argv.push_back(nullptr);
    std::string exec = line_for(call(hk::os::execve, {addr("/p"), addr(argv.data()), 0}, -2));
    EXPECT_NE(exec.find("\"0123456789abcdefghijklmnopqrstuv\"..., ...], NULL) = -1 ENOENT"), std::string::npos)
        << exec;
    // Every byte of this path takes four characters: the line is cut.
    std::string path(4000, '\200');
    std::string cut = line_for(call(hk::os::execve, {addr(path.c_str()), addr(argv.data()), 0}, -2));
    EXPECT_EQ(cut.size(), 16383u);
    EXPECT_EQ(cut.back(), '\n');
}

TEST(Trace, DescriptorsShowTheLow32BitsLinuxActsOn)
{
    EXPECT_EQ(line_for(call(hk::os::close, {(1L << 32) + 1}, 0)), "close(1) = 0\n");
    EXPECT_EQ(line_for(call(hk::os::close, {0xffffffffL}, -9)), "close(-1) = -1 EBADF (Bad file descriptor)\n");
    EXPECT_EQ(line_for(call(hk::os::dup2, {(7L << 32) | 3, (1L << 40) | 5}, 5)), "dup2(3, 5) = 5\n");
    EXPECT_EQ(line_for(call(hk::os::renameat, {(1L << 32) - 100, addr("/a"), (3L << 32) | 4, addr("/b")}, 0)),
              "renameat(AT_FDCWD, \"/a\", 4, \"/b\") = 0\n");
}

TEST(Trace, PlainNumberResultsInTheErrorRangeShowTheErrorName)
{
    hk::TracedCall umask_error = call(hk::os::umask, {022}, -5);
    umask_error.injected = true;
    EXPECT_EQ(line_for(umask_error), "umask(022) = -5 EIO (Input/output error) (INJECTED)\n");
    EXPECT_EQ(line_for(call(hk::os::getpid, {}, -13)), "getpid() = -13 EACCES (Permission denied)\n");
    EXPECT_EQ(line_for(call(hk::os::alarm, {5}, -4095)), "alarm(5) = -4095 E4095 (Unknown error)\n");
    EXPECT_EQ(line_for(call(hk::os::getuid, {}, -4096)), "getuid() = -4096\n");
    EXPECT_EQ(line_for(call(hk::os::umask, {022}, -5000)), "umask(022) = -5000\n");
    EXPECT_EQ(line_for(call(hk::os::getpid, {}, 4242)), "getpid() = 4242\n");
}

}  // namespace
