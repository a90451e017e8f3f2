// progcheck: runs one program for the OS under hostkernel and checks what
// came out of it.
//
//   progcheck [checks] -- hostkernel [options] PROGRAM [ARG...]
//
// Checks: --status N, --stdout TEXT or --stdout=TEXT (exact), --stdout-file FILE (exact),
// --contains TEXT (in stdout), --stderr-has TEXT, --stderr-line REGEX (stderr is
// exactly one line, and the regular expression matches all of it), --trace-has TEXT,
// --trace-lacks TEXT, --trace-count PREFIX=N and --trace-min PREFIX=N (lines
// of the trace starting with PREFIX), --absent GUEST_PATH (no such file under the scratch
// directory mapped over /tmp), --scratch DIR (emptied before the run).
// In TEXT, \n stands for a newline and \\ for a backslash.
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Options {
    int status = -1;
    bool check_stdout = false;
    std::string expected_stdout;
    std::vector<std::string> contains, stderr_has, trace_has, trace_lacks, absent;
    bool check_stderr_line = false;
    std::string stderr_line;
    // Lines of the trace that start with a text (after any "[pid N] "):
    // exactly, or at least, a count.
    std::vector<std::pair<std::string, long>> trace_count, trace_min;
    std::string scratch;
    std::vector<std::string> command;
};

std::string unescape(const std::string &s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            char c = s[++i];
            out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
        } else {
            out += s[i];
        }
    }
    return out;
}

std::string read_file(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

long count_lines_starting(const std::string &text, const std::string &prefix)
{
    long n = 0;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("[pid ", 0) == 0) {
            auto close = line.find("] ");
            if (close != std::string::npos)
                line = line.substr(close + 2);
        }
        if (line.rfind(prefix, 0) == 0)
            ++n;
    }
    return n;
}

[[noreturn]] void usage(const std::string &why)
{
    std::cerr << "progcheck: " << why << "\n";
    std::exit(2);
}

Options parse(int argc, char **argv)
{
    Options o;
    int i = 1;
    auto value = [&](const char *opt) -> std::string {
        if (i + 1 >= argc)
            usage(std::string(opt) + " needs a value");
        return argv[++i];
    };
    for (; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--") {
            for (++i; i < argc; ++i)
                o.command.push_back(argv[i]);
            break;
        }
        if (a.rfind("--stdout=", 0) == 0)
            o.check_stdout = true, o.expected_stdout = unescape(a.substr(9));
        else if (a == "--status")
            o.status = std::atoi(value("--status").c_str());
        else if (a == "--stdout")
            o.check_stdout = true, o.expected_stdout = unescape(value("--stdout"));
        else if (a == "--stdout-file")
            o.check_stdout = true, o.expected_stdout = read_file(value("--stdout-file"));
        else if (a == "--contains")
            o.contains.push_back(unescape(value("--contains")));
        else if (a == "--stderr-has")
            o.stderr_has.push_back(unescape(value("--stderr-has")));
        else if (a == "--stderr-line")
            o.check_stderr_line = true, o.stderr_line = value("--stderr-line");
        else if (a == "--trace-has")
            o.trace_has.push_back(unescape(value("--trace-has")));
        else if (a == "--trace-lacks")
            o.trace_lacks.push_back(unescape(value("--trace-lacks")));
        else if (a == "--trace-count" || a == "--trace-min") {
            std::string v = unescape(value(a.c_str()));
            auto eq = v.rfind('=');
            if (eq == std::string::npos)
                usage(a + " takes PREFIX=COUNT");
            auto &list = a == "--trace-count" ? o.trace_count : o.trace_min;
            list.emplace_back(v.substr(0, eq), std::atol(v.c_str() + eq + 1));
        } else if (a == "--absent")
            o.absent.push_back(value("--absent"));
        else if (a == "--scratch")
            o.scratch = value("--scratch");
        else
            usage("unknown option " + a);
    }
    if (o.command.empty())
        usage("no command after --");
    return o;
}

int run(const std::vector<std::string> &command, const std::string &out_path,
        const std::string &err_path)
{
    pid_t pid = fork();
    if (pid < 0)
        usage(std::string("fork: ") + std::strerror(errno));
    if (pid == 0) {
        std::freopen(out_path.c_str(), "wb", stdout);
        std::freopen(err_path.c_str(), "wb", stderr);
        std::vector<char *> args;
        for (const auto &s : command)
            args.push_back(const_cast<char *>(s.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        std::perror("progcheck: exec");
        _exit(127);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            usage(std::string("waitpid: ") + std::strerror(errno));
    }
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    return 128 + WTERMSIG(status);
}

}  // namespace

int main(int argc, char **argv)
{
    Options o = parse(argc, argv);
    namespace fs = std::filesystem;
    std::string work = o.scratch.empty() ? fs::temp_directory_path().string() + "/progcheck." +
                                               std::to_string(getpid())
                                         : o.scratch;
    std::error_code ec;
    fs::remove_all(work, ec);
    fs::create_directories(work);
    std::string out_path = work + ".stdout", err_path = work + ".stderr",
                trace_path = work + ".trace";
    std::vector<std::string> command = o.command;
    bool tracing = !o.trace_has.empty() || !o.trace_lacks.empty() || !o.trace_count.empty() ||
                   !o.trace_min.empty();
    if (tracing)
        command.insert(command.begin() + 1, "--trace=" + trace_path);
    // The files sit beside the scratch directory: a previous run's must not
    // stand in for this one's.
    for (const auto &path : {out_path, err_path, trace_path})
        fs::remove(path, ec);

    int status = run(command, out_path, err_path);
    std::string out = read_file(out_path), err = read_file(err_path);
    std::string trace = tracing ? read_file(trace_path) : "";

    std::vector<std::string> problems;
    if (tracing && !fs::exists(trace_path))
        problems.push_back("no trace was written");
    if (o.status >= 0 && status != o.status)
        problems.push_back("exit status " + std::to_string(status) + ", expected " +
                           std::to_string(o.status));
    if (o.check_stdout && out != o.expected_stdout)
        problems.push_back("stdout differs; expected:\n" + o.expected_stdout);
    for (const auto &s : o.contains)
        if (out.find(s) == std::string::npos)
            problems.push_back("stdout lacks: " + s);
    for (const auto &s : o.stderr_has)
        if (err.find(s) == std::string::npos)
            problems.push_back("stderr lacks: " + s);
    if (o.check_stderr_line) {
        bool one_line = !err.empty() && err.back() == '\n' && err.find('\n') == err.size() - 1;
        if (!one_line || !std::regex_match(err.substr(0, err.size() - 1), std::regex(o.stderr_line)))
            problems.push_back("stderr is not one line matching: " + o.stderr_line);
    }
    for (const auto &s : o.trace_has)
        if (trace.find(s) == std::string::npos)
            problems.push_back("trace lacks: " + s);
    for (const auto &s : o.trace_lacks)
        if (trace.find(s) != std::string::npos)
            problems.push_back("trace has: " + s);
    for (const auto &[prefix, expected] : o.trace_count) {
        long n = count_lines_starting(trace, prefix);
        if (n != expected)
            problems.push_back("trace has " + std::to_string(n) + " lines starting with " + prefix +
                               ", expected " + std::to_string(expected));
    }
    for (const auto &[prefix, expected] : o.trace_min) {
        long n = count_lines_starting(trace, prefix);
        if (n < expected)
            problems.push_back("trace has " + std::to_string(n) + " lines starting with " + prefix +
                               ", expected at least " + std::to_string(expected));
    }
    for (const auto &p : o.absent) {
        std::string rest = p.rfind("/tmp/", 0) == 0 ? p.substr(5) : p;
        if (fs::exists(work + "/" + rest))
            problems.push_back("file left behind: " + p);
    }

    if (problems.empty()) {
        std::cout << "1 passed, 0 failed\n";
        return 0;
    }
    std::cout << "command:";
    for (const auto &s : command)
        std::cout << ' ' << s;
    std::cout << "\n";
    for (const auto &p : problems)
        std::cout << "FAIL " << p << "\n";
    std::cout << "--- stdout (" << out.size() << " bytes)\n" << out;
    std::cout << "--- stderr\n" << err;
    if (tracing)
        std::cout << "--- trace\n" << trace;
    std::cout << "0 passed, 1 failed\n";
    return 1;
}
