#include "call_table.h"

namespace hk {

namespace {

using A = Arg;

constexpr CallInfo TABLE[] = {
    {SYS_exit, "exit", 1, {A::Int}, Ret::None},
    {SYS_write, "write", 3, {A::Fd, A::InBuf, A::Size}, Ret::Errno},
    {SYS_read, "read", 3, {A::Fd, A::OutBuf, A::Size}, Ret::Errno},
    {SYS_sleep_ms, "sleep_ms", 1, {A::Size}, Ret::Dec},
    {SYS_getpid, "getpid", 0, {}, Ret::Dec},
    {SYS_open, "open", 3, {A::Path, A::OpenFlags, A::Mode}, Ret::Errno},
    {SYS_close, "close", 1, {A::Fd}, Ret::Errno},
    {SYS_lseek, "lseek", 3, {A::Fd, A::Int, A::Whence}, Ret::Errno},
    {SYS_stat, "stat", 2, {A::Path, A::StatOut}, Ret::Errno},
    {SYS_fstat, "fstat", 2, {A::Fd, A::StatOut}, Ret::Errno},
    {SYS_dup, "dup", 1, {A::Fd}, Ret::Errno},
    {SYS_dup2, "dup2", 2, {A::Fd, A::Fd}, Ret::Errno},
    {SYS_fork, "fork", 0, {}, Ret::Errno},
    {SYS_execve, "execve", 3, {A::Path, A::Argv, A::Envp}, Ret::Errno},
    {SYS_getppid, "getppid", 0, {}, Ret::Dec},
    {SYS_pipe, "pipe", 1, {A::PipeOut}, Ret::Errno},
    {SYS_chmod, "chmod", 2, {A::Path, A::Mode}, Ret::Errno},
    {SYS_unlink, "unlink", 1, {A::Path}, Ret::Errno},
    {SYS_access, "access", 2, {A::Path, A::AccessMode}, Ret::Errno},
    {SYS_tcgetattr, "tcgetattr", 2, {A::Fd, A::Ptr}, Ret::Errno},
    {SYS_getuid, "getuid", 0, {}, Ret::Dec},
    {SYS_geteuid, "geteuid", 0, {}, Ret::Dec},
    {SYS_getgid, "getgid", 0, {}, Ret::Dec},
    {SYS_getegid, "getegid", 0, {}, Ret::Dec},
    {SYS_setuid, "setuid", 1, {A::Uint}, Ret::Errno},
    {SYS_setgid, "setgid", 1, {A::Uint}, Ret::Errno},
    {SYS_fcntl, "fcntl", 3, {A::Fd, A::FcntlCmd, A::Hex}, Ret::Errno},
    {SYS_umask, "umask", 1, {A::Mode}, Ret::Octal},
    {SYS_mkfifo, "mkfifo", 2, {A::Path, A::Mode}, Ret::Errno},
    {SYS_mkdir, "mkdir", 2, {A::Path, A::Mode}, Ret::Errno},
    {SYS_sync, "sync", 0, {}, Ret::Dec},
    {SYS_fsync, "fsync", 1, {A::Fd}, Ret::Errno},
    {SYS_alarm, "alarm", 1, {A::Uint}, Ret::Dec},
    {SYS_dup3, "dup3", 3, {A::Fd, A::Fd, A::OpenFlags}, Ret::Errno},
    {SYS_pipe2, "pipe2", 2, {A::PipeOut, A::OpenFlags}, Ret::Errno},
    {SYS_getrandom, "getrandom", 3, {A::OutBuf, A::Size, A::Hex}, Ret::Errno},
    {SYS_cancel, "cancel", 1, {A::Uint}, Ret::Errno},
    {SYS_testcancel, "testcancel", 0, {}, Ret::Dec},
    {SYS_setcancelstate, "setcancelstate", 2, {A::Int, A::IntOut}, Ret::Errno},
    {SYS_next_call, "next_call", 3, {A::Int, A::Ptr, A::Ptr}, Ret::Errno},
    {SYS_renameat, "renameat", 4, {A::DirFd, A::Path, A::DirFd, A::Path}, Ret::Errno},
    {SYS_fdatasync, "fdatasync", 1, {A::Fd}, Ret::Errno},
    {SYS_fchmod, "fchmod", 2, {A::Fd, A::Mode}, Ret::Errno},
    {SYS_chown, "chown", 3, {A::Path, A::Int, A::Int}, Ret::Errno},
    {SYS_fchown, "fchown", 3, {A::Fd, A::Int, A::Int}, Ret::Errno},
    {SYS_lchown, "lchown", 3, {A::Path, A::Int, A::Int}, Ret::Errno},
};

}  // namespace

const CallInfo *find_call(long number)
{
    for (const CallInfo &c : TABLE)
        if (c.number == number)
            return &c;
    return nullptr;
}

const CallInfo *find_call(std::string_view name)
{
    for (const CallInfo &c : TABLE)
        if (name == c.name)
            return &c;
    return nullptr;
}

const CallInfo *call_table_begin() { return TABLE; }
const CallInfo *call_table_end() { return TABLE + sizeof TABLE / sizeof TABLE[0]; }

bool call_takes_path(const CallInfo &c)
{
    for (int i = 0; i < c.count; ++i)
        if (c.args[i] == Arg::Path)
            return true;
    return false;
}

bool call_takes_fd(const CallInfo &c)
{
    for (int i = 0; i < c.count; ++i)
        if (c.args[i] == Arg::Fd)
            return true;
    return false;
}

}  // namespace hk
