#include "options/options.h"

#include <fcntl.h>

#include <climits>
#include <cstring>
#include <string_view>

namespace hk {

namespace {

bool starts_with(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

std::string strip_trailing_slashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

bool parse_long(std::string_view text, long &out) { return parse_number_text(text, out, true); }

// A descriptor handed over by the previous image: open, and never 0, 1 or
// 2, which belong to the program.
bool inherited_fd(std::string_view text, int &out, bool optional)
{
    long number = 0;
    if (!parse_number_text(text, number, true) || number > INT_MAX)
        return false;
    if (number == -1 && optional) {
        out = -1;
        return true;
    }
    if (number < 3 || fcntl(static_cast<int>(number), F_GETFD) < 0)
        return false;
    out = static_cast<int>(number);
    return true;
}

}  // namespace

bool parse_number_text(std::string_view text, long &out, bool negative_ok)
{
    bool negative = !text.empty() && text[0] == '-';
    if (negative) {
        if (!negative_ok)
            return false;
        text.remove_prefix(1);
    }
    unsigned base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    } else if (text.size() > 1 && text[0] == '0') {
        return false;
    }
    if (text.empty())
        return false;
    // Accumulated as a negative number, which reaches LONG_MIN.
    long value = 0;
    for (char c : text) {
        unsigned digit = c >= '0' && c <= '9'   ? static_cast<unsigned>(c - '0')
                         : c >= 'a' && c <= 'f' ? static_cast<unsigned>(c - 'a' + 10)
                         : c >= 'A' && c <= 'F' ? static_cast<unsigned>(c - 'A' + 10)
                                                : 99;
        if (digit >= base || value < (LONG_MIN + static_cast<long>(digit)) / static_cast<long>(base))
            return false;
        value = value * static_cast<long>(base) - static_cast<long>(digit);
    }
    if ((!negative && value == LONG_MIN) || (negative && value == 0))
        return false;
    out = negative ? value : -value;
    return true;
}

std::string escaped(std::string_view text)
{
    std::string out;
    for (char ch : text) {
        unsigned char c = static_cast<unsigned char>(ch);
        switch (c) {
        case '\\': out += "\\\\"; continue;
        case '\n': out += "\\n"; continue;
        case '\t': out += "\\t"; continue;
        case '\r': out += "\\r"; continue;
        default: break;
        }
        if (c < 0x20 || c == 0x7f) {
            out += '\\';
            out += static_cast<char>('0' + (c >> 6));
            out += static_cast<char>('0' + ((c >> 3) & 7));
            out += static_cast<char>('0' + (c & 7));
        } else {
            out += ch;
        }
    }
    return out;
}

std::string resume_entry(int trace_fd, int message_fd, bool pid_prefix, const std::string &exec_line)
{
    return std::string(RESUME_VARIABLE) + "=" + std::to_string(trace_fd) + "," + std::to_string(message_fd) + "," +
           (pid_prefix ? "1" : "0") + "," + exec_line;
}

std::string take_resume_state(char **envp, Options &out)
{
    const size_t name_length = strlen(RESUME_VARIABLE);
    std::string value;
    bool found = false;
    char **kept = envp;
    for (char **e = envp; e && *e; ++e) {
        if (strncmp(*e, RESUME_VARIABLE, name_length) == 0 && (*e)[name_length] == '=') {
            value = *e + name_length + 1;
            found = true;
        } else {
            *kept++ = *e;
        }
    }
    if (!envp || !found)
        return "";
    *kept = nullptr;

    const std::string bad = std::string("bad ") + RESUME_VARIABLE + " in the environment (it is hostkernel's own)";
    std::string_view rest = value;
    std::string_view fields[3];
    for (std::string_view &field : fields) {
        size_t comma = rest.find(',');
        if (comma == std::string_view::npos)
            return bad;
        field = rest.substr(0, comma);
        rest.remove_prefix(comma + 1);
    }
    if (!inherited_fd(fields[0], out.trace_fd, true) || !inherited_fd(fields[1], out.message_fd, false) ||
        (fields[2] != "0" && fields[2] != "1") || (out.trace_fd >= 0 && out.trace_fd == out.message_fd))
        return bad;
    out.after_execve = true;
    out.trace = out.trace_fd >= 0;
    out.pid_prefix = fields[2] == "1";
    out.exec_line = std::string(rest);
    return "";
}

std::string parse_options(int argc, char **argv, Options &out)
{
    int i = 1;
    for (; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "--") {
            ++i;
            break;
        }
        if (!starts_with(a, "--"))
            break;
        auto value_of = [&](std::string_view name) { return a.substr(name.size()); };
        long number = 0;
        if (a == "--help" || a == "-h") {
            out.help = true;
            return "";
        } else if (a == "--trace") {
            out.trace = true;
            out.trace_file.clear();
        } else if (starts_with(a, "--trace=")) {
            out.trace = true;
            out.trace_file = value_of("--trace=");
            if (out.trace_file.empty())
                return "--trace=FILE needs a file name";
        } else if (a == "--trace-summary") {
            out.trace_summary = true;
        } else if (a == "--test-calls") {
            out.test_calls = true;
        } else if (a == "--direct") {
            out.direct = true;
            out.direct_asked = true;
        } else if (a == "--trapped") {
            out.direct = false;
            out.direct_asked = false;
        } else if (a == "--seccomp") {
            out.seccomp = true;
        } else if (starts_with(a, "--inject=")) {
            out.inject.emplace_back(value_of("--inject="));
        } else if (starts_with(a, "--map=")) {
            std::string_view m = value_of("--map=");
            size_t eq = m.find('=');
            if (eq == std::string_view::npos || eq == 0 || eq + 1 == m.size())
                return "--map needs GUEST=HOST with both paths non-empty: " + std::string(a);
            out.maps.push_back({strip_trailing_slashes(std::string(m.substr(0, eq))),
                                strip_trailing_slashes(std::string(m.substr(eq + 1)))});
        } else if (a == "--env-clear") {
            out.env_clear = true;
        } else if (starts_with(a, "--env=")) {
            EnvStep step;
            step.entry = value_of("--env=");
            out.env_steps.push_back(step);
        } else if (starts_with(a, "--env-count=")) {
            if (!parse_number_text(value_of("--env-count="), number, false) || number > 100000)
                return "--env-count needs a count from 0 to 100000: " + std::string(a);
            EnvStep step;
            step.generated = true;
            step.count = number;
            out.env_steps.push_back(step);
        } else if (a == "--argc0") {
            out.argc0 = true;
        } else if (a == "--argv-unterminated") {
            out.argv_unterminated = true;
        } else if (starts_with(a, "--argc=")) {
            if (!parse_long(value_of("--argc="), number))
                return "--argc needs a number: " + std::string(a);
            out.argc_word = number;
        } else if (starts_with(a, "--argv0=")) {
            out.argv0 = std::string(value_of("--argv0="));
        } else {
            return "unknown option " + std::string(a);
        }
    }
    if (i >= argc)
        return "no PROGRAM given";
    out.program = argv[i];
    for (++i; i < argc; ++i)
        out.args.emplace_back(argv[i]);
    return "";
}

const char *help_text()
{
    return R"HELP(Usage: hostkernel [options] PROGRAM [ARG...]

Runs PROGRAM, a static x86-64 program for the OS, on this Linux machine as
the OS kernel would: the library's gates call hostkernel directly, every
other `int 0x80` (or every call, under --trapped) is trapped (syscall user
dispatch, or seccomp where the kernel lacks it), and each call is carried
out here with the OS's call numbers.  The program's argv is
PROGRAM followed by ARG...; its environment is hostkernel's own.

Options (all before PROGRAM; `--` ends them):
  --help               this text
  --trace              one strace-like line per call on stderr
  --trace=FILE         the same lines into FILE (created, or emptied, only
                       once PROGRAM is loaded; PROGRAM's own file is
                       refused with status 109).
                       Lines are strace-like with the OS's call names:
                       buffers quoted and escaped, cut after 32 bytes with
                       "...", paths in full as the program wrote them
                       (before --map), flags and modes decoded, descriptors
                       as their low 32 bits (what Linux acts on), failures
                       as "= -1 ENOENT (No such file or directory)"; a
                       plain-number result (getpid, umask, alarm, ids ...)
                       that an injection put in the error range as
                       "= -13 EACCES (Permission denied)"; exit shows "= ?"
  --trace-summary      when the program ends (exit, a signal, cancellation)
                       or execs, a table of its calls, as strace -c gives
                       it: per call the share of the time, the seconds and
                       microseconds a call spent in hostkernel, the calls
                       and the failures (results -4095..-1), most time
                       first, and a total; where the trace goes (into FILE
                       with --trace=FILE), else on stderr.  Alone or with
                       --trace.  Each process has its own table (a forked
                       child's counts start at its fork, an execve's new
                       image afresh).  Passed on across execve
  --test-calls         answer the test-only calls 9000..9006 of
                       <hostkernel/test_calls.h> (otherwise ENOSYS) and keep
                       the call log they read: the first 1048576 calls
                       since the last HK_TEST_LOG_RESET; at most 4096 fault
                       rules, 65536 queued calls and 64 MiB of guard
                       buffers in all (then ENOMEM)
  --direct             the default: the library's gates (sys_raw0 ...
                       sys_raw6, found by symbol and exact bytes) call
                       hostkernel directly instead of trapping: the same
                       calls, trace, call log, faults and path mapping,
                       without a signal each.  The program sees the
                       registers a trapped call leaves.  Every other
                       int 0x80 still traps, and so does a gate that is not
                       recognised.  Given, --trace also says which mode
                       each gate got ("direct: sys_raw3 at 0x401234",
                       "trapped: sys_raw3 (bytes differ)").  Passed on
                       across execve
  --trapped            every call traps, the gates' too: the faithful mode,
                       which runs the program's own int 0x80 as the OS
                       would, for checking the gates themselves and
                       whatever depends on the trap.  Passed on across
                       execve
  --seccomp            catch the calls with a seccomp filter even where the
                       host kernel has syscall user dispatch (which is
                       otherwise used: it costs less at start-up and on
                       every call, and does not pile up across execve);
                       for measuring and testing.  Passed on across execve
  --inject=RULE        fault rule, repeatable; see "Fault rules" below
  --map=GUEST=HOST     rewrite a path equal to GUEST, or starting with
                       GUEST/, to HOST in its place, for every call taking a
                       path (open, stat, unlink, mkdir, chmod, access,
                       renameat, execve, mkfifo, chown, lchown).  Repeatable;
                       the longest matching GUEST wins.  This isolates test
                       runs from each other (e.g. --map=/tmp=/scratch/t1);
                       it is NOT a sandbox: the program can still reach
                       every other path, and any host path through `..`.
Start-up control:
  --env-clear          start from an empty environment
  --env=ENTRY          append ENTRY (normally NAME=VALUE, taken as given,
                       never replacing an entry) to the environment;
                       repeatable; with --env-clear an exact environment
  --env-count=N        append N generated entries HKVAR0=0, HKVAR1=1, ...
                       HKVAR<N-1>=<N-1> (N up to 100000)
  --argc0              argc 0: argv[0] is the null terminator; no ARG is
                       passed
  --argv-unterminated  the word at argv[argc] points to the string
                       "(unterminated)" instead of being null; envp still
                       starts one word later
  --argc=N             store N in the argc word, whatever argv holds
  --argv0=STRING       argv[0] is STRING instead of PROGRAM
Numbers in options and fault rules are decimal without a leading zero (0
itself aside), or 0x (or 0X) and hexadecimal digits; a '-' only where a negative
value makes sense (--argc, retval=, fd=); no white space, no '+'.
Messages that echo an option, PROGRAM or FILE escape control bytes (\n,
\t, \ooo ...) and backslash, so they stay on one line.
The program starts with descriptors 0, 1 and 2 only: any other descriptor
hostkernel inherited is closed first, and a closed 0, 1 or 2 is opened on
/dev/null (across an execve the program's own descriptors stay as they
are).
The start-up stack: argc word at rsp, argv pointers, null, envp pointers,
null, no auxiliary vector; rsp 16-byte aligned; the strings lie above the
vectors.  All general registers but rsp are zero at the entry, and every
part of the vector state (x87, SSE, AVX, AVX-512) is in its initial state.

Fault rules (strace --inject syntax where it fits):
  CALL[,CALL...][:ACTION][:FILTER...]
  CALL is an OS call name (open, write, read, sleep_ms, next_call ...) or
  `all`; exit is always carried out and cannot be named.
  Actions (one of error/retval/max/eof/byte/size/clobber; a delay
  combines with any of them or stands alone):
    error=ENAME|N      fail with that error (EWOULDBLOCK, EDEADLOCK and
                       ENOTSUP are accepted too); the call is not carried
                       out
    retval=N           return N; the call is not carried out
    max=N              read/write/getrandom: a real transfer of at most N
                       bytes
    eof=N              read: end of file from file offset N (transfers are
                       cut so that nothing at or past N is returned)
    byte=N:value=V     read: the byte at file offset N, when read, reads
                       back as V (0..255)
    size=N             stat/fstat: report st_size N (e.g. stat:size=61440)
    clobber=REG        a fault for testing probes: the call is carried out,
                       then REG (rbx, rbp, r12, r13, r14 or r15), which the
                       trap must keep, comes back with every bit flipped
    delay=MS           sleep MS milliseconds before the call
    delay_enter=T, delay_exit=T
                       sleep before/after the call; T in microseconds, or
                       with a suffix s, ms, us, ns (as strace)
  Filters (occurrences are counted only over calls that pass the filters):
    when=N             only the Nth matching call (counted from 1)
    when=N+            the Nth and every later one
    when=N+S           the Nth, N+S-th, N+2S-th ...
    when=N..M          the Nth to the Mth
    path=P             only calls whose path argument (either path of
                       renameat) is P as the program wrote it, before
                       --map; for calls on a descriptor, the path the
                       descriptor was opened with
    fd=N               only calls on descriptor N
    offset=N           read/write only: the call whose byte range
                       [position, position + count) covers file offset N
                       (or that starts at N with count 0)
  Without when= a rule applies to every matching call.  Every rule whose
  names and filters match a call counts it; the first rule (in the order
  given) whose when= selects the call and that has an action other than a
  delay decides the result; all selected delays add up.  Injected calls end
  with " (INJECTED)" in the trace (" (DELAYED)" for a delay alone) and are
  flagged in the call log (a delay too).  A rule that does not parse
  stops hostkernel with status 100 before the program runs.  The test-only
  call HK_TEST_INJECT takes the same rules (counted from when it is added).
  Examples: --inject=write:error=ENOSPC:when=3+
            --inject=write:fd=3:max=1000:when=1
            --inject=write:retval=0:offset=8192
            --inject=read:eof=40000   --inject=stat:size=61440
            --inject=read:byte=300:value=0

Calls: every call of the OS's call table is carried out on its Linux
equivalent; error numbers, open flags and `struct stat` are Linux's.
  Messages of hostkernel's own ("hostkernel: ...") go to its stderr.
  unlink removes a file or, on EISDIR, an empty directory (so rmdir works).
  sleep_ms really sleeps (restarted after signals); tcgetattr writes at
  most 128 bytes and returns 0 only for a terminal; renameat takes -100.
  fork: parent and child both go on under hostkernel; once a process has
  forked, it and its children prefix their trace lines with [pid N].
  execve: the target is checked as a program for the OS first (ENOENT,
  EACCES, also for a directory, FIFO or device, or ENOEXEC back to the
  caller when it is not one), and the
  vectors (EFAULT, or E2BIG beyond what Linux's execve takes); then
  hostkernel starts again with the same --trace/--test-calls/--inject/--map/
  --direct options (rule counts start afresh, the call log and queue are
  empty) and the argv and envp the program gave.
  next_call(1, fn*, arg*): hands over the calls queued with
  HK_TEST_QUEUE_CALL, oldest first, and returns 0; -ENOENT when none is left.
  cancel(tid) makes a cancellation pending for the process (any tid);
  setcancelstate(state, old*): 0 enabled, 1 disabled, the old state stored
  as an int through old* when it is not null; testcancel: a pending
  cancellation while enabled ends the process with status 125 and the line
  "hostkernel: PROGRAM cancelled at testcancel".  The cancellation type
  (0 deferred, 1 asynchronous) is kept by the library alone.
  Unknown numbers give -38 (ENOSYS); bad pointers -14 (EFAULT).  A trapped
  call's number is the low 32 bits of rax (Linux's int 0x80 passes no
  more: 0x100000004 is getpid); through a --direct gate all 64 bits count,
  so a number with any bit beyond the table's gives ENOSYS.
  hostkernel's own descriptors (its stderr copy, the trace file) sit at
  high numbers and every call naming one (by the low 32 bits, as Linux
  reads a descriptor) fails with EBADF, as does every path-taking call
  whose path (after --map, links followed) is one's entry in a descriptor
  directory: /proc/self/fd/N, /proc/PID/fd/N, /proc/thread-self/fd/N,
  /dev/fd/N.  hostkernel's own messages never go to a descriptor the
  program owns.
  A native `syscall` instruction in the program's executable segments is
  refused (status 107); a program with more than 64 separate executable
  ranges is refused (status 105).
  Test-only calls are not traced and not logged.

Across an execve hostkernel hands its own state to the new image in the
environment variable HOSTKERNEL_RESUME (removed before the program sees the
environment); a value that does not hold is a usage error (status 2).

Exit status:
  the program's exit status (low 8 bits), or 128+N when signal N ended it
  (with a line "hostkernel: PROGRAM killed by signal N (NAME) at 0xADDR",
  ADDR the program's instruction, or its int 0x80 when the signal came
  while a call was carried out; SIGPIPE, which ends a writer whose reader
  has gone, gives 141 and no line, as in a shell);
  2 usage error (one line "hostkernel: REASON (see hostkernel --help)");
  100 bad fault rule; 101 cannot open PROGRAM, or it is not a regular
  file (a FIFO, a device); 102 not an ELF file;
  103 not an x86-64 ELF64 executable (class, byte order, machine, type);
  104 dynamically linked (PT_INTERP/PT_DYNAMIC); 105 malformed headers or
  segments, more than 64 separate executable ranges, or a file above 1 GiB;
  106 mapping failed; 107 native syscall refused; 108 hostkernel internal
  failure (also out of memory); 109 cannot open the trace file, or it is
  PROGRAM; 125 cancelled at testcancel.
)HELP";
}

}  // namespace hk
