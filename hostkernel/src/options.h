// hostkernel's command line.
#ifndef HK_OPTIONS_H
#define HK_OPTIONS_H

#include <optional>
#include <string>
#include <vector>

namespace hk {

// Exit statuses of hostkernel's own failures.  Everything else is the
// program's status, or 128 + N when a signal N ended it.
enum ExitStatus : int {
    EXIT_USAGE = 2,              // bad option or missing PROGRAM
    EXIT_BAD_FAULT_SPEC = 100,   // an --inject rule does not parse
    EXIT_CANNOT_OPEN = 101,      // PROGRAM cannot be opened or read
    EXIT_NOT_ELF = 102,          // no ELF magic
    EXIT_WRONG_KIND = 103,       // not ELF64 / little-endian / x86-64 / ET_EXEC
    EXIT_DYNAMIC = 104,          // PT_INTERP or PT_DYNAMIC present
    EXIT_MALFORMED = 105,        // bad headers or segments
    EXIT_MAP_FAILED = 106,       // a segment or the stack could not be mapped
    EXIT_NATIVE_SYSCALL = 107,   // the program used `syscall` instead of the gate
    EXIT_INTERNAL = 108,         // hostkernel could not set itself up, or faulted
    EXIT_TRACE_FILE = 109,       // --trace=FILE cannot be opened
    EXIT_CANCELLED = 125,        // a pending, enabled cancellation acted
};

struct PathMapping {
    std::string guest;
    std::string host;
};

// One step of building the environment, in command-line order.
struct EnvStep {
    bool generated = false;   // --env-count=N: `count` entries HKVAR<i>=<i>
    std::string entry;        // --env=ENTRY
    long count = 0;
};

struct Options {
    bool help = false;
    bool trace = false;
    std::string trace_file;   // empty: stderr
    int trace_fd = -1;        // --hk-trace-fd: inherited across execve
    bool pid_prefix = false;  // --hk-forked: trace lines carry [pid N]
    bool after_execve = false;  // --hk-execve: keep the descriptors inherited
    std::string exec_line;    // --hk-exec-line: the execve's trace line
    bool test_calls = false;
    bool direct = false;      // --direct: the library's gates call in without a trap
    std::vector<std::string> inject;
    std::vector<PathMapping> maps;
    bool env_clear = false;
    std::vector<EnvStep> env_steps;
    bool argc0 = false;
    bool argv_unterminated = false;
    std::optional<long> argc_word;
    std::optional<std::string> argv0;
    std::string program;
    std::vector<std::string> args;
};

// Parses argv[1..argc).  Returns an empty string on success, else the
// message for the usage error.
std::string parse_options(int argc, char **argv, Options &out);

// The text of --help.
const char *help_text();

}  // namespace hk

#endif
