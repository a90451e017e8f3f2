// Carrying out the program's calls on their Linux equivalents.
#include "guest/call_table.h"
#include "loading/elf_loader.h"
#include "guest/guest_memory.h"
#include "calls/kernel.h"
#include "calls/path_map.h"
#include "trace/trace.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <asm/unistd.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace hk {

namespace {

// One call in progress.
struct Call {
    long number = 0;
    long a[6] = {};
    const CallInfo *info = nullptr;
    uint64_t at = 0;
    const char *host[2] = {path[0], path[1]};
    long path_error = 0;
    bool has_position = false;
    long position = 0;
    Decision fault;
    long result = 0;
    bool changed = false;   // a fault rule changed what the call did
    uint64_t started = 0;   // when carry_out took it, for --trace-summary
    // Guest paths as the program wrote them, and their host forms (the
    // guest path itself when no --map applies).  Last, so that the fields
    // above share a page.
    char path[2][PATH_MAX + 1];
    char mapped[2][PATH_MAX + 1];
};

Call current;
LineBuf trace_line;

long host_result(long r) { return r < 0 ? -errno : r; }

// Linux reads a descriptor argument as its low 32 bits, and so does every
// check here.
int fd_arg(long value) { return static_cast<int>(value); }

bool own_fd(long value)
{
    for (int own : kernel.own_fds)
        if (own == fd_arg(value))
            return true;
    return false;
}

const char *fd_path(long value)
{
    int fd = fd_arg(value);
    if (fd < 0 || static_cast<size_t>(fd) >= kernel.fd_paths.size() || kernel.fd_paths[fd].empty())
        return nullptr;
    return kernel.fd_paths[fd].c_str();
}

// The guest path each descriptor was opened with, kept only while a fault
// rule can ask for it (path= on a descriptor call).
void set_fd_path(long fd, const char *path)
{
    if (!kernel.track_fd_paths || fd < 0 || fd >= 65536)
        return;
    if (static_cast<size_t>(fd) >= kernel.fd_paths.size())
        kernel.fd_paths.resize(static_cast<size_t>(fd) + 1);
    kernel.fd_paths[fd] = path ? path : "";
}

void copy_fd_path(long from, long to)
{
    if (!kernel.track_fd_paths)
        return;
    const char *p = fd_path(from);
    std::string copy = p ? p : "";
    set_fd_path(to, copy.c_str());
}

void sleep_us(long us)
{
    if (us <= 0)
        return;
    timespec left{us / 1000000, (us % 1000000) * 1000};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

void write_all(int fd, const char *data, size_t length)
{
    while (length > 0) {
        ssize_t n = write(fd, data, length);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        data += n;
        length -= static_cast<size_t>(n);
    }
}

// Builds the trace line for `c` in trace_line.
void format_trace(const Call &c, bool no_result, const char *note)
{
    TracedCall t;
    t.number = c.number;
    memcpy(t.args, c.a, sizeof t.args);
    t.result = c.result;
    t.injected = c.changed;
    t.delayed = c.fault.delay_enter_us > 0 || c.fault.delay_exit_us > 0;
    t.no_result = no_result;
    t.note = note;
    t.pid_prefix = kernel.pid_prefix ? getpid() : 0;
    format_call(trace_line, t);
}

void trace(const Call &c, bool no_result = false, const char *note = nullptr)
{
    if (!kernel.tracing || kernel.trace_fd < 0)
        return;
    format_trace(c, no_result, note);
    write_all(kernel.trace_fd, trace_line.data(), trace_line.size());
}

void log_call(const Call &c)
{
    if (!kernel.test_calls || !kernel.log)
        return;
    if (kernel.log_count < CALL_LOG_CAPACITY) {
        hk_call_record &r = kernel.log[kernel.log_count];
        r.nr = c.number;
        memcpy(r.args, c.a, sizeof r.args);
        r.result = c.result;
        r.injected = c.changed || c.fault.delay_enter_us > 0 || c.fault.delay_exit_us > 0;
    }
    ++kernel.log_count;
}

uint64_t now_ns()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<uint64_t>(t.tv_sec) * 1000000000u + static_cast<uint64_t>(t.tv_nsec);
}

CallTally &tally_of(long number)
{
    constexpr size_t low = HOST_CALL_LIMIT, count = TALLY_SLOTS;
    if (number >= 0 && number < HOST_CALL_LIMIT)
        return kernel.tallies[number];
    for (size_t i = low; i < count - 1; ++i)
        if (kernel.tallies[i].number == number || kernel.tallies[i].calls == 0)
            return kernel.tallies[i];
    return kernel.tallies[count - 1];
}

void forget_tallies()
{
    for (CallTally &t : kernel.tallies)
        t = CallTally{};
}

void count_call(const Call &c)
{
    if (!kernel.summary)
        return;
    CallTally &t = tally_of(c.number);
    if (t.calls == 0)
        t.number = c.number;
    ++t.calls;
    if (c.result < 0 && c.result >= -4095)
        ++t.errors;
    t.nanoseconds += now_ns() - c.started;
}

void finish(Call &c)
{
    log_call(c);
    trace(c);
    count_call(c);
}

// ---- the calls ------------------------------------------------------------

long do_read(Call &c)
{
    long fd = c.a[0];
    unsigned long count = static_cast<unsigned long>(c.a[2]);
    const Decision &f = c.fault;
    if (f.action == Action::Max && count > static_cast<unsigned long>(f.value)) {
        count = static_cast<unsigned long>(f.value);
        c.changed = true;
    }
    if (f.action == Action::Eof && c.has_position) {
        long room = f.value > c.position ? f.value - c.position : 0;
        if (count > static_cast<unsigned long>(room)) {
            count = static_cast<unsigned long>(room);
            c.changed = true;
        }
        if (room == 0)
            return 0;
    }
    long n = host_result(read(static_cast<int>(fd), reinterpret_cast<void *>(c.a[1]), count));
    if (f.action == Action::Byte && c.has_position && n > 0 && f.value >= c.position &&
        f.value - c.position < n) {
        unsigned char v = static_cast<unsigned char>(f.value2);
        if (guest_write(static_cast<uint64_t>(c.a[1] + (f.value - c.position)), &v, 1))
            c.changed = true;
    }
    return n;
}

long do_write(Call &c)
{
    unsigned long count = static_cast<unsigned long>(c.a[2]);
    if (c.fault.action == Action::Max && count > static_cast<unsigned long>(c.fault.value)) {
        count = static_cast<unsigned long>(c.fault.value);
        c.changed = true;
    }
    return host_result(write(static_cast<int>(c.a[0]), reinterpret_cast<const void *>(c.a[1]), count));
}

long do_getrandom(Call &c)
{
    size_t count = static_cast<size_t>(c.a[1]);
    if (c.fault.action == Action::Max && count > static_cast<size_t>(c.fault.value)) {
        count = static_cast<size_t>(c.fault.value);
        c.changed = true;
    }
    return host_result(syscall(__NR_getrandom, c.a[0], count, static_cast<unsigned>(c.a[2])));
}

long store_stat(Call &c, long result, struct stat &st)
{
    if (result < 0)
        return result;
    if (c.fault.action == Action::Size) {
        st.st_size = c.fault.value;
        c.changed = true;
    }
    if (!guest_write(static_cast<uint64_t>(c.a[1]), &st, sizeof st))
        return -EFAULT;
    return 0;
}

long do_sleep_ms(unsigned long ms)
{
    timespec left{};
    unsigned long seconds = ms / 1000;
    left.tv_sec = seconds > static_cast<unsigned long>(LONG_MAX) ? LONG_MAX : static_cast<time_t>(seconds);
    left.tv_nsec = static_cast<long>(ms % 1000) * 1000000;
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
    return 0;
}

long do_tcgetattr(Call &c)
{
    termios t{};
    static_assert(sizeof t <= 128, "tcgetattr writes at most 128 bytes");
    if (ioctl(static_cast<int>(c.a[0]), TCGETS, &t) != 0)
        return -errno;
    return guest_write(static_cast<uint64_t>(c.a[1]), &t, sizeof t) ? 0 : -EFAULT;
}

long do_pipe(Call &c, int flags)
{
    int fds[2];
    if (pipe2(fds, flags) != 0)
        return -errno;
    if (!guest_write(static_cast<uint64_t>(c.a[0]), fds, sizeof fds)) {
        close(fds[0]);
        close(fds[1]);
        return -EFAULT;
    }
    set_fd_path(fds[0], nullptr);
    set_fd_path(fds[1], nullptr);
    return 0;
}

long do_unlink(const char *path)
{
    if (unlink(path) == 0)
        return 0;
    if (errno != EISDIR)
        return -errno;
    return host_result(rmdir(path));
}

long do_next_call(Call &c)
{
    if (c.a[0] != 1)
        return -EINVAL;
    if (kernel.queued_calls.empty())
        return -ENOENT;
    auto [fn, arg] = kernel.queued_calls.front();
    if (!guest_write(static_cast<uint64_t>(c.a[1]), &fn, sizeof fn) ||
        !guest_write(static_cast<uint64_t>(c.a[2]), &arg, sizeof arg))
        return -EFAULT;
    kernel.queued_calls.pop_front();
    return 0;
}

long do_setcancelstate(Call &c)
{
    if (c.a[0] != 0 && c.a[0] != 1)
        return -EINVAL;
    if (c.a[1] != 0) {
        int old = kernel.cancel_state;
        if (!guest_write(static_cast<uint64_t>(c.a[1]), &old, sizeof old))
            return -EFAULT;
    }
    kernel.cancel_state = static_cast<int>(c.a[0]);
    return 0;
}

[[noreturn]] void do_exit(Call &c)
{
    c.result = 0;
    log_call(c);
    trace(c, true);
    count_call(c);
    write_call_summary();
    syscall(__NR_exit_group, static_cast<int>(c.a[0]));
    _exit(static_cast<int>(c.a[0]));
}

void do_testcancel(Call &c)
{
    if (!kernel.cancel_pending || kernel.cancel_state != 0)
        return;
    c.result = 0;
    log_call(c);
    trace(c, true, "(cancelled)");
    count_call(c);
    write_call_summary();
    say("hostkernel: " + kernel.program + " cancelled at testcancel");
    _exit(EXIT_CANCELLED);
}

long do_fork()
{
    pid_t pid = fork();
    if (pid < 0)
        return -errno;
    kernel.pid_prefix = true;
    if (pid == 0) {
        guest_memory_set_pid(getpid());
        // The child's table counts its own calls.
        forget_tallies();
        if (kernel.after_fork_in_child)
            kernel.after_fork_in_child();
    }
    return pid;
}

long do_execve(Call &c);

long carry_out_call(Call &c)
{
    const long *a = c.a;
    const int fd = static_cast<int>(a[0]);
    switch (c.number) {
    case os::write: return do_write(c);
    case os::read: return do_read(c);
    case os::sleep_ms: return do_sleep_ms(static_cast<unsigned long>(a[0]));
    case os::getpid: return getpid();
    case os::open: {
        long r = host_result(open(c.host[0], static_cast<int>(a[1]), static_cast<mode_t>(a[2])));
        if (r >= 0)
            set_fd_path(r, c.path[0]);
        return r;
    }
    case os::close: {
        long r = host_result(close(fd));
        if (r == 0)
            set_fd_path(fd, nullptr);
        return r;
    }
    case os::lseek: return host_result(lseek(fd, a[1], static_cast<int>(a[2])));
    case os::stat: {
        struct stat st {};
        return store_stat(c, host_result(stat(c.host[0], &st)), st);
    }
    case os::fstat: {
        struct stat st {};
        return store_stat(c, host_result(fstat(fd, &st)), st);
    }
    case os::dup: {
        long r = host_result(dup(fd));
        if (r >= 0)
            copy_fd_path(fd, r);
        return r;
    }
    case os::dup2: {
        long r = host_result(dup2(fd, static_cast<int>(a[1])));
        if (r >= 0 && r != fd)
            copy_fd_path(fd, r);
        return r;
    }
    case os::dup3: {
        long r = host_result(dup3(fd, static_cast<int>(a[1]), static_cast<int>(a[2])));
        if (r >= 0)
            copy_fd_path(fd, r);
        return r;
    }
    case os::fork: return do_fork();
    case os::execve: return do_execve(c);
    case os::getppid: return getppid();
    case os::pipe: return do_pipe(c, 0);
    case os::pipe2: return do_pipe(c, static_cast<int>(a[1]));
    case os::chmod: return host_result(chmod(c.host[0], static_cast<mode_t>(a[1])));
    case os::unlink: return do_unlink(c.host[0]);
    case os::access: return host_result(access(c.host[0], static_cast<int>(a[1])));
    case os::tcgetattr: return do_tcgetattr(c);
    case os::getuid: return getuid();
    case os::geteuid: return geteuid();
    case os::getgid: return getgid();
    case os::getegid: return getegid();
    case os::setuid: return host_result(syscall(__NR_setuid, static_cast<uid_t>(a[0])));
    case os::setgid: return host_result(syscall(__NR_setgid, static_cast<gid_t>(a[0])));
    case os::fcntl: {
        long r = host_result(syscall(__NR_fcntl, fd, static_cast<int>(a[1]), a[2]));
        if (r >= 0 && (a[1] == F_DUPFD || a[1] == F_DUPFD_CLOEXEC))
            copy_fd_path(fd, r);
        return r;
    }
    case os::umask: return umask(static_cast<mode_t>(a[0]) & 0777);
    case os::mkfifo: return host_result(mkfifo(c.host[0], static_cast<mode_t>(a[1])));
    case os::mkdir: return host_result(mkdir(c.host[0], static_cast<mode_t>(a[1])));
    case os::sync: sync(); return 0;
    case os::fsync: return host_result(fsync(fd));
    case os::fdatasync: return host_result(fdatasync(fd));
    case os::alarm: return alarm(static_cast<unsigned>(a[0]));
    case os::getrandom: return do_getrandom(c);
    case os::cancel: kernel.cancel_pending = true; return 0;
    case os::testcancel: return 0;
    case os::setcancelstate: return do_setcancelstate(c);
    case os::next_call: return do_next_call(c);
    case os::renameat:
        return host_result(renameat(static_cast<int>(a[0]), c.host[0], static_cast<int>(a[2]), c.host[1]));
    case os::fchmod: return host_result(fchmod(fd, static_cast<mode_t>(a[1])));
    case os::chown: return host_result(chown(c.host[0], static_cast<uid_t>(a[1]), static_cast<gid_t>(a[2])));
    case os::fchown: return host_result(fchown(fd, static_cast<uid_t>(a[1]), static_cast<gid_t>(a[2])));
    case os::lchown: return host_result(lchown(c.host[0], static_cast<uid_t>(a[1]), static_cast<gid_t>(a[2])));
    default: return -ENOSYS;
    }
}

// ---- execve ---------------------------------------------------------------

// The most bytes Linux takes in one argument or environment string, NUL
// included.
constexpr size_t EXEC_STRING_MAX = 32 * 4096;

// The most bytes Linux takes in all the strings and pointers of an execve.
size_t exec_space()
{
    const size_t floor = 32 * 4096, ceiling = 6 * 1024 * 1024;
    long value = sysconf(_SC_ARG_MAX);
    size_t space = value > 0 ? static_cast<size_t>(value) : floor;
    return space < floor ? floor : space > ceiling ? ceiling : space;
}

// What hostkernel's own environment takes of that space.
size_t host_environ_cost()
{
    size_t used = 0;
    for (char **e = kernel.host_environ; e && *e; ++e)
        used += strlen(*e) + 1 + sizeof(char *);
    return used;
}

// Reads a null-terminated vector of strings from the program's memory,
// adding their cost to `used`; E2BIG once it passes `space`.
long read_vector(uint64_t address, std::vector<std::string> &out, size_t &used, size_t space)
{
    out.clear();
    if (address == 0)
        return 0;
    static char text[EXEC_STRING_MAX];
    for (size_t i = 0;; ++i) {
        uint64_t entry = 0;
        if (!guest_read(address + i * 8, &entry, sizeof entry))
            return -EFAULT;
        if (entry == 0)
            return 0;
        long n = guest_read_string(entry, text, sizeof text);
        if (n == -ENAMETOOLONG)
            return -E2BIG;
        if (n < 0)
            return n;
        used += static_cast<size_t>(n) + 1 + sizeof(char *);
        if (used > space)
            return -E2BIG;
        out.emplace_back(text, static_cast<size_t>(n));
    }
}

long do_execve(Call &c)
{
    const char *target = c.host[0];
    if (access(target, X_OK) != 0)
        return -errno;
    ProgramFile file;
    if (open_program_file(target, file).status != 0) {
        // A directory, FIFO or device is not a file a process image can
        // come from.
        struct stat st {};
        return stat(target, &st) == 0 && !S_ISREG(st.st_mode) ? -EACCES : -ENOEXEC;
    }
    ProgramImage image;
    LoadResult check = read_program_headers(file, image);
    close_program_file(file);
    if (check.status != 0)
        return -ENOEXEC;

    const size_t space = exec_space();
    size_t used = host_environ_cost();
    std::vector<std::string> argv, envp;
    if (long r = read_vector(static_cast<uint64_t>(c.a[1]), argv, used, space); r < 0)
        return r;
    if (long r = read_vector(static_cast<uint64_t>(c.a[2]), envp, used, space); r < 0)
        return r;

    std::vector<std::string> words;
    words.emplace_back(kernel.self_name ? kernel.self_name : "hostkernel");
    for (const std::string &o : kernel.rerun_options)
        words.push_back(o);
    // The new image writes this call's trace line, so that a failing
    // execve shows only its failure.
    std::string exec_line;
    if (kernel.tracing && kernel.trace_fd >= 0) {
        c.result = 0;
        format_trace(c, false, nullptr);
        std::string_view line = trace_line.view();
        line.remove_suffix(1);
        exec_line = std::string(line);
    }
    std::string resume = resume_entry(kernel.tracing ? kernel.trace_fd : -1, kernel.message_fd, kernel.pid_prefix,
                                      exec_line);
    if (argv.empty())
        words.emplace_back("--argc0");
    else
        words.push_back("--argv0=" + argv[0]);
    words.emplace_back("--env-clear");
    for (const std::string &e : envp)
        words.push_back("--env=" + e);
    words.emplace_back("--");
    words.emplace_back(target);
    for (size_t i = 1; i < argv.size(); ++i)
        words.push_back(argv[i]);

    // Refuse here what the host's execve would refuse for size.
    used = host_environ_cost() + resume.size() + 1 + sizeof(char *);
    if (resume.size() + 1 > EXEC_STRING_MAX)
        return -E2BIG;
    for (const std::string &w : words) {
        if (w.size() + 1 > EXEC_STRING_MAX)
            return -E2BIG;
        used += w.size() + 1 + sizeof(char *);
    }
    if (used > space)
        return -E2BIG;

    std::vector<char *> pointers;
    for (std::string &w : words)
        pointers.push_back(w.data());
    pointers.push_back(nullptr);
    std::vector<char *> environment;
    for (char **e = kernel.host_environ; e && *e; ++e)
        environment.push_back(*e);
    environment.push_back(resume.data());
    environment.push_back(nullptr);

    // The new image counts afresh: this one's table comes first.
    c.result = 0;
    count_call(c);
    write_call_summary();
    for (int own : kernel.own_fds)
        fcntl(own, F_SETFD, 0);
    execve("/proc/self/exe", pointers.data(), environment.data());
    int e = errno;
    // Its table is written: the next one counts the calls from here on.
    forget_tallies();
    for (int own : kernel.own_fds)
        fcntl(own, F_SETFD, FD_CLOEXEC);
    return -e;
}

// ---- test-only calls --------------------------------------------------------

bool is_test_call(long number) { return number >= HK_TEST_LOG_COUNT && number <= HK_TEST_QUEUE_CALL; }

// Guard buffers are never unmapped; what they map, guard pages included,
// adds up to at most MAX_GUARD_BUFFER_BYTES (so tiny buffers cannot use up
// the process's mappings either).
long guard_buffer_bytes = 0;

long test_guard_buffer(long size)
{
    if (size <= 0 || size > 1024 * 1024)
        return -EINVAL;
    const long page = 4096;
    long pages = (size + page - 1) / page;
    long mapped = (pages + 1) * page;
    if (mapped > MAX_GUARD_BUFFER_BYTES - guard_buffer_bytes)
        return -ENOMEM;
    void *base = mmap(nullptr, static_cast<size_t>(mapped), PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED)
        return -ENOMEM;
    char *guard = static_cast<char *>(base) + pages * page;
    if (mprotect(guard, static_cast<size_t>(page), PROT_NONE) != 0) {
        munmap(base, static_cast<size_t>(mapped));
        return -ENOMEM;
    }
    guard_buffer_bytes += mapped;
    return reinterpret_cast<long>(guard - size);
}

long carry_out_test_call(long number, const long *a)
{
    switch (number) {
    case HK_TEST_LOG_COUNT: return static_cast<long>(kernel.log_count < CALL_LOG_CAPACITY ? kernel.log_count
                                                                                          : CALL_LOG_CAPACITY);
    case HK_TEST_LOG_READ: {
        size_t kept = kernel.log_count < CALL_LOG_CAPACITY ? kernel.log_count : CALL_LOG_CAPACITY;
        if (a[0] < 0 || static_cast<size_t>(a[0]) >= kept)
            return -EINVAL;
        return guest_write(static_cast<uint64_t>(a[1]), &kernel.log[a[0]], sizeof(hk_call_record)) ? 0 : -EFAULT;
    }
    case HK_TEST_LOG_RESET: kernel.log_count = 0; return 0;
    case HK_TEST_INJECT: {
        static char spec[4096];
        long n = guest_read_string(static_cast<uint64_t>(a[0]), spec, sizeof spec);
        if (n < 0)
            return n == -EFAULT ? -EFAULT : -EINVAL;
        Rule rule;
        std::string error;
        if (!parse_rule(spec, rule, error))
            return -EINVAL;
        if (kernel.faults.size() >= MAX_FAULT_RULES)
            return -ENOMEM;
        kernel.faults.add(std::move(rule));
        return 0;
    }
    case HK_TEST_INJECT_CLEAR: kernel.faults.clear(); return 0;
    case HK_TEST_GUARD_BUFFER: return test_guard_buffer(a[0]);
    case HK_TEST_QUEUE_CALL:
        if (kernel.queued_calls.size() >= MAX_QUEUED_CALLS)
            return -ENOMEM;
        kernel.queued_calls.emplace_back(static_cast<uint64_t>(a[0]), static_cast<uint64_t>(a[1]));
        return 0;
    default: return -ENOSYS;
    }
}

// ---- the steps before a call ---------------------------------------------

// Reads and maps the call's paths (at most two); sets path_error when one
// is unusable.  Returns how many it read.
int read_paths(Call &c)
{
    int slot = 0;
    for (int i = 0; i < c.info->count && slot < 2; ++i) {
        if (c.info->args[i] != Arg::Path)
            continue;
        long n = guest_read_string(static_cast<uint64_t>(c.a[i]), c.path[slot], sizeof c.path[slot]);
        c.host[slot] = c.path[slot];
        if (n < 0) {
            c.path_error = n;
            c.path[slot][0] = '\0';
        } else if (!kernel.paths.empty()) {
            if (!kernel.paths.map(c.path[slot], c.mapped[slot], sizeof c.mapped[slot]))
                c.path_error = -ENAMETOOLONG;
            c.host[slot] = c.mapped[slot];
        }
        ++slot;
    }
    return slot;
}

// EBADF for a call that names one of hostkernel's own descriptors.
bool names_own_fd(const Call &c)
{
    for (int i = 0; i < c.info->count; ++i) {
        Arg kind = c.info->args[i];
        if ((kind == Arg::Fd || kind == Arg::DirFd) && own_fd(c.a[i]))
            return true;
    }
    return false;
}

// Whether host path `slot` of the call, after --map, reaches one of
// hostkernel's own descriptors through a descriptor directory
// (/proc/self/fd/N, /dev/fd/N, ...): of this process by number, of another
// (a parent across fork) when it is the same file.
bool path_reaches_own_fd(const Call &c, int slot)
{
    int dirfd = AT_FDCWD;
    if (c.number == os::renameat)
        dirfd = fd_arg(c.a[slot == 0 ? 0 : 2]);
    std::string base = dirfd == AT_FDCWD ? "." : "/proc/self/fd/" + std::to_string(dirfd);
    // unlink, lchown, mkdir, mkfifo, renameat and open with O_NOFOLLOW act
    // on a final symbolic link itself.
    bool follows = c.number == os::stat || c.number == os::chmod || c.number == os::chown ||
                   c.number == os::access || c.number == os::execve ||
                   (c.number == os::open && !(c.a[1] & O_NOFOLLOW));
    long pid = 0, fd = 0;
    if (!names_descriptor_entry(c.host[slot], base.c_str(), follows, pid, fd))
        return false;
    if (pid == getpid())
        return own_fd(fd);
    // Another process's entry -- a parent hostkernel's, after a fork and an
    // execve, which numbered its own descriptors differently -- is refused
    // when it is the same file as any descriptor of ours, whatever its
    // number there.
    struct stat entry {};
    if (fstatat(dirfd, c.host[slot], &entry, follows ? 0 : AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    for (int own_number : kernel.own_fds) {
        struct stat own {};
        if (fstat(own_number, &own) == 0 && entry.st_dev == own.st_dev && entry.st_ino == own.st_ino)
            return true;
    }
    return false;
}

// Whether any of the call's first `paths` host paths reaches one of
// hostkernel's own descriptors.
bool paths_reach_own_fd(const Call &c, int paths)
{
    for (int slot = 0; slot < paths; ++slot)
        if (path_reaches_own_fd(c, slot))
            return true;
    return false;
}

void find_position(Call &c)
{
    int fd = static_cast<int>(c.a[0]);
    off_t at = lseek(fd, 0, SEEK_CUR);
    if (at < 0)
        return;
    if (c.number == os::write) {
        int flags = fcntl(fd, F_GETFL);
        struct stat st {};
        if (flags >= 0 && (flags & O_APPEND) && fstat(fd, &st) == 0)
            at = st.st_size;
    }
    c.has_position = true;
    c.position = at;
}

// A call nothing observes, carried out without the record a call gets:
// a one-to-one host call, or testcancel without a cancellation pending.
// False when the call needs the whole path.
bool carry_out_plainly(long number, const long args[6], long &result)
{
    if (static_cast<unsigned long>(number) >= static_cast<unsigned long>(HOST_CALL_LIMIT))
        return false;
    if (number == os::testcancel) {
        if (kernel.cancel_pending && kernel.cancel_state == 0)
            return false;
        result = 0;
        return true;
    }
    int32_t host = host_call(number);
    if (host < 0 || ((host & HOST_CALL_CHECKS_FD) && own_fd(args[0])))
        return false;
    result = host_result(syscall(host & 0xffff, args[0], args[1], args[2], args[3], args[4], args[5]));
    return true;
}

}  // namespace

int32_t host_call(long number)
{
    switch (number) {
    case os::getpid: return __NR_getpid;
    case os::getppid: return __NR_getppid;
    case os::getuid: return __NR_getuid;
    case os::geteuid: return __NR_geteuid;
    case os::getgid: return __NR_getgid;
    case os::getegid: return __NR_getegid;
    case os::sync: return __NR_sync;
    case os::read: return __NR_read | HOST_CALL_CHECKS_FD;
    case os::write: return __NR_write | HOST_CALL_CHECKS_FD;
    case os::close: return __NR_close | HOST_CALL_CHECKS_FD;
    case os::lseek: return __NR_lseek | HOST_CALL_CHECKS_FD;
    case os::fsync: return __NR_fsync | HOST_CALL_CHECKS_FD;
    case os::fdatasync: return __NR_fdatasync | HOST_CALL_CHECKS_FD;
    default: return -1;
    }
}

bool calls_observed() { return kernel.tracing || kernel.summary || kernel.test_calls || !kernel.faults.empty(); }

void write_call_summary()
{
    if (!kernel.summary)
        return;
    static CallTally scratch[TALLY_SLOTS];
    static char text[64 * 1024];
    memcpy(scratch, kernel.tallies, sizeof scratch);
    char prefix[32] = "";
    if (kernel.pid_prefix)
        snprintf(prefix, sizeof prefix, "[pid %d] ", static_cast<int>(getpid()));
    size_t n = format_call_summary(scratch, std::size(scratch), prefix, text, sizeof text);
    write_all(kernel.tracing && kernel.trace_fd >= 0 ? kernel.trace_fd : kernel.message_fd, text, n);
}

long carry_out(long number, const long args[6], uint64_t at)
{
    if (!calls_observed()) {
        long result;
        if (carry_out_plainly(number, args, result))
            return result;
    }
    if (is_test_call(number) && kernel.test_calls)
        return carry_out_test_call(number, args);

    Call &c = current;
    c.number = number;
    memcpy(c.a, args, sizeof c.a);
    c.info = find_call(number);
    c.at = at;
    c.path_error = 0;
    // The second path is only ever read after read_paths has filled it.
    c.path[0][0] = '\0';
    c.has_position = false;
    c.fault = Decision{};
    c.changed = false;
    c.started = kernel.summary ? now_ns() : 0;
    kernel.clobber_on_return = -1;

    if (!c.info) {
        c.result = -ENOSYS;
        finish(c);
        return c.result;
    }
    if (c.number == os::exit)
        do_exit(c);

    bool refused = names_own_fd(c);
    if (!refused && call_takes_path(*c.info)) {
        int paths = read_paths(c);
        refused = c.path_error == 0 && paths_reach_own_fd(c, paths);
    }
    if (!refused && !kernel.faults.empty()) {
        CallFacts facts;
        facts.number = number;
        if (call_takes_fd(*c.info)) {
            facts.has_fd = true;
            facts.fd = fd_arg(c.a[0]);
            facts.path = fd_path(c.a[0]);
        } else if (call_takes_path(*c.info)) {
            facts.path = c.path[0];
            facts.path2 = c.number == os::renameat ? c.path[1] : nullptr;
        }
        if ((number == os::read || number == os::write) && kernel.faults.wants_position(number)) {
            find_position(c);
            facts.has_position = c.has_position;
            facts.position = c.position;
            facts.count = c.a[2];
        }
        c.fault = kernel.faults.decide(facts);
    }

    sleep_us(c.fault.delay_enter_us);
    if (refused) {
        c.result = -EBADF;
    } else if (c.fault.action == Action::Error) {
        c.result = -c.fault.value;
        c.changed = true;
    } else if (c.fault.action == Action::Retval) {
        c.result = c.fault.value;
        c.changed = true;
    } else if (c.path_error) {
        c.result = c.path_error;
    } else if (c.number == os::testcancel) {
        do_testcancel(c);
        c.result = 0;
    } else {
        c.result = carry_out_call(c);
        if (c.fault.action == Action::Clobber) {
            kernel.clobber_on_return = static_cast<int>(c.fault.value);
            c.changed = true;
        }
    }
    sleep_us(c.fault.delay_exit_us);
    finish(c);
    return c.result;
}

}  // namespace hk
