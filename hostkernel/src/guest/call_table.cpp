#include "guest/call_table.h"

#include <cstddef>

namespace hk {

namespace {

using A = Arg;

constexpr CallInfo TABLE[] = {
    {os::exit, "exit", 1, {A::Int}, Ret::None},
    {os::write, "write", 3, {A::Fd, A::InBuf, A::Size}, Ret::Errno},
    {os::read, "read", 3, {A::Fd, A::OutBuf, A::Size}, Ret::Errno},
    {os::sleep_ms, "sleep_ms", 1, {A::Size}, Ret::Dec},
    {os::getpid, "getpid", 0, {}, Ret::Dec},
    {os::open, "open", 3, {A::Path, A::OpenFlags, A::Mode}, Ret::Errno},
    {os::close, "close", 1, {A::Fd}, Ret::Errno},
    {os::lseek, "lseek", 3, {A::Fd, A::Int, A::Whence}, Ret::Errno},
    {os::stat, "stat", 2, {A::Path, A::StatOut}, Ret::Errno},
    {os::fstat, "fstat", 2, {A::Fd, A::StatOut}, Ret::Errno},
    {os::dup, "dup", 1, {A::Fd}, Ret::Errno},
    {os::dup2, "dup2", 2, {A::Fd, A::Fd}, Ret::Errno},
    {os::fork, "fork", 0, {}, Ret::Errno},
    {os::execve, "execve", 3, {A::Path, A::Argv, A::Envp}, Ret::Errno},
    {os::getppid, "getppid", 0, {}, Ret::Dec},
    {os::pipe, "pipe", 1, {A::PipeOut}, Ret::Errno},
    {os::chmod, "chmod", 2, {A::Path, A::Mode}, Ret::Errno},
    {os::unlink, "unlink", 1, {A::Path}, Ret::Errno},
    {os::access, "access", 2, {A::Path, A::AccessMode}, Ret::Errno},
    {os::tcgetattr, "tcgetattr", 2, {A::Fd, A::Ptr}, Ret::Errno},
    {os::getuid, "getuid", 0, {}, Ret::Dec},
    {os::geteuid, "geteuid", 0, {}, Ret::Dec},
    {os::getgid, "getgid", 0, {}, Ret::Dec},
    {os::getegid, "getegid", 0, {}, Ret::Dec},
    {os::setuid, "setuid", 1, {A::Uint}, Ret::Errno},
    {os::setgid, "setgid", 1, {A::Uint}, Ret::Errno},
    {os::fcntl, "fcntl", 3, {A::Fd, A::FcntlCmd, A::Hex}, Ret::Errno},
    {os::umask, "umask", 1, {A::Mode}, Ret::Octal},
    {os::mkfifo, "mkfifo", 2, {A::Path, A::Mode}, Ret::Errno},
    {os::mkdir, "mkdir", 2, {A::Path, A::Mode}, Ret::Errno},
    {os::sync, "sync", 0, {}, Ret::Dec},
    {os::fsync, "fsync", 1, {A::Fd}, Ret::Errno},
    {os::alarm, "alarm", 1, {A::Uint}, Ret::Dec},
    {os::dup3, "dup3", 3, {A::Fd, A::Fd, A::OpenFlags}, Ret::Errno},
    {os::pipe2, "pipe2", 2, {A::PipeOut, A::OpenFlags}, Ret::Errno},
    {os::getrandom, "getrandom", 3, {A::OutBuf, A::Size, A::Hex}, Ret::Errno},
    {os::cancel, "cancel", 1, {A::Uint}, Ret::Errno},
    {os::testcancel, "testcancel", 0, {}, Ret::Dec},
    {os::setcancelstate, "setcancelstate", 2, {A::Int, A::IntOut}, Ret::Errno},
    {os::next_call, "next_call", 3, {A::Int, A::Ptr, A::Ptr}, Ret::Errno},
    {os::renameat, "renameat", 4, {A::DirFd, A::Path, A::DirFd, A::Path}, Ret::Errno},
    {os::fdatasync, "fdatasync", 1, {A::Fd}, Ret::Errno},
    {os::fchmod, "fchmod", 2, {A::Fd, A::Mode}, Ret::Errno},
    {os::chown, "chown", 3, {A::Path, A::Id, A::Id}, Ret::Errno},
    {os::fchown, "fchown", 3, {A::Fd, A::Id, A::Id}, Ret::Errno},
    {os::lchown, "lchown", 3, {A::Path, A::Id, A::Id}, Ret::Errno},
};

constexpr size_t TABLE_SIZE = sizeof TABLE / sizeof TABLE[0];
constexpr long HIGHEST_NUMBER = os::lchown;

// Call number -> 1 + its index in TABLE, 0 for a number outside it: the
// lookup every trapped call makes.
struct Index {
    unsigned char slot[HIGHEST_NUMBER + 1] = {};
};

constexpr Index make_index()
{
    Index index;
    for (size_t i = 0; i < TABLE_SIZE; ++i)
        index.slot[TABLE[i].number] = static_cast<unsigned char>(i + 1);
    return index;
}

constexpr Index INDEX = make_index();
static_assert(TABLE_SIZE < 255, "the index holds table positions in a byte");

}  // namespace

const CallInfo *find_call(long number)
{
    if (number < 0 || number > HIGHEST_NUMBER || INDEX.slot[number] == 0)
        return nullptr;
    return &TABLE[INDEX.slot[number] - 1];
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
