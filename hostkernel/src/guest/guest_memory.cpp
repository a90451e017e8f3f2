#include "guest/guest_memory.h"

#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace hk {

namespace {

pid_t self_pid = 0;
constexpr uint64_t PAGE = 4096;

pid_t self()
{
    if (self_pid == 0)
        self_pid = getpid();
    return self_pid;
}

// One contiguous range, as far as it can be copied.
ssize_t copy_in(uint64_t address, void *out, size_t length)
{
    iovec local{out, length};
    iovec remote{reinterpret_cast<void *>(address), length};
    return process_vm_readv(self(), &local, 1, &remote, 1, 0);
}

}  // namespace

void guest_memory_set_pid(pid_t pid) { self_pid = pid; }

bool guest_read(uint64_t address, void *out, size_t length)
{
    if (length == 0)
        return true;
    return copy_in(address, out, length) == static_cast<ssize_t>(length);
}

bool guest_write(uint64_t address, const void *data, size_t length)
{
    if (length == 0)
        return true;
    iovec local{const_cast<void *>(data), length};
    iovec remote{reinterpret_cast<void *>(address), length};
    return process_vm_writev(self(), &local, 1, &remote, 1, 0) == static_cast<ssize_t>(length);
}

size_t guest_read_some(uint64_t address, void *out, size_t length)
{
    // Page by page, so that a range running into an unmapped page still
    // yields the bytes before it.
    size_t done = 0;
    while (done < length) {
        uint64_t at = address + done;
        size_t chunk = static_cast<size_t>(PAGE - at % PAGE);
        if (chunk > length - done)
            chunk = length - done;
        if (copy_in(at, static_cast<char *>(out) + done, chunk) != static_cast<ssize_t>(chunk))
            break;
        done += chunk;
    }
    return done;
}

long guest_read_string(uint64_t address, char *out, size_t cap)
{
    // Most strings are short: the first read takes a little, the later
    // ones the rest of a page each.
    constexpr size_t FIRST_READ = 256;
    size_t done = 0;
    while (done < cap) {
        uint64_t at = address + done;
        size_t chunk = static_cast<size_t>(PAGE - at % PAGE);
        if (done == 0 && chunk > FIRST_READ)
            chunk = FIRST_READ;
        if (chunk > cap - done)
            chunk = cap - done;
        if (copy_in(at, out + done, chunk) != static_cast<ssize_t>(chunk))
            return -EFAULT;
        if (void *nul = memchr(out + done, 0, chunk))
            return static_cast<char *>(nul) - out;
        done += chunk;
    }
    if (cap > 0)
        out[cap - 1] = '\0';
    return -ENAMETOOLONG;
}

}  // namespace hk
