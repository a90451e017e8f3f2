// The OS's call numbers, their names and how their arguments read.
#ifndef HK_CALL_TABLE_H
#define HK_CALL_TABLE_H

#include <cstdint>
#include <string_view>

// The OS's names clash with the host's <sys/syscall.h> macros; code that
// uses these names reaches host calls through <asm/unistd.h> (__NR_...).
#ifdef SYS_write
#error "<sys/syscall.h> must not be included together with call_table.h"
#endif

namespace hk {

enum CallNumber : long {
    SYS_exit = 0,
    SYS_write = 1,
    SYS_read = 2,
    SYS_sleep_ms = 3,
    SYS_getpid = 4,
    SYS_open = 10,
    SYS_close = 11,
    SYS_lseek = 12,
    SYS_stat = 13,
    SYS_fstat = 14,
    SYS_dup = 15,
    SYS_dup2 = 16,
    SYS_fork = 30,
    SYS_execve = 31,
    SYS_getppid = 34,
    SYS_pipe = 60,
    SYS_chmod = 61,
    SYS_unlink = 62,
    SYS_access = 66,
    SYS_tcgetattr = 80,
    SYS_getuid = 90,
    SYS_geteuid = 91,
    SYS_getgid = 92,
    SYS_getegid = 93,
    SYS_setuid = 94,
    SYS_setgid = 95,
    SYS_fcntl = 105,
    SYS_umask = 106,
    SYS_mkfifo = 108,
    SYS_mkdir = 109,
    SYS_sync = 115,
    SYS_fsync = 116,
    SYS_alarm = 134,
    SYS_dup3 = 206,
    SYS_pipe2 = 207,
    SYS_getrandom = 219,
    SYS_cancel = 283,
    SYS_testcancel = 284,
    SYS_setcancelstate = 285,
    SYS_next_call = 287,
    SYS_renameat = 308,
    SYS_fdatasync = 318,
    SYS_fchmod = 319,
    SYS_chown = 323,
    SYS_fchown = 324,
    SYS_lchown = 325,
};

// How an argument is shown in the trace and which filters it feeds.
enum class Arg : uint8_t {
    Int,        // signed decimal
    Uint,       // unsigned decimal (32-bit values: ids, seconds)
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
