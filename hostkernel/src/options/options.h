// hostkernel's command line.
#ifndef HK_OPTIONS_H
#define HK_OPTIONS_H

#include <optional>
#include <string>
#include <string_view>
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
    bool trace_summary = false;  // --trace-summary: a table of the calls at the end
    std::string trace_file;   // empty: stderr
    // Set only by an execve of the program (see RESUME_VARIABLE).
    int trace_fd = -1;        // the trace file, inherited
    int message_fd = -1;      // hostkernel's own stderr, inherited
    bool pid_prefix = false;  // trace lines carry [pid N]
    bool after_execve = false;  // keep the descriptors inherited
    std::string exec_line;    // the execve's trace line
    bool test_calls = false;
    // The library's gates call in without a trap (the default; --trapped
    // turns it off).  --direct asks for it, and then the trace says which
    // mode each gate got.
    bool direct = true;
    bool direct_asked = false;
    bool seccomp = false;     // --seccomp: catch calls with seccomp even where dispatch exists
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

// The one number grammar of options and fault rules: decimal digits (no
// leading zero but in 0 itself) or 0x and hexadecimal digits, with a '-'
// in front of a non-zero number only where `negative_ok`; no white space,
// no '+'.
bool parse_number_text(std::string_view text, long &out, bool negative_ok);

// `text` with backslash, control bytes and DEL escaped (\n, \t, \r, \\,
// \ooo), so a message that echoes it stays on one line.
std::string escaped(std::string_view text);

// An execve of the program starts hostkernel again; what the new image
// inherits (descriptors, trace state) travels in this environment variable,
// never on the command line, and is removed before anything else reads the
// environment.
constexpr char RESUME_VARIABLE[] = "HOSTKERNEL_RESUME";

// "HOSTKERNEL_RESUME=..." for the new image.
std::string resume_entry(int trace_fd, int message_fd, bool pid_prefix, const std::string &exec_line);

// Removes RESUME_VARIABLE from `envp` (in place) and, when it was there,
// fills the inherited fields of `out`.  Returns an empty string, or the
// message for a value that does not hold.
std::string take_resume_state(char **envp, Options &out);

}  // namespace hk

#endif
