// callprobe: checks, one promise at a time, the kernel interface the
// library relies on: the trap's registers, -errno failures with the
// system's numbers, the file, descriptor, process and entropy calls.
// Prints one line per check (PASS, FAIL with what it saw and what it
// expected, or SKIP with the reason) and a summary line; exit status 0
// when nothing failed, 1 otherwise.  Every file it makes is under /tmp
// and removed before the summary.
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include "libc/sys/syscall.h"

using libc::sys_arg;

// ---- the register check's assembly helper --------------------------------

// What the callee-saved registers held right after the gate returned, and
// the stack pointer just before the call and right after it.
struct TrapRegisters {
    unsigned long rbx, rbp, r12, r13, r14, r15;
    unsigned long rsp_after, rsp_before;
};

extern "C" {
// The gate the helper calls: the library's own, so the trap stays in it.
using Gate = long (*)(long);
[[gnu::used]] constinit Gate callprobe_gate = libc::sys_raw0;
[[gnu::used]] constinit TrapRegisters *callprobe_seen = nullptr;
[[gnu::used]] constinit unsigned long callprobe_rsp_before = 0;

// Makes call `nr` through the gate with rbx, rbp and r12-r15 holding the
// patterns below and stores what they held afterwards in *seen; returns
// the call's result.  It keeps the caller's registers itself.
long callprobe_trap_with_patterns(long nr, TrapRegisters *seen);
}

asm(R"(
    .text
    .globl callprobe_trap_with_patterns
    .type callprobe_trap_with_patterns, @function
callprobe_trap_with_patterns:
    push %rbx
    push %rbp
    push %r12
    push %r13
    push %r14
    push %r15
    sub $8, %rsp
    mov %rsi, callprobe_seen(%rip)
    movabs $0x1111111111111111, %rbx
    movabs $0x2222222222222222, %rbp
    movabs $0x1212121212121212, %r12
    movabs $0x1313131313131313, %r13
    movabs $0x1414141414141414, %r14
    movabs $0x1515151515151515, %r15
    mov %rsp, callprobe_rsp_before(%rip)
    call *callprobe_gate(%rip)
    mov callprobe_seen(%rip), %rcx
    mov %rbx, 0(%rcx)
    mov %rbp, 8(%rcx)
    mov %r12, 16(%rcx)
    mov %r13, 24(%rcx)
    mov %r14, 32(%rcx)
    mov %r15, 40(%rcx)
    mov %rsp, 48(%rcx)
    mov callprobe_rsp_before(%rip), %rdx
    mov %rdx, 56(%rcx)
    mov %rdx, %rsp
    add $8, %rsp
    pop %r15
    pop %r14
    pop %r13
    pop %r12
    pop %rbp
    pop %rbx
    ret
    .size callprobe_trap_with_patterns, .-callprobe_trap_with_patterns
)");

namespace {

constexpr const char *DATA_PATH = "/tmp/callprobe.dat";
constexpr const char *RENAMED_PATH = "/tmp/callprobe.new";
constexpr const char *DIR_PATH = "/tmp/callprobe.dir";
constexpr const char *MISSING_PATH = "/tmp/callprobe.missing";

// A number the call table does not hold.
constexpr long UNKNOWN_CALL = 999;
// A pointer into the first page, which no program for the OS has mapped.
constexpr long BAD_POINTER = 16;

// The status record: st_size is a signed 64-bit count at byte 48, and
// the kernel writes at most 152 bytes.
constexpr int RECORD_SIZE_OFFSET = 48;
constexpr int RECORD_MAX = 152;
// tcgetattr writes at most this many bytes into its area.
constexpr int TERMINAL_AREA = 128;
// Bytes the probe fills before a call hands a kernel its buffer; a kernel
// that writes past what it may leaves a mark in them.
constexpr unsigned char CANARY = 0xa5;

constinit int passed = 0;
constinit int failed = 0;
constinit int skipped = 0;

void pass(const char *check)
{
    printf("callprobe: PASS %s\n", check);
    ++passed;
}

[[gnu::format(printf, 2, 3)]] void fail(const char *check, const char *detail, ...)
{
    va_list ap;
    va_start(ap, detail);
    printf("callprobe: FAIL %s ", check);
    vprintf(detail, ap);
    printf("\n");
    va_end(ap);
    ++failed;
}

[[gnu::format(printf, 2, 3)]] void skip(const char *check, const char *reason, ...)
{
    va_list ap;
    va_start(ap, reason);
    printf("callprobe: SKIP %s ", check);
    vprintf(reason, ap);
    printf("\n");
    va_end(ap);
    ++skipped;
}

void pass_if(const char *check, bool ok)
{
    if (ok)
        pass(check);
}

// The FAIL line of the call `call_format` describes, which gave `result`
// where `expected` was due; a library call's failure shows as -1 with the
// errno it left.
void fail_call(const char *check, long result, int error, const char *expected, const char *call_format, va_list ap)
{
    char call[160];
    vsnprintf(call, sizeof call, call_format, ap);
    if (result == -1)
        fail(check, "%s=-1 errno=%d expected=%s", call, error, expected);
    else
        fail(check, "%s=%ld expected=%s", call, result, expected);
}

// True when a library call gave `expected`; otherwise false after the
// FAIL line.
[[gnu::format(printf, 4, 5)]] bool expect_result(const char *check, long result, long expected,
                                                 const char *call_format, ...)
{
    if (result == expected)
        return true;
    int error = errno;
    char wanted[24];
    snprintf(wanted, sizeof wanted, "%ld", expected);
    va_list ap;
    va_start(ap, call_format);
    fail_call(check, result, error, wanted, call_format, ap);
    va_end(ap);
    return false;
}

// True when a library call that transfers bytes gave a count from `least`
// to `most`; otherwise false after the FAIL line.
[[gnu::format(printf, 5, 6)]] bool expect_count(const char *check, long n, long least, long most,
                                                const char *call_format, ...)
{
    if (n >= least && n <= most)
        return true;
    int error = errno;
    char wanted[48];
    snprintf(wanted, sizeof wanted, "%ld..%ld", least, most);
    va_list ap;
    va_start(ap, call_format);
    fail_call(check, n, error, wanted, call_format, ap);
    va_end(ap);
    return false;
}

// True when a call made through the gate itself, whose result is the
// kernel's own (-errno for a failure), gave `expected`; otherwise false
// after the FAIL line.
[[gnu::format(printf, 4, 5)]] bool expect_raw(const char *check, long result, long expected,
                                              const char *call_format, ...)
{
    if (result == expected)
        return true;
    char call[160];
    va_list ap;
    va_start(ap, call_format);
    vsnprintf(call, sizeof call, call_format, ap);
    va_end(ap);
    fail(check, "%s=%ld expected=%ld", call, result, expected);
    return false;
}

// ---- the scratch file and the helpers of the file checks ------------------

// Cleared when the file checks cannot run (no /tmp) or must stop.
constinit bool files_usable = true;
constinit char files_reason[160] = {};

bool files_unavailable(const char *check)
{
    if (files_usable)
        return false;
    skip(check, "%s", files_reason);
    return true;
}

bool is_standard_fd(long fd) { return fd >= 0 && fd <= 2; }

void close_new_fd(long fd)
{
    if (fd > 2)
        close(static_cast<int>(fd));
}

// A kernel that hands out 0, 1 or 2 again for the scratch file would have
// the checks write over a standard descriptor, so the file checks stop
// there; true after the FAIL line that says so.
bool stops_on_standard_fd(const char *check, int fd, int flags)
{
    if (!is_standard_fd(fd))
        return false;
    fail(check,
         "open(%s, 0x%x)=%d expected=a new descriptor above 2 "
         "(file checks stop: going on would write over a standard descriptor)",
         DATA_PATH, flags, fd);
    files_usable = false;
    snprintf(files_reason, sizeof files_reason, "file checks stopped after %s (open gave a standard descriptor)",
             check);
    return true;
}

// Opens the scratch file; -1 after the FAIL line of `check`.
int open_scratch(const char *check, int flags)
{
    int fd = open(DATA_PATH, flags, 0644);
    if (fd < 0) {
        fail(check, "open(%s, 0x%x)=-1 errno=%d expected=a new descriptor", DATA_PATH, flags, errno);
        return -1;
    }
    return stops_on_standard_fd(check, fd, flags) ? -1 : fd;
}

// Writes all `count` bytes, a short write being no error; false after the
// FAIL line of `check` when a write fails, makes no progress or reports
// more than it was given.
bool put_all(const char *check, int fd, const void *data, long count)
{
    const char *bytes = static_cast<const char *>(data);
    long done = 0;
    while (done < count) {
        long left = count - done;
        long n = write(fd, bytes + done, static_cast<size_t>(left));
        if (!expect_count(check, n, 1, left, "write(%d, %ld bytes)", fd, left))
            return false;
        done += n;
    }
    return true;
}

// Reads exactly `count` bytes, short reads being no error.
bool get_all(const char *check, int fd, void *buffer, long count)
{
    char *bytes = static_cast<char *>(buffer);
    long got = 0;
    while (got < count) {
        long left = count - got;
        long n = read(fd, bytes + got, static_cast<size_t>(left));
        if (n == 0) {
            fail(check, "read(%d) end of file after %ld bytes expected=%ld bytes", fd, got, count);
            return false;
        }
        if (!expect_count(check, n, 1, left, "read(%d, %ld bytes)", fd, left))
            return false;
        got += n;
    }
    return true;
}

bool expect_bytes(const char *check, const char *what, const void *seen, const char *expected, long count)
{
    const unsigned char *s = static_cast<const unsigned char *>(seen);
    const unsigned char *e = reinterpret_cast<const unsigned char *>(expected);
    for (long i = 0; i < count; ++i) {
        if (s[i] != e[i]) {
            fail(check, "%s byte %ld=0x%02x expected=0x%02x", what, i, s[i], e[i]);
            return false;
        }
    }
    return true;
}

bool expect_seek(const char *check, int fd, long offset, int whence, long expected)
{
    return expect_result(check, lseek(fd, offset, whence), expected, "lseek(%d, %ld, %d)", fd, offset, whence);
}

bool seek_to(const char *check, int fd, long offset) { return expect_seek(check, fd, offset, SEEK_SET, offset); }

bool expect_position(const char *check, int fd, long expected) { return expect_seek(check, fd, 0, SEEK_CUR, expected); }

// A status record with room behind it, so that a kernel writing more than
// the record shows.
struct RecordArea {
    alignas(8) unsigned char bytes[256];
};

void fill_canary(void *area, long count) { memset(area, CANARY, static_cast<size_t>(count)); }

// The first byte at or after `from` that is no longer the canary, or -1.
long first_written(const void *area, long from, long count)
{
    const unsigned char *bytes = static_cast<const unsigned char *>(area);
    for (long i = from; i < count; ++i)
        if (bytes[i] != CANARY)
            return i;
    return -1;
}

long record_size(const RecordArea &r)
{
    long size = 0;
    memcpy(&size, r.bytes + RECORD_SIZE_OFFSET, sizeof size);
    return size;
}

bool record_within_limit(const char *check, const char *call, const RecordArea &r)
{
    long beyond = first_written(r.bytes, RECORD_MAX, sizeof r.bytes);
    if (beyond < 0)
        return true;
    fail(check, "%s wrote byte %ld of the record expected=at most %d bytes", call, beyond, RECORD_MAX);
    return false;
}

// stat of `path` into a fresh record; false after the FAIL line.
bool stat_path(const char *check, const char *path, RecordArea &r)
{
    fill_canary(r.bytes, sizeof r.bytes);
    return expect_result(check, stat(path, reinterpret_cast<struct stat *>(r.bytes)), 0, "stat(%s)", path) &&
           record_within_limit(check, "stat", r);
}

// fstat of `fd` into a fresh record; false after the FAIL line.
bool stat_fd(const char *check, int fd, RecordArea &r)
{
    fill_canary(r.bytes, sizeof r.bytes);
    return expect_result(check, fstat(fd, reinterpret_cast<struct stat *>(r.bytes)), 0, "fstat(%d)", fd) &&
           record_within_limit(check, "fstat", r);
}

bool expect_stat_size(const char *check, const char *path, long expected)
{
    RecordArea r;
    if (!stat_path(check, path, r))
        return false;
    if (record_size(r) == expected)
        return true;
    fail(check, "stat(%s) size=%ld expected=%ld", path, record_size(r), expected);
    return false;
}

bool expect_fstat_size(const char *check, int fd, long expected)
{
    RecordArea r;
    if (!stat_fd(check, fd, r))
        return false;
    if (record_size(r) == expected)
        return true;
    fail(check, "fstat(%d) size=%ld expected=%ld", fd, record_size(r), expected);
    return false;
}

// The file type bits and permissions stat reports, read where the
// library's struct stat has st_mode.
bool expect_mode(const char *check, const char *path, unsigned type, unsigned permissions)
{
    RecordArea r;
    if (!stat_path(check, path, r))
        return false;
    unsigned mode = reinterpret_cast<const struct stat *>(r.bytes)->st_mode;
    if ((mode & S_IFMT) == type && (mode & 07777) == permissions)
        return true;
    fail(check, "stat(%s) mode=0%o expected=0%o", path, mode, type | permissions);
    return false;
}

bool expect_missing(const char *check, const char *path, const char *after)
{
    RecordArea r;
    return expect_raw(check, libc::sys_raw2(libc::SYS_stat, sys_arg(path), sys_arg(r.bytes)), -ENOENT,
                      "stat(%s) after %s", path, after);
}

bool expect_zero(const char *check, const char *call, long result)
{
    return expect_result(check, result, 0, "%s", call);
}

// Opens the scratch file empty with the creation flags and puts `text` in
// it, leaving the position at its end; -1 after the SKIP line of `check`
// when the file checks cannot run, or after its FAIL line.
int fresh_scratch(const char *check, const char *text)
{
    if (files_unavailable(check))
        return -1;
    int fd = open_scratch(check, O_RDWR | O_CREAT | O_TRUNC);
    if (fd >= 0 && !put_all(check, fd, text, static_cast<long>(strlen(text)))) {
        close(fd);
        return -1;
    }
    return fd;
}

// The same with the position back at the start.
int rewound_scratch(const char *check, const char *text)
{
    int fd = fresh_scratch(check, text);
    if (fd >= 0 && !seek_to(check, fd, 0)) {
        close(fd);
        return -1;
    }
    return fd;
}

// The scratch file holding `text`, closed again; false after the SKIP or
// FAIL line of `check`.
bool scratch_holding(const char *check, const char *text)
{
    int fd = fresh_scratch(check, text);
    if (fd < 0)
        return false;
    close(fd);
    return true;
}

void remove_scratch()
{
    unlink(DATA_PATH);
    unlink(RENAMED_PATH);
    unlink(MISSING_PATH);
    rmdir(DIR_PATH);
}

// ---- the trap --------------------------------------------------------------

void check_trap_registers()
{
    const char *check = "trap_registers";
    static constexpr const char *NAMES[] = {"rbx", "rbp", "r12", "r13", "r14", "r15"};
    static constexpr unsigned long PATTERNS[] = {0x1111111111111111, 0x2222222222222222, 0x1212121212121212,
                                                 0x1313131313131313, 0x1414141414141414, 0x1515151515151515};
    TrapRegisters seen{};
    callprobe_trap_with_patterns(libc::SYS_getpid, &seen);
    const unsigned long kept[] = {seen.rbx, seen.rbp, seen.r12, seen.r13, seen.r14, seen.r15};

    // Seven entries of at most 51 characters each fit.
    char detail[512];
    int used = 0;
    for (int i = 0; i < 6; ++i)
        if (kept[i] != PATTERNS[i])
            used += snprintf(detail + used, sizeof detail - static_cast<size_t>(used),
                             "%s%s=0x%016lx expected=0x%016lx", used ? " " : "", NAMES[i], kept[i], PATTERNS[i]);
    if (seen.rsp_after != seen.rsp_before)
        used += snprintf(detail + used, sizeof detail - static_cast<size_t>(used), "%srsp=0x%lx expected=0x%lx",
                         used ? " " : "", seen.rsp_after, seen.rsp_before);
    if (used == 0)
        pass(check);
    else
        fail(check, "%s", detail);
}

// ---- failures as -errno ----------------------------------------------------

void expect_error(const char *check, const char *call, long result, long expected)
{
    pass_if(check, expect_raw(check, result, expected, "%s", call));
}

void check_error_ebadf()
{
    expect_error("error_ebadf", "close(-1)", libc::sys_raw1(libc::SYS_close, sys_arg(-1)), -EBADF);
}

void check_error_enoent()
{
    long fd = libc::sys_raw3(libc::SYS_open, sys_arg(MISSING_PATH), sys_arg(O_RDONLY), 0);
    close_new_fd(fd);
    expect_error("error_enoent", "open(/tmp/callprobe.missing)", fd, -ENOENT);
}

void check_error_efault()
{
    expect_error("error_efault", "stat(/, 0x10)", libc::sys_raw2(libc::SYS_stat, sys_arg("/"), BAD_POINTER),
                 -EFAULT);
}

void check_error_enosys() { expect_error("error_enosys", "call 999", libc::sys_raw0(UNKNOWN_CALL), -ENOSYS); }

void check_error_eexist()
{
    const char *check = "error_eexist";
    if (!scratch_holding(check, ""))
        return;
    long fd = libc::sys_raw3(libc::SYS_open, sys_arg(DATA_PATH), sys_arg(O_WRONLY | O_CREAT | O_EXCL), 0644);
    close_new_fd(fd);
    expect_error(check, "open(/tmp/callprobe.dat, O_CREAT|O_EXCL) of an existing file", fd, -EEXIST);
}

// ---- the mask --------------------------------------------------------------

// Leaves the mask at 0, so that the files the later checks create have
// exactly the modes they give.
void check_umask()
{
    const char *check = "umask";
    umask(077);
    unsigned second = umask(027);
    unsigned third = umask(0);
    if (second != 077)
        fail(check, "umask(027)=0%o expected=077 (the mask set before)", second);
    else if (third != 027)
        fail(check, "umask(0)=0%o expected=027 (the mask set before)", third);
    else
        pass(check);
}

// ---- files -----------------------------------------------------------------

// Creates the scratch file; when that is impossible every file check is
// skipped.
void check_open_create()
{
    const char *check = "open_create";
    const int flags = O_RDWR | O_CREAT | O_TRUNC;
    int fd = open(DATA_PATH, flags, 0644);
    if (fd < 0) {
        int error = errno;
        files_usable = false;
        struct stat dir {};
        if (stat("/tmp", &dir) == 0 && S_ISDIR(dir.st_mode) && access("/tmp", W_OK | X_OK) == 0) {
            snprintf(files_reason, sizeof files_reason, "file checks stopped after open_create failed");
            fail(check, "open(%s, 0x%x)=-1 errno=%d expected=a new descriptor (/tmp is a writable directory)",
                 DATA_PATH, flags, error);
            return;
        }
        snprintf(files_reason, sizeof files_reason, "cannot create %s errno=%d", DATA_PATH, error);
        skip(check, "%s", files_reason);
        return;
    }
    if (stops_on_standard_fd(check, fd, flags))
        return;
    bool ok = expect_mode(check, DATA_PATH, S_IFREG, 0644) && expect_stat_size(check, DATA_PATH, 0);
    close(fd);
    pass_if(check, ok);
}

void check_open_access_mode()
{
    const char *check = "open_access_mode";
    if (!scratch_holding(check, "x"))
        return;
    char byte = 0;
    int fd = open_scratch(check, O_WRONLY);
    if (fd < 0)
        return;
    long r = libc::sys_raw3(libc::SYS_read, fd, sys_arg(&byte), 1);
    close(fd);
    if (!expect_raw(check, r, -EBADF, "read of an O_WRONLY descriptor"))
        return;
    fd = open_scratch(check, O_RDONLY);
    if (fd < 0)
        return;
    long w = libc::sys_raw3(libc::SYS_write, fd, sys_arg("y"), 1);
    close(fd);
    pass_if(check, expect_raw(check, w, -EBADF, "write to an O_RDONLY descriptor"));
}

void check_write_position()
{
    const char *check = "write_position";
    int fd = fresh_scratch(check, "0123456789");
    if (fd < 0)
        return;
    char buffer[10];
    bool ok = expect_position(check, fd, 10) && seek_to(check, fd, 4) && put_all(check, fd, "ab", 2) &&
              expect_position(check, fd, 6) && expect_fstat_size(check, fd, 10) && seek_to(check, fd, 0) &&
              get_all(check, fd, buffer, 10) && expect_bytes(check, "file", buffer, "0123ab6789", 10);
    close(fd);
    pass_if(check, ok);
}

void check_read_position()
{
    const char *check = "read_position";
    int fd = rewound_scratch(check, "abcdefghij");
    if (fd < 0)
        return;
    char buffer[10];
    bool ok = get_all(check, fd, buffer, 4) && expect_bytes(check, "first read", buffer, "abcd", 4) &&
              expect_position(check, fd, 4) && get_all(check, fd, buffer, 6) &&
              expect_bytes(check, "second read", buffer, "efghij", 6) && expect_position(check, fd, 10);
    close(fd);
    pass_if(check, ok);
}

// Reads until end of file, at most `room` bytes; the count, or -1 after
// the FAIL line.
long get_to_end(const char *check, int fd, char *buffer, long room)
{
    long got = 0;
    while (got < room) {
        long n = read(fd, buffer + got, static_cast<size_t>(room - got));
        if (n == 0)
            return got;
        if (!expect_count(check, n, 0, room - got, "read(%d, %ld bytes)", fd, room - got))
            return -1;
        got += n;
    }
    return got;
}

void check_read_eof()
{
    const char *check = "read_eof";
    int fd = fresh_scratch(check, "abcdefghij");
    if (fd < 0)
        return;
    char buffer[8];
    bool ok = seek_to(check, fd, 10);
    if (ok) {
        long n = read(fd, buffer, sizeof buffer);
        if (n != 0) {
            fail(check, "read at end of a 10-byte file=%ld expected=0", n);
            ok = false;
        }
    }
    if (ok && seek_to(check, fd, 7)) {
        long n = get_to_end(check, fd, buffer, sizeof buffer);
        if (n >= 0 && n != 3)
            fail(check, "reads from offset 7 of a 10-byte file gave %ld bytes expected=3", n);
        ok = n == 3 && expect_bytes(check, "read from offset 7", buffer, "hij", 3);
    } else {
        ok = false;
    }
    close(fd);
    pass_if(check, ok);
}

void check_lseek()
{
    const char *check = "lseek";
    int fd = fresh_scratch(check, "0123456789");
    if (fd < 0)
        return;
    char byte = 0;
    bool ok = expect_seek(check, fd, 0, SEEK_CUR, 10) && expect_seek(check, fd, 3, SEEK_SET, 3) &&
              expect_seek(check, fd, 4, SEEK_CUR, 7) && expect_seek(check, fd, -2, SEEK_CUR, 5) &&
              get_all(check, fd, &byte, 1) && expect_bytes(check, "read at offset 5", &byte, "5", 1);
    close(fd);
    pass_if(check, ok);
}

void check_stat_size()
{
    const char *check = "stat_size";
    int fd = fresh_scratch(check, "0123456789");
    if (fd < 0)
        return;
    bool ok = expect_stat_size(check, DATA_PATH, 10) && expect_fstat_size(check, fd, 10);
    close(fd);
    pass_if(check, ok);
}

constinit char block[5000] = {};

void fill_block()
{
    for (unsigned i = 0; i < sizeof block; ++i)
        block[i] = static_cast<char>('A' + i % 26);
}

// A kernel may write fewer bytes than asked; what it returns must be what
// it wrote.
void check_short_write()
{
    const char *check = "short_write";
    int fd = fresh_scratch(check, "");
    if (fd < 0)
        return;
    long n = write(fd, block, 4096);
    bool ok = expect_count(check, n, 1, 4096, "write(%d, 4096 bytes)", fd) && expect_position(check, fd, n) &&
              expect_fstat_size(check, fd, n);
    close(fd);
    pass_if(check, ok);
}

void check_fsync_close_size()
{
    const char *check = "fsync_close_size";
    int fd = fresh_scratch(check, "");
    if (fd < 0)
        return;
    if (!put_all(check, fd, block, sizeof block)) {
        close(fd);
        return;
    }
    if (!expect_result(check, fsync(fd), 0, "fsync(%d)", fd)) {
        close(fd);
        return;
    }
    if (expect_zero(check, "close", close(fd)) && expect_stat_size(check, DATA_PATH, sizeof block))
        pass(check);
}

void check_o_trunc()
{
    const char *check = "o_trunc";
    if (!scratch_holding(check, "0123456789"))
        return;
    int fd = open_scratch(check, O_WRONLY | O_TRUNC);
    if (fd < 0)
        return;
    bool ok = expect_fstat_size(check, fd, 0);
    close(fd);
    pass_if(check, ok);
}

void check_o_append()
{
    const char *check = "o_append";
    if (!scratch_holding(check, "0123456789"))
        return;
    int fd = open_scratch(check, O_WRONLY | O_APPEND);
    if (fd < 0)
        return;
    bool ok = seek_to(check, fd, 0) && put_all(check, fd, "ab", 2) && expect_position(check, fd, 12) &&
              expect_fstat_size(check, fd, 12);
    close(fd);
    if (!ok)
        return;
    fd = open_scratch(check, O_RDONLY);
    if (fd < 0)
        return;
    char buffer[12];
    ok = get_all(check, fd, buffer, 12) && expect_bytes(check, "file", buffer, "0123456789ab", 12);
    close(fd);
    pass_if(check, ok);
}

// ---- descriptors -----------------------------------------------------------

bool expect_new_fd(const char *check, const char *call, long fd, long besides)
{
    if (fd < 0) {
        fail(check, "%s=-1 errno=%d expected=a new descriptor", call, errno);
        return false;
    }
    if (is_standard_fd(fd) || fd == besides) {
        fail(check, "%s=%ld expected=a new descriptor above 2", call, fd);
        return false;
    }
    return true;
}

void check_dup()
{
    const char *check = "dup";
    int fd = rewound_scratch(check, "abcdef");
    if (fd < 0)
        return;
    int copy = dup(fd);
    if (!expect_new_fd(check, "dup", copy, fd)) {
        close(fd);
        return;
    }
    char buffer[2];
    bool ok = get_all(check, fd, buffer, 2) && expect_bytes(check, "read through the original", buffer, "ab", 2) &&
              get_all(check, copy, buffer, 2) && expect_bytes(check, "read through the copy", buffer, "cd", 2);
    close(fd);
    ok = ok && get_all(check, copy, buffer, 2) &&
         expect_bytes(check, "read through the copy after closing the original", buffer, "ef", 2);
    close(copy);
    pass_if(check, ok);
}

void check_dup2()
{
    const char *check = "dup2";
    constexpr int TARGET = 42;
    int fd = rewound_scratch(check, "abcdef");
    if (fd < 0)
        return;
    int copy = dup2(fd, TARGET);
    if (!expect_result(check, copy, TARGET, "dup2(%d, %d)", fd, TARGET)) {
        if (copy != fd)
            close_new_fd(copy);
        close(fd);
        return;
    }
    char buffer[3];
    bool ok = get_all(check, TARGET, buffer, 3) && expect_bytes(check, "read through the copy", buffer, "abc", 3) &&
              get_all(check, fd, buffer, 3) && expect_bytes(check, "read through the original", buffer, "def", 3);
    close(TARGET);
    close(fd);
    pass_if(check, ok);
}

void check_pipe_transfer(const char *check, bool with_flags, const char *text)
{
    int fds[2] = {-1, -1};
    if (!expect_result(check, with_flags ? pipe2(fds, O_CLOEXEC) : pipe(fds), 0, "%s", check))
        return;
    if (is_standard_fd(fds[0]) || is_standard_fd(fds[1]) || fds[0] < 0 || fds[1] < 0 || fds[0] == fds[1]) {
        fail(check, "%s gave descriptors %d and %d expected=two new ones above 2", check, fds[0], fds[1]);
        close_new_fd(fds[0]);
        if (fds[1] != fds[0])
            close_new_fd(fds[1]);
        return;
    }
    char buffer[4];
    bool ok = put_all(check, fds[1], text, 4) && get_all(check, fds[0], buffer, 4) &&
              expect_bytes(check, "read from the pipe", buffer, text, 4);
    close(fds[0]);
    close(fds[1]);
    pass_if(check, ok);
}

void check_pipe() { check_pipe_transfer("pipe", false, "ping"); }

void check_pipe2() { check_pipe_transfer("pipe2", true, "pong"); }

// ---- names -----------------------------------------------------------------

void check_renameat()
{
    const char *check = "renameat";
    if (!scratch_holding(check, "r"))
        return;
    long r = libc::sys_raw4(libc::SYS_renameat, sys_arg(AT_FDCWD), sys_arg(DATA_PATH), sys_arg(AT_FDCWD),
                            sys_arg(RENAMED_PATH));
    if (expect_raw(check, r, 0, "renameat(-100, %s, -100, %s)", DATA_PATH, RENAMED_PATH) &&
        expect_stat_size(check, RENAMED_PATH, 1) && expect_missing(check, DATA_PATH, "renameat"))
        pass(check);
}

void check_access()
{
    const char *check = "access";
    if (!scratch_holding(check, "a"))
        return;
    if (!expect_zero(check, "access(/tmp/callprobe.dat, F_OK)", access(DATA_PATH, F_OK)) ||
        !expect_zero(check, "access(/tmp/callprobe.dat, R_OK|W_OK)", access(DATA_PATH, R_OK | W_OK)))
        return;
    long missing = libc::sys_raw2(libc::SYS_access, sys_arg(MISSING_PATH), F_OK);
    pass_if(check, expect_raw(check, missing, -ENOENT, "access(%s, F_OK)", MISSING_PATH));
}

void check_chmod()
{
    const char *check = "chmod";
    if (!scratch_holding(check, "c"))
        return;
    if (expect_zero(check, "chmod(/tmp/callprobe.dat, 0600)", chmod(DATA_PATH, 0600)) &&
        expect_mode(check, DATA_PATH, S_IFREG, 0600) &&
        expect_zero(check, "chmod(/tmp/callprobe.dat, 0644)", chmod(DATA_PATH, 0644)) &&
        expect_mode(check, DATA_PATH, S_IFREG, 0644))
        pass(check);
}

void check_unlink()
{
    const char *check = "unlink";
    if (!scratch_holding(check, "u"))
        return;
    if (expect_zero(check, "unlink(/tmp/callprobe.dat)", unlink(DATA_PATH)) &&
        expect_missing(check, DATA_PATH, "unlink"))
        pass(check);
}

// A directory is made with mkdir and removed with the one removal call.
void check_mkdir()
{
    const char *check = "mkdir";
    if (files_unavailable(check))
        return;
    if (expect_zero(check, "mkdir(/tmp/callprobe.dir, 0755)", mkdir(DIR_PATH, 0755)) &&
        expect_mode(check, DIR_PATH, S_IFDIR, 0755) &&
        expect_zero(check, "rmdir(/tmp/callprobe.dir)", rmdir(DIR_PATH)) &&
        expect_missing(check, DIR_PATH, "rmdir"))
        pass(check);
}

// ---- terminal, entropy, queued calls, sleeping ----------------------------

// The OS offers no way to map an inaccessible page behind the area, so the
// area is followed by canary bytes that a kernel writing too much spoils.
bool terminal_area_kept(const char *check, long fd, const char *what, long *result)
{
    unsigned char area[TERMINAL_AREA + 896];
    fill_canary(area, sizeof area);
    *result = libc::sys_raw2(libc::SYS_tcgetattr, fd, sys_arg(area));
    long beyond = first_written(area, TERMINAL_AREA, sizeof area);
    if (beyond < 0)
        return true;
    fail(check, "tcgetattr(%s) wrote byte %ld of the area expected=at most %d bytes", what, beyond, TERMINAL_AREA);
    return false;
}

void check_tcgetattr()
{
    const char *check = "tcgetattr";
    int fd = fresh_scratch(check, "t");
    if (fd < 0)
        return;
    long result = 0;
    bool ok = terminal_area_kept(check, fd, "file", &result);
    close(fd);
    if (!ok)
        return;
    if (result == 0)
        return fail(check, "tcgetattr(file)=0 expected=non-zero (0 means a terminal)");
    static constexpr const char *STANDARD[] = {"0", "1", "2"};
    for (int i = 0; i < 3; ++i)
        if (!terminal_area_kept(check, i, STANDARD[i], &result))
            return;
    pass(check);
}

// Fills `buffer` with `count` random bytes in as many calls as the kernel
// needs; false after the FAIL line.
bool fill_random(const char *check, unsigned char *buffer, long count, long room)
{
    long got = 0;
    long calls = 0;
    while (got < count) {
        long left = count - got;
        long n = getrandom(buffer + got, static_cast<size_t>(left), 0);
        ++calls;
        if (!expect_count(check, n, 1, left, "getrandom(%ld bytes)", left))
            return false;
        long beyond = first_written(buffer, got + n, room);
        if (beyond >= 0) {
            fail(check, "getrandom(%ld bytes)=%ld but byte %ld of the buffer changed expected=only the counted bytes",
                 left, n, beyond - got);
            return false;
        }
        got += n;
    }
    // Judged over the whole fill: a few random bytes may well equal the
    // filler by chance, all of them will not.
    if (first_written(buffer, 0, count) < 0) {
        if (calls == 1)
            fail(check, "getrandom(%ld bytes)=%ld but all %ld bytes still hold 0x%02x expected=random bytes stored",
                 count, count, count, CANARY);
        else
            fail(check, "getrandom(%ld bytes) in %ld calls but all still hold 0x%02x expected=random bytes stored",
                 count, calls, CANARY);
        return false;
    }
    return true;
}

void check_getrandom()
{
    const char *check = "getrandom";
    constexpr long COUNT = 64;
    unsigned char first[COUNT + 16];
    unsigned char second[COUNT + 16];
    fill_canary(first, sizeof first);
    fill_canary(second, sizeof second);
    if (!fill_random(check, first, COUNT, sizeof first) || !fill_random(check, second, COUNT, sizeof second))
        return;
    if (memcmp(first, second, COUNT) == 0)
        return fail(check, "two fills of %ld bytes are equal expected=different bytes", COUNT);
    pass(check);
}

void check_next_call()
{
    const char *check = "next_call";
    unsigned long function = 0;
    unsigned long argument = 0;
    long r = libc::sys_raw3(libc::SYS_next_call, 1, sys_arg(&function), sys_arg(&argument));
    if (r >= 0)
        return fail(check, "next_call(1) with nothing queued=%ld expected=negative", r);
    if (function != 0)
        return fail(check, "next_call(1)=%ld left function word=0x%lx expected=0x0", r, function);
    pass(check);
}

// Passes when the call comes back; a kernel that never wakes the caller
// stops the probe here.
void check_sleep_ms()
{
    libc::sys_raw1(libc::SYS_sleep_ms, 1);
    pass("sleep_ms");
}

// ---- process and ids -------------------------------------------------------

constexpr long PID_MAX = 0x7fffffff;
constexpr long ID_MAX = 0xffffffff;

void check_getpid()
{
    const char *check = "getpid";
    long first = libc::sys_raw0(libc::SYS_getpid);
    long again = libc::sys_raw0(libc::SYS_getpid);
    if (first < 1 || first > PID_MAX)
        return fail(check, "getpid=%ld expected=1..%ld", first, PID_MAX);
    if (again != first)
        return fail(check, "second getpid=%ld expected=%ld (the first)", again, first);
    pass(check);
}

void check_getppid()
{
    long parent = libc::sys_raw0(libc::SYS_getppid);
    if (parent < 0 || parent > PID_MAX)
        return fail("getppid", "getppid=%ld expected=0..%ld", parent, PID_MAX);
    pass("getppid");
}

void check_ids()
{
    struct IdCall {
        const char *name;
        long number;
    };
    static constexpr IdCall CALLS[] = {{"getuid", libc::SYS_getuid},
                                       {"geteuid", libc::SYS_geteuid},
                                       {"getgid", libc::SYS_getgid},
                                       {"getegid", libc::SYS_getegid}};
    for (const IdCall &c : CALLS) {
        long id = libc::sys_raw0(c.number);
        if (id < 0 || id > ID_MAX)
            return fail("ids", "%s=%ld expected=0..%ld", c.name, id, ID_MAX);
    }
    pass("ids");
}

// What the child sends back through a pipe: fork's result and its pid as
// it sees them.
struct ChildReport {
    long fork_result;
    long pid;
};

[[noreturn]] void child_reports(int fd, long fork_result)
{
    ChildReport report{fork_result, libc::sys_raw0(libc::SYS_getpid)};
    const char *bytes = reinterpret_cast<const char *>(&report);
    long done = 0;
    while (done < static_cast<long>(sizeof report)) {
        long n = write(fd, bytes + done, sizeof report - static_cast<size_t>(done));
        if (n <= 0)
            break;
        done += n;
    }
    _exit(0);
}

// The child's report, or how much of it arrived before end of file.
long read_report(int fd, ChildReport &report)
{
    char *bytes = reinterpret_cast<char *>(&report);
    long got = 0;
    while (got < static_cast<long>(sizeof report)) {
        long n = read(fd, bytes + got, sizeof report - static_cast<size_t>(got));
        if (n <= 0)
            break;
        got += n;
    }
    return got;
}

// The OS has no call to wait for a child; the end of the report pipe, when
// the child exits, is what the parent waits for.
void check_fork()
{
    const char *check = "fork";
    int fds[2] = {-1, -1};
    if (pipe(fds) != 0 || fds[0] <= 2 || fds[1] <= 2)
        return skip(check, "no pipe for the child's report");
    long parent = libc::sys_raw0(libc::SYS_getpid);
    // Nothing pending may be written twice, once by each side.
    fflush(stdout);
    long pid = libc::sys_raw0(libc::SYS_fork);
    // fork's result alone does not tell the sides apart: a kernel may give
    // 0 to the parent, or a pid to the child.  The child is the process
    // whose pid changed (or, with a 0, whose parent is the caller).
    if (libc::sys_raw0(libc::SYS_getpid) != parent || (pid == 0 && libc::sys_raw0(libc::SYS_getppid) == parent))
        child_reports(fds[1], pid);
    close(fds[1]);
    if (pid == -ENOSYS) {
        close(fds[0]);
        return skip(check, "fork=-38 (ENOSYS): the OS has no fork");
    }
    if (pid <= 0) {
        close(fds[0]);
        if (pid == 0)
            return fail(check, "fork=0 in the calling process expected=the child's pid");
        return fail(check, "fork=%ld expected=a child pid", pid);
    }
    ChildReport report{-1, -1};
    long got = read_report(fds[0], report);
    close(fds[0]);
    if (pid == parent)
        return fail(check, "fork=%ld expected=a pid other than the parent's %ld", pid, parent);
    if (got != static_cast<long>(sizeof report))
        return fail(check, "child reported %ld bytes expected=%ld (the child side did not return from fork)", got,
                    static_cast<long>(sizeof report));
    if (report.fork_result != 0)
        return fail(check, "fork in the child=%ld expected=0", report.fork_result);
    if (report.pid != pid)
        return fail(check, "child's getpid=%ld expected=%ld (fork's result in the parent)", report.pid, pid);
    pass(check);
}

}  // namespace

int main()
{
    fill_block();
    remove_scratch();

    check_trap_registers();
    check_error_ebadf();
    check_error_enoent();
    check_error_efault();
    check_error_enosys();
    check_umask();

    check_open_create();
    check_error_eexist();
    check_open_access_mode();
    check_write_position();
    check_read_position();
    check_read_eof();
    check_lseek();
    check_stat_size();
    check_short_write();
    check_fsync_close_size();
    check_o_trunc();
    check_o_append();
    check_dup();
    check_dup2();
    check_pipe();
    check_pipe2();
    check_renameat();
    check_access();
    check_chmod();
    check_unlink();
    check_mkdir();
    check_tcgetattr();

    check_getrandom();
    check_next_call();
    check_sleep_ms();
    check_getpid();
    check_getppid();
    check_ids();
    check_fork();

    remove_scratch();
    if (skipped > 0)
        printf("callprobe: %d passed, %d failed, %d skipped\n", passed, failed, skipped);
    else
        printf("callprobe: %d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
