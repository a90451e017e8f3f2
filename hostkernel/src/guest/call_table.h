// The OS's call numbers, their names and how their arguments read.
#ifndef HK_CALL_TABLE_H
#define HK_CALL_TABLE_H

#include <cstdint>
#include <string_view>

namespace hk {

// The OS's call numbers: os::open is the OS's SYS_open.  (The SYS_ names
// themselves are macros of the host's <sys/syscall.h>.)
namespace os {
enum : long {
    exit = 0,
    write = 1,
    read = 2,
    sleep_ms = 3,
    getpid = 4,
    open = 10,
    close = 11,
    lseek = 12,
    stat = 13,
    fstat = 14,
    dup = 15,
    dup2 = 16,
    fork = 30,
    execve = 31,
    getppid = 34,
    pipe = 60,
    chmod = 61,
    unlink = 62,
    access = 66,
    tcgetattr = 80,
    getuid = 90,
    geteuid = 91,
    getgid = 92,
    getegid = 93,
    setuid = 94,
    setgid = 95,
    fcntl = 105,
    umask = 106,
    mkfifo = 108,
    mkdir = 109,
    sync = 115,
    fsync = 116,
    alarm = 134,
    dup3 = 206,
    pipe2 = 207,
    getrandom = 219,
    cancel = 283,
    testcancel = 284,
    setcancelstate = 285,
    next_call = 287,
    renameat = 308,
    fdatasync = 318,
    fchmod = 319,
    chown = 323,
    fchown = 324,
    lchown = 325,
};
}  // namespace os

// How an argument is shown in the trace and which filters it feeds.
enum class Arg : uint8_t {
    Int,        // signed decimal
    Uint,       // unsigned decimal (32-bit values: ids, seconds)
    Id,         // a user or group id, -1 meaning "unchanged"
    Size,       // unsigned decimal, 64-bit
    Fd,         // a descriptor
    DirFd,      // AT_FDCWD or a descriptor
    Ptr,        // an address
    Path,       // a NUL-terminated path
    InBuf,      // bytes the call reads; the next argument is their count
    OutBuf,     // bytes the call stores; the result is their count
    OpenFlags,  // O_WRONLY|O_CREAT|...
    Mode,       // octal
    Whence,     // SEEK_SET ...
    AccessMode, // F_OK or R_OK|W_OK|X_OK
    StatOut,    // struct stat written by the call
    PipeOut,    // int[2] written by the call
    FcntlCmd,   // F_GETFL ...
    Argv,       // a null-terminated vector of strings
    Envp,       // a null-terminated vector of strings, shown by count
    IntOut,     // int written by the call (cancellation state)
    Hex,        // flags shown in hex
};

// How the result is shown.
enum class Ret : uint8_t {
    Errno,      // -1 ENAME (text) for -4095..-1
    Dec,        // plain number
    Octal,      // umask's previous mask
    None,       // exit: "= ?"
};

struct CallInfo {
    long number;
    const char *name;
    int count;
    Arg args[6];
    Ret ret;
};

// nullptr for a number outside the table.
const CallInfo *find_call(long number);
const CallInfo *find_call(std::string_view name);

// The whole table, for listing.
const CallInfo *call_table_begin();
const CallInfo *call_table_end();

// Whether the call takes a path / a descriptor as one of its arguments.
bool call_takes_path(const CallInfo &c);
bool call_takes_fd(const CallInfo &c);

}  // namespace hk

#endif
