// Starting a program: hostkernel's descriptors, the program's image, its
// trace, its stack, and the trap that catches its calls.
#include "run.h"

#include "calls/kernel.h"
#include "catching/direct.h"
#include "catching/trap.h"
#include "guest/guest_memory.h"
#include "loading/elf_loader.h"
#include "loading/enter_program.h"
#include "loading/start_stack.h"

#include <fcntl.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace hk {

namespace {

constexpr size_t STACK_SIZE = 8 * 1024 * 1024;
constexpr size_t STACK_GUARD = 64 * 1024;

// ---- descriptors of hostkernel's own -----------------------------------

// The lowest number of hostkernel's own descriptors: far above what a
// program opens, within the descriptor limit.
long out_of_reach_base()
{
    rlimit limit{};
    long base = 1000;
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        static_cast<long>(limit.rlim_cur) - 16 < base)
        base = static_cast<long>(limit.rlim_cur) - 16;
    return base < 3 ? 3 : base;
}

int move_out_of_reach(int fd)
{
    long base = out_of_reach_base();
    if (fd >= base) {
        fcntl(fd, F_SETFD, FD_CLOEXEC);
        return fd;
    }
    int high = fcntl(fd, F_DUPFD_CLOEXEC, static_cast<int>(base));
    if (high < 0) {
        // Only a descriptor that is open may stay where it is.
        if (fcntl(fd, F_SETFD, FD_CLOEXEC) < 0)
            return -1;
        return fd;
    }
    close(fd);
    return high;
}

// A copy of `fd` among hostkernel's own descriptors: made straight out of
// reach where it can be, else low and moved up.  -1 when no copy is made.
int copy_out_of_reach(int fd)
{
    int high = fcntl(fd, F_DUPFD_CLOEXEC, static_cast<int>(out_of_reach_base()));
    if (high >= 0)
        return high;
    int low = fcntl(fd, F_DUPFD_CLOEXEC, 3);
    return low < 0 ? -1 : move_out_of_reach(low);
}

// A closed 0, 1 or 2 would be handed out by the next open, to a file of
// hostkernel's or of the program; /dev/null holds the place.
bool fill_standard_descriptors()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF)
            continue;
        int null_fd = open("/dev/null", O_RDWR);
        if (null_fd < 0)
            return false;
        if (null_fd != fd) {
            dup2(null_fd, fd);
            close(null_fd);
        }
    }
    return true;
}

// Opens --trace=FILE (created, or emptied when it is a regular file),
// refusing the program's own file.  -1 with `reason` on failure.
int open_trace_file(const std::string &path, const std::string &program, std::string &reason)
{
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        reason = strerror(errno);
        return -1;
    }
    struct stat trace_st {}, program_st {};
    if (fstat(fd, &trace_st) == 0 && stat(program.c_str(), &program_st) == 0 &&
        trace_st.st_dev == program_st.st_dev && trace_st.st_ino == program_st.st_ino) {
        close(fd);
        reason = "it is PROGRAM";
        return -1;
    }
    if (S_ISREG(trace_st.st_mode) && ftruncate(fd, 0) != 0) {
        reason = strerror(errno);
        close(fd);
        return -1;
    }
    return fd;
}

// The program's environment, as views of hostkernel's own entries and of
// the options' (copied only onto the start-up stack); the generated
// entries are kept in `generated`.
std::vector<std::string_view> build_environment(const Options &o, char **environment,
                                                std::deque<std::string> &generated)
{
    std::vector<std::string_view> env;
    if (!o.env_clear)
        for (char **e = environment; e && *e; ++e)
            env.emplace_back(*e);
    for (const EnvStep &step : o.env_steps) {
        if (!step.generated) {
            env.emplace_back(step.entry);
            continue;
        }
        for (long i = 0; i < step.count; ++i)
            env.emplace_back(generated.emplace_back("HKVAR" + std::to_string(i) + "=" + std::to_string(i)));
    }
    return env;
}

std::vector<std::string> options_to_pass_on(const Options &o)
{
    std::vector<std::string> words;
    if (o.test_calls)
        words.emplace_back("--test-calls");
    if (o.trace_summary)
        words.emplace_back("--trace-summary");
    for (const std::string &spec : o.inject)
        words.push_back("--inject=" + spec);
    for (const PathMapping &m : o.maps)
        words.push_back("--map=" + m.guest + "=" + m.host);
    if (!o.direct)
        words.emplace_back("--trapped");
    else if (o.direct_asked)
        words.emplace_back("--direct");
    if (o.seccomp)
        words.emplace_back("--seccomp");
    return words;
}

}  // namespace

int run(const Options &o, char **environment, char *self_name)
{
    install_failure_handler();
    kernel.program = escaped(o.program);
    kernel.host_environ = environment;
    kernel.self_name = self_name;
    kernel.rerun_options = options_to_pass_on(o);
    kernel.test_calls = o.test_calls;
    kernel.summary = o.trace_summary;
    kernel.track_fd_paths = o.test_calls || !kernel.faults.empty();
    kernel.pid_prefix = o.pid_prefix;
    for (const PathMapping &m : o.maps)
        kernel.paths.add(m.guest, m.host);

    // A fresh program owns 0, 1 and 2 only; after an execve its own
    // descriptors (and hostkernel's) are inherited on purpose.
    if (!o.after_execve) {
        if (!fill_standard_descriptors()) {
            say(std::string("hostkernel: internal error: cannot open /dev/null: ") + strerror(errno));
            return EXIT_INTERNAL;
        }
        closefrom(3);
    }

    // hostkernel's own messages go to its own copy of stderr, never to a
    // descriptor the program owns.
    if (o.message_fd >= 0) {
        kernel.message_fd = move_out_of_reach(o.message_fd);
    } else {
        kernel.message_fd = copy_out_of_reach(2);
        if (kernel.message_fd < 0) {
            say(std::string("hostkernel: internal error: cannot copy stderr: ") + strerror(errno));
            return EXIT_INTERNAL;
        }
    }
    if (kernel.message_fd < 0) {
        say("hostkernel: internal error: cannot keep a copy of stderr");
        return EXIT_INTERNAL;
    }
    kernel.own_fds.push_back(kernel.message_fd);

    // The segments are mapped writable, the gates rewritten for --direct,
    // and only then does each segment get its own protections: no page of
    // the program is ever writable and executable for a rewrite's sake.
    ProgramFile file;
    LoadResult r = open_program_file(o.program, file);
    ProgramImage image;
    if (r.status == 0)
        r = read_program_headers(file, image);
    if (r.status == 0)
        r = map_program(image, file);
    DirectPlan direct;
    if (r.status == 0 && o.direct)
        direct = rewrite_gates(file, image);
    if (r.status == 0)
        r = protect_program(image);
    close_program_file(file);
    if (r.status != 0) {
        say("hostkernel: " + kernel.program + ": " + r.reason);
        return r.status;
    }
    kernel.guest_low = image.lowest;
    kernel.guest_high = image.highest;

    // Only now, with the program read, may --trace=FILE create or truncate
    // a file.
    if (o.trace) {
        if (o.trace_fd >= 0) {
            kernel.trace_fd = move_out_of_reach(o.trace_fd);
        } else if (!o.trace_file.empty()) {
            std::string reason;
            int fd = open_trace_file(o.trace_file, o.program, reason);
            if (fd < 0) {
                say("hostkernel: " + escaped(o.trace_file) + ": cannot open the trace file: " + reason);
                return EXIT_TRACE_FILE;
            }
            kernel.trace_fd = move_out_of_reach(fd);
        } else {
            kernel.trace_fd = copy_out_of_reach(2);
        }
        if (kernel.trace_fd >= 0)
            kernel.own_fds.push_back(kernel.trace_fd);
        kernel.tracing = kernel.trace_fd >= 0;
        if (kernel.tracing && !o.exec_line.empty()) {
            std::string line = o.exec_line + "\n";
            ssize_t ignored = write(kernel.trace_fd, line.data(), line.size());
            (void)ignored;
        }
    }

    StartVectors v;
    if (!o.argc0) {
        v.argv.push_back(o.argv0 ? *o.argv0 : o.program);
        for (const std::string &a : o.args)
            v.argv.push_back(a);
    }
    std::deque<std::string> generated;
    v.envp = build_environment(o, environment, generated);
    v.unterminated = o.argv_unterminated;
    v.argc_word = o.argc_word;
    size_t stack_size = STACK_SIZE + start_stack_bytes(v);
    stack_size = (stack_size + 4095) & ~size_t{4095};
    void *region = mmap(nullptr, STACK_GUARD + stack_size, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (region == MAP_FAILED) {
        say("hostkernel: " + kernel.program + ": cannot map the stack: " + strerror(errno));
        return EXIT_MAP_FAILED;
    }
    mprotect(region, STACK_GUARD, PROT_NONE);
    uintptr_t rsp = build_start_stack(static_cast<unsigned char *>(region) + STACK_GUARD, stack_size, v);
    v = StartVectors{};

    if (o.test_calls) {
        void *log = mmap(nullptr, CALL_LOG_CAPACITY * sizeof(hk_call_record), PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (log == MAP_FAILED) {
            say(std::string("hostkernel: cannot map the call log: ") + strerror(errno));
            return EXIT_INTERNAL;
        }
        kernel.log = static_cast<hk_call_record *>(log);
    }

    guest_memory_set_pid(getpid());
    std::string error;
    if (o.direct)
        install_direct_gates(direct, o.direct_asked);
    if (!install_trap(image.code, o.seccomp, error)) {
        say("hostkernel: " + error);
        return EXIT_INTERNAL;
    }
    enter_program(image.entry, rsp);
}

}  // namespace hk
