#include "trace/trace.h"

#include "guest/call_table.h"
#include "guest/errnames.h"
#include "guest/guest_memory.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>

namespace hk {

void LineBuf::udec(unsigned long v)
{
    char digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    while (n > 0)
        put(digits[--n]);
}

void LineBuf::dec(long v)
{
    if (v < 0) {
        put('-');
        udec(0ul - static_cast<unsigned long>(v));
    } else {
        udec(static_cast<unsigned long>(v));
    }
}

void LineBuf::hex(unsigned long v)
{
    put("0x");
    char digits[20];
    int n = 0;
    do {
        digits[n++] = "0123456789abcdef"[v & 15];
        v >>= 4;
    } while (v != 0);
    while (n > 0)
        put(digits[--n]);
}

void LineBuf::octal(unsigned long v)
{
    char digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + (v & 7));
        v >>= 3;
    } while (v != 0);
    while (n < 3)
        digits[n++] = '0';
    if (digits[n - 1] != '0')
        put('0');
    while (n > 0)
        put(digits[--n]);
}

void LineBuf::quoted(const unsigned char *bytes, size_t length, bool more)
{
    put('"');
    for (size_t i = 0; i < length; ++i) {
        unsigned char c = bytes[i];
        switch (c) {
        case '"': put("\\\""); continue;
        case '\\': put("\\\\"); continue;
        case '\t': put("\\t"); continue;
        case '\n': put("\\n"); continue;
        case '\v': put("\\v"); continue;
        case '\f': put("\\f"); continue;
        case '\r': put("\\r"); continue;
        default: break;
        }
        if (c >= 0x20 && c < 0x7f) {
            put(static_cast<char>(c));
            continue;
        }
        // Octal escape, as short as the next byte allows.
        bool next_is_digit = i + 1 < length && bytes[i + 1] >= '0' && bytes[i + 1] <= '7';
        put('\\');
        if (next_is_digit || c >= 0100)
            put(static_cast<char>('0' + (c >> 6)));
        if (next_is_digit || c >= 010)
            put(static_cast<char>('0' + ((c >> 3) & 7)));
        put(static_cast<char>('0' + (c & 7)));
    }
    put('"');
    if (more)
        put("...");
}

void put_open_flags(LineBuf &line, long flags)
{
    // Linux x86-64 values, which the OS shares.
    static constexpr struct {
        unsigned long bit;
        const char *name;
    } NAMES[] = {
        {0x40, "O_CREAT"},        {0x80, "O_EXCL"},          {0x100, "O_NOCTTY"},
        {0x200, "O_TRUNC"},       {0x400, "O_APPEND"},       {0x800, "O_NONBLOCK"},
        {0x101000, "O_SYNC"},     {0x1000, "O_DSYNC"},       {0x2000, "O_ASYNC"},
        {0x4000, "O_DIRECT"},     {0x8000, "O_LARGEFILE"},   {0x10000, "O_DIRECTORY"},
        {0x20000, "O_NOFOLLOW"},  {0x40000, "O_NOATIME"},    {0x80000, "O_CLOEXEC"},
        {0x200000, "O_PATH"},     {0x400000, "O_TMPFILE"},
    };
    switch (flags & O_ACCMODE) {
    case O_RDONLY: line.put("O_RDONLY"); break;
    case O_WRONLY: line.put("O_WRONLY"); break;
    case O_RDWR: line.put("O_RDWR"); break;
    default: line.put("O_ACCMODE"); break;
    }
    unsigned long rest = static_cast<unsigned long>(flags) & ~static_cast<unsigned long>(O_ACCMODE);
    for (const auto &n : NAMES) {
        unsigned long bit = n.bit;
        if ((rest & bit) == bit) {
            line.put('|');
            line.put(n.name);
            rest &= ~bit;
        }
    }
    if (rest != 0) {
        line.put('|');
        line.hex(rest);
    }
}

namespace {

// "EACCES (Permission denied)", or "E<number> (...)" for a number without
// a name.
void put_error(LineBuf &line, int e)
{
    const char *name = errno_name(e);
    if (name) {
        line.put(name);
    } else {
        line.put('E');
        line.dec(e);
    }
    line.put(" (");
    line.put(errno_text(e));
    line.put(')');
}

}  // namespace

void put_result(LineBuf &line, long result)
{
    if (result < 0 && result >= -4095) {
        line.put("-1 ");
        put_error(line, static_cast<int>(-result));
    } else {
        line.dec(result);
    }
}

namespace {

bool failed(long result) { return result < 0 && result >= -4095; }

void put_pointer(LineBuf &line, long v)
{
    if (v == 0)
        line.put("NULL");
    else
        line.hex(static_cast<unsigned long>(v));
}

void put_path(LineBuf &line, long address)
{
    static char path[PATH_MAX + 1];
    long n = guest_read_string(static_cast<uint64_t>(address), path, sizeof path);
    if (n < 0)
        put_pointer(line, address);
    else
        line.quoted(reinterpret_cast<const unsigned char *>(path), static_cast<size_t>(n), false);
}

// `length` is a byte count: a negative value is a huge unsigned one.
void put_buffer(LineBuf &line, long address, long length)
{
    size_t count = static_cast<size_t>(length);
    if (count == 0) {
        line.put("\"\"");
        return;
    }
    unsigned char bytes[TRACE_STRING_LIMIT];
    size_t shown = count < sizeof bytes ? count : sizeof bytes;
    if (!guest_read(static_cast<uint64_t>(address), bytes, shown)) {
        put_pointer(line, address);
        return;
    }
    line.quoted(bytes, shown, count > shown);
}

// A descriptor as Linux reads it: the low 32 bits, signed.
void put_fd(LineBuf &line, long v)
{
    line.dec(static_cast<int>(v));
}

void put_dirfd(LineBuf &line, long v)
{
    if (static_cast<int>(v) == AT_FDCWD)
        line.put("AT_FDCWD");
    else
        put_fd(line, v);
}

// A call whose result is a plain number (getpid, umask, alarm ...) cannot
// fail, but an injected result can land in the error range: it shows as
// the number with the error's name, "-13 EACCES (Permission denied)".
void put_raw_error(LineBuf &line, long result)
{
    line.dec(result);
    line.put(' ');
    put_error(line, static_cast<int>(-result));
}

void put_whence(LineBuf &line, long v)
{
    static constexpr const char *NAMES[] = {"SEEK_SET", "SEEK_CUR", "SEEK_END", "SEEK_DATA", "SEEK_HOLE"};
    if (v >= 0 && v < 5)
        line.put(NAMES[v]);
    else
        line.dec(v);
}

void put_access_mode(LineBuf &line, long v)
{
    if (v == 0) {
        line.put("F_OK");
        return;
    }
    bool first = true;
    auto bit = [&](long b, const char *name) {
        if (v & b) {
            if (!first)
                line.put('|');
            line.put(name);
            first = false;
            v &= ~b;
        }
    };
    bit(4, "R_OK");
    bit(2, "W_OK");
    bit(1, "X_OK");
    if (v != 0) {
        if (!first)
            line.put('|');
        line.hex(static_cast<unsigned long>(v));
    }
}

void put_fcntl_cmd(LineBuf &line, long v)
{
    static constexpr const char *NAMES[] = {"F_DUPFD", "F_GETFD", "F_SETFD", "F_GETFL", "F_SETFL",
                                            "F_GETLK", "F_SETLK", "F_SETLKW", "F_SETOWN", "F_GETOWN"};
    if (v >= 0 && v < 10)
        line.put(NAMES[v]);
    else if (v == F_DUPFD_CLOEXEC)
        line.put("F_DUPFD_CLOEXEC");
    else
        line.dec(v);
}

void put_stat(LineBuf &line, long address, long result)
{
    struct stat st {};
    if (failed(result) || !guest_read(static_cast<uint64_t>(address), &st, sizeof st)) {
        put_pointer(line, address);
        return;
    }
    line.put("{st_mode=");
    const char *type = S_ISREG(st.st_mode)    ? "S_IFREG"
                       : S_ISDIR(st.st_mode)  ? "S_IFDIR"
                       : S_ISCHR(st.st_mode)  ? "S_IFCHR"
                       : S_ISBLK(st.st_mode)  ? "S_IFBLK"
                       : S_ISFIFO(st.st_mode) ? "S_IFIFO"
                       : S_ISLNK(st.st_mode)  ? "S_IFLNK"
                       : S_ISSOCK(st.st_mode) ? "S_IFSOCK"
                                              : nullptr;
    if (type) {
        line.put(type);
        line.put('|');
    }
    line.octal(st.st_mode & 07777);
    line.put(", st_size=");
    line.dec(st.st_size);
    line.put(", ...}");
}

void put_pipe(LineBuf &line, long address, long result)
{
    int fds[2];
    if (failed(result) || !guest_read(static_cast<uint64_t>(address), fds, sizeof fds)) {
        put_pointer(line, address);
        return;
    }
    line.put('[');
    line.dec(fds[0]);
    line.put(", ");
    line.dec(fds[1]);
    line.put(']');
}

void put_int_out(LineBuf &line, long address, long result)
{
    int v = 0;
    if (address == 0 || failed(result) || !guest_read(static_cast<uint64_t>(address), &v, sizeof v)) {
        put_pointer(line, address);
        return;
    }
    line.put('[');
    line.dec(v);
    line.put(']');
}

constexpr size_t VECTOR_LIMIT = 32;

void put_argv(LineBuf &line, long address)
{
    if (address == 0) {
        line.put("NULL");
        return;
    }
    line.put('[');
    for (size_t i = 0;; ++i) {
        uint64_t entry = 0;
        if (!guest_read(static_cast<uint64_t>(address) + i * 8, &entry, sizeof entry)) {
            line.put(i ? ", " : "");
            line.put("...");
            break;
        }
        if (entry == 0)
            break;
        if (i > 0)
            line.put(", ");
        if (i == VECTOR_LIMIT) {
            line.put("...");
            break;
        }
        // One byte more than is shown tells whether the string goes on.
        char text[TRACE_STRING_LIMIT + 2];
        long n = guest_read_string(entry, text, sizeof text);
        if (n == -ENAMETOOLONG)
            n = TRACE_STRING_LIMIT + 1;
        if (n < 0)
            line.hex(entry);
        else
            line.quoted(reinterpret_cast<const unsigned char *>(text),
                        static_cast<size_t>(n) < TRACE_STRING_LIMIT ? static_cast<size_t>(n) : TRACE_STRING_LIMIT,
                        static_cast<size_t>(n) > TRACE_STRING_LIMIT);
    }
    line.put(']');
}

void put_envp(LineBuf &line, long address)
{
    put_pointer(line, address);
    if (address == 0)
        return;
    size_t count = 0;
    uint64_t entry = 1;
    while (count < 100000 && guest_read(static_cast<uint64_t>(address) + count * 8, &entry, sizeof entry) &&
           entry != 0)
        ++count;
    line.put(" /* ");
    line.udec(count);
    line.put(count == 1 ? " var */" : " vars */");
}

}  // namespace

void format_call(LineBuf &line, const TracedCall &call)
{
    line.clear();
    if (call.pid_prefix) {
        line.put("[pid ");
        line.dec(call.pid_prefix);
        line.put("] ");
    }
    const CallInfo *info = find_call(call.number);
    if (!info) {
        line.put("syscall_");
        line.dec(call.number);
        line.put('(');
        for (int i = 0; i < 6; ++i) {
            if (i)
                line.put(", ");
            line.hex(static_cast<unsigned long>(call.args[i]));
        }
        line.put(')');
    } else {
        line.put(info->name);
        line.put('(');
        const long *a = call.args;
        for (int i = 0; i < info->count; ++i) {
            if (i)
                line.put(", ");
            switch (info->args[i]) {
            case Arg::Int: line.dec(a[i]); break;
            case Arg::Uint: line.udec(static_cast<uint32_t>(a[i])); break;
            case Arg::Id: line.dec(static_cast<int32_t>(static_cast<uint32_t>(a[i]))); break;
            case Arg::Size: line.udec(static_cast<unsigned long>(a[i])); break;
            case Arg::Fd: put_fd(line, a[i]); break;
            case Arg::DirFd: put_dirfd(line, a[i]); break;
            case Arg::Ptr: put_pointer(line, a[i]); break;
            case Arg::Path: put_path(line, a[i]); break;
            case Arg::InBuf: put_buffer(line, a[i], a[i + 1]); break;
            case Arg::OutBuf:
                if (failed(call.result) || call.result < 0)
                    put_pointer(line, a[i]);
                else
                    put_buffer(line, a[i], call.result);
                break;
            case Arg::OpenFlags:
                put_open_flags(line, a[i]);
                // open shows its mode only when it can matter.
                if (info->number == os::open && !(a[1] & 0x40) && !(a[1] & 0x400000) && a[2] == 0)
                    i = info->count;
                break;
            case Arg::Mode: line.octal(static_cast<unsigned long>(a[i])); break;
            case Arg::Whence: put_whence(line, a[i]); break;
            case Arg::AccessMode: put_access_mode(line, a[i]); break;
            case Arg::StatOut: put_stat(line, a[i], call.result); break;
            case Arg::PipeOut: put_pipe(line, a[i], call.result); break;
            case Arg::FcntlCmd: put_fcntl_cmd(line, a[i]); break;
            case Arg::Argv: put_argv(line, a[i]); break;
            case Arg::Envp: put_envp(line, a[i]); break;
            case Arg::IntOut: put_int_out(line, a[i], call.result); break;
            case Arg::Hex: line.hex(static_cast<unsigned long>(a[i])); break;
            }
        }
        line.put(')');
    }
    line.put(" = ");
    if (call.no_result)
        line.put('?');
    else if (info && (info->ret == Ret::Octal || info->ret == Ret::Dec) && failed(call.result))
        put_raw_error(line, call.result);
    else if (info && info->ret == Ret::Octal && call.result < 0)
        line.dec(call.result);
    else if (info && info->ret == Ret::Octal)
        line.octal(static_cast<unsigned long>(call.result));
    else if (info && info->ret == Ret::Dec)
        line.dec(call.result);
    else
        put_result(line, call.result);
    if (call.note) {
        line.put(' ');
        line.put(call.note);
    }
    if (call.injected)
        line.put(" (INJECTED)");
    else if (call.delayed)
        line.put(" (DELAYED)");
    line.end_line();
}

}  // namespace hk
