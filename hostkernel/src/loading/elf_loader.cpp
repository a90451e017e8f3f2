#include "loading/elf_loader.h"

#include "options/options.h"

#include <elf.h>
#include <fcntl.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace hk {

namespace {

constexpr uint64_t USER_LOW = 0x1000;
constexpr uint64_t USER_HIGH = 0x7ffffffff000ull;
// A program for the OS is at most 1 GiB.
constexpr uint64_t PROGRAM_FILE_MAX = uint64_t{1} << 30;

LoadResult fail(int status, std::string reason) { return {status, std::move(reason)}; }

std::string hex(uint64_t v)
{
    char text[32];
    snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(v));
    return text;
}

std::string segment_name(size_t index) { return "segment " + std::to_string(index); }

}  // namespace

LoadResult open_program_file(const std::string &path, ProgramFile &file)
{
    // O_NONBLOCK: opening a FIFO or a device must not wait; the type is
    // checked right after.
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return fail(EXIT_CANNOT_OPEN, strerror(errno));
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        int e = errno;
        close(fd);
        return fail(EXIT_CANNOT_OPEN, strerror(e));
    }
    if (!S_ISREG(st.st_mode)) {
        close(fd);
        return fail(EXIT_CANNOT_OPEN, S_ISDIR(st.st_mode) ? strerror(EISDIR) : "not a regular file");
    }
    if (static_cast<uint64_t>(st.st_size) > PROGRAM_FILE_MAX) {
        close(fd);
        return fail(EXIT_MALFORMED, "file of " + std::to_string(st.st_size) +
                                        " bytes; a program for the OS is at most 1 GiB");
    }
    // A file system mounted noexec lets its files be mapped, but never
    // made executable.
    struct statvfs fs {};
    file.fd = fd;
    file.size = static_cast<uint64_t>(st.st_size);
    file.start_read = false;
    file.start_size = 0;
    file.mappable = !(fstatvfs(fd, &fs) == 0 && (fs.f_flag & ST_NOEXEC));
    return {};
}

void close_program_file(ProgramFile &file)
{
    if (file.fd >= 0)
        close(file.fd);
    file.fd = -1;
}

namespace {

bool read_exactly(const ProgramFile &file, uint64_t offset, void *out, size_t length)
{
    size_t done = 0;
    while (done < length) {
        ssize_t n = pread(file.fd, static_cast<unsigned char *>(out) + done, length - done,
                          static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0) {
            errno = EIO;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool read_file_range(const ProgramFile &file, uint64_t offset, void *out, size_t length)
{
    if (offset > file.size || file.size - offset < length) {
        errno = EINVAL;
        return false;
    }
    if (offset + length <= ProgramFile::START_SIZE) {
        if (!file.start_read) {
            size_t size = file.size < ProgramFile::START_SIZE ? static_cast<size_t>(file.size) : ProgramFile::START_SIZE;
            if (!read_exactly(file, 0, file.start, size))
                return false;
            file.start_size = size;
            file.start_read = true;
        }
        if (offset + length <= file.start_size) {
            memcpy(out, file.start + offset, length);
            return true;
        }
    }
    return read_exactly(file, offset, out, length);
}

namespace {

// The ELF header's checks; `data` holds the file's first
// min(size, sizeof(Elf64_Ehdr)) bytes, `size` is the file's size.
LoadResult check_elf_header(const unsigned char *data, uint64_t size, Elf64_Ehdr &eh)
{
    if (size < SELFMAG || memcmp(data, ELFMAG, SELFMAG) != 0)
        return fail(EXIT_NOT_ELF, "not an ELF file");
    if (size < EI_NIDENT)
        return fail(EXIT_MALFORMED, "truncated ELF header");
    if (data[EI_CLASS] != ELFCLASS64)
        return fail(EXIT_WRONG_KIND, "not a 64-bit ELF file (ELF class " + std::to_string(data[EI_CLASS]) + ")");
    if (data[EI_DATA] != ELFDATA2LSB)
        return fail(EXIT_WRONG_KIND, "not a little-endian ELF file");
    if (size < sizeof(Elf64_Ehdr))
        return fail(EXIT_MALFORMED, "truncated ELF header");
    memcpy(&eh, data, sizeof eh);
    if (eh.e_machine != EM_X86_64)
        return fail(EXIT_WRONG_KIND, "not an x86-64 ELF file (machine " + std::to_string(eh.e_machine) + ")");
    if (eh.e_type != ET_EXEC)
        return fail(EXIT_WRONG_KIND,
                    eh.e_type == ET_DYN ? "not a static executable (ET_DYN: position-independent or shared object)"
                                        : "not an executable (ELF type " + std::to_string(eh.e_type) + ")");
    if (eh.e_version != EV_CURRENT || data[EI_VERSION] != EV_CURRENT)
        return fail(EXIT_MALFORMED, "unknown ELF version");
    if (eh.e_phnum == 0)
        return fail(EXIT_MALFORMED, "no program headers");
    if (eh.e_phentsize != sizeof(Elf64_Phdr))
        return fail(EXIT_MALFORMED, "bad program header size " + std::to_string(eh.e_phentsize));
    if (eh.e_phoff > size || (size - eh.e_phoff) / sizeof(Elf64_Phdr) < eh.e_phnum)
        return fail(EXIT_MALFORMED, "program headers outside the file");
    return {};
}

// The program headers' checks, for a file of `size` bytes.
LoadResult check_segments(const Elf64_Ehdr &eh, const std::vector<Elf64_Phdr> &headers, uint64_t size,
                          ProgramImage &image)
{
    for (const Elf64_Phdr &ph : headers) {
        if (ph.p_type == PT_INTERP)
            return fail(EXIT_DYNAMIC, "dynamically linked (PT_INTERP); programs for the OS are static");
        if (ph.p_type == PT_DYNAMIC)
            return fail(EXIT_DYNAMIC, "dynamically linked (PT_DYNAMIC); programs for the OS are static");
    }

    image = ProgramImage{};
    image.entry = eh.e_entry;
    uint64_t previous_end = 0;
    for (size_t i = 0; i < headers.size(); ++i) {
        const Elf64_Phdr &ph = headers[i];
        if (ph.p_type != PT_LOAD)
            continue;
        std::string name = segment_name(i);
        if (ph.p_filesz > ph.p_memsz)
            return fail(EXIT_MALFORMED, name + ": file size above memory size");
        if (ph.p_offset > size || size - ph.p_offset < ph.p_filesz)
            return fail(EXIT_MALFORMED, name + ": file bytes outside the file");
        if (ph.p_vaddr % PAGE != ph.p_offset % PAGE)
            return fail(EXIT_MALFORMED, name + ": offset and address not congruent modulo the page size");
        if (ph.p_memsz == 0)
            continue;
        if (ph.p_vaddr < USER_LOW || ph.p_vaddr >= USER_HIGH || USER_HIGH - ph.p_vaddr < ph.p_memsz)
            return fail(EXIT_MALFORMED, name + ": address range outside user memory");
        uint64_t start = page_down(ph.p_vaddr);
        uint64_t end = page_up(ph.p_vaddr + ph.p_memsz);
        if (!image.segments.empty()) {
            if (ph.p_vaddr < image.segments.back().vaddr)
                return fail(EXIT_MALFORMED, name + ": PT_LOAD segments out of address order");
            if (start < previous_end)
                return fail(EXIT_MALFORMED, name + ": overlaps the previous segment");
        }
        image.segments.push_back({ph.p_vaddr, ph.p_memsz, ph.p_offset, ph.p_filesz, ph.p_flags});
        if (ph.p_flags & PF_X) {
            if (end > CODE_CEILING)
                return fail(EXIT_MALFORMED, name + ": executable above 0x2aaa00000000, where hostkernel's own code lies");
            if (!image.code.empty() && image.code.back().end == start)
                image.code.back().end = end;
            else
                image.code.push_back({start, end});
            if (image.code.size() > MAX_CODE_RANGES)
                return fail(EXIT_MALFORMED, "more than " + std::to_string(MAX_CODE_RANGES) +
                                                " separate executable segments");
        }
        if (image.segments.size() == 1)
            image.lowest = start;
        image.highest = end;
        previous_end = end;
    }
    if (image.segments.empty())
        return fail(EXIT_MALFORMED, "no loadable segment");
    bool entry_ok = false;
    for (const Segment &s : image.segments)
        if ((s.flags & PF_X) && eh.e_entry >= s.vaddr && eh.e_entry - s.vaddr < s.memsz)
            entry_ok = true;
    if (!entry_ok)
        return fail(EXIT_MALFORMED, "entry point " + hex(eh.e_entry) + " not in an executable segment");
    return {};
}

}  // namespace

LoadResult check_program(const unsigned char *data, size_t size, ProgramImage &image)
{
    Elf64_Ehdr eh;
    LoadResult r = check_elf_header(data, size, eh);
    if (r.status != 0)
        return r;
    std::vector<Elf64_Phdr> headers(eh.e_phnum);
    memcpy(headers.data(), data + eh.e_phoff, eh.e_phnum * sizeof(Elf64_Phdr));
    return check_segments(eh, headers, size, image);
}

LoadResult read_program_headers(const ProgramFile &file, ProgramImage &image)
{
    unsigned char head[sizeof(Elf64_Ehdr)] = {};
    size_t head_size = file.size < sizeof head ? static_cast<size_t>(file.size) : sizeof head;
    if (!read_file_range(file, 0, head, head_size))
        return fail(EXIT_CANNOT_OPEN, strerror(errno));
    Elf64_Ehdr eh;
    LoadResult r = check_elf_header(head, file.size, eh);
    if (r.status != 0)
        return r;
    std::vector<Elf64_Phdr> headers(eh.e_phnum);
    if (!read_file_range(file, eh.e_phoff, headers.data(), eh.e_phnum * sizeof(Elf64_Phdr)))
        return fail(EXIT_CANNOT_OPEN, strerror(errno));
    return check_segments(eh, headers, file.size, image);
}

namespace {

int protection_of(const Segment &s)
{
    return ((s.flags & PF_R) ? PROT_READ : 0) | ((s.flags & PF_W) ? PROT_WRITE : 0) |
           ((s.flags & PF_X) ? PROT_EXEC : 0);
}

constexpr int ADDRESS_IN_USE = -1;

// Maps [start, start + length) writable, from the file at `offset` when fd
// is not -1, else zero.  0, ADDRESS_IN_USE or the errno of the failure.
// Zero pages reserve no swap: a program's large zero-filled storage (an
// allocator arena of gigabytes) costs only the pages it touches.
int map_fixed(uint64_t start, uint64_t length, int fd, uint64_t offset)
{
    int flags = MAP_PRIVATE | MAP_FIXED_NOREPLACE | (fd < 0 ? MAP_ANONYMOUS | MAP_NORESERVE : 0);
    void *where = mmap(reinterpret_cast<void *>(start), length, PROT_READ | PROT_WRITE, flags, fd,
                       static_cast<off_t>(offset));
    if (where == MAP_FAILED)
        return errno;
    if (where != reinterpret_cast<void *>(start)) {
        munmap(where, length);
        return ADDRESS_IN_USE;
    }
    return 0;
}

LoadResult map_failure(uint64_t segment_start, int error)
{
    return fail(EXIT_MAP_FAILED, "cannot map segment at " + hex(segment_start) + ": " +
                                     (error == ADDRESS_IN_USE ? "address in use" : strerror(error)));
}

// Zeroes [address, address + length) of a mapped file page where it is
// not zero already: a page only read stays the file's, without a copy.
void clear(uint64_t address, uint64_t length)
{
    const unsigned char *bytes = reinterpret_cast<const unsigned char *>(address);
    for (uint64_t i = 0; i < length; ++i) {
        if (bytes[i] != 0) {
            memset(reinterpret_cast<void *>(address + i), 0, length - i);
            return;
        }
    }
}

// Zero pages with the file part read into them.
LoadResult read_segment(const Segment &s, const ProgramFile &file)
{
    uint64_t start = page_down(s.vaddr);
    if (int error = map_fixed(start, page_up(s.vaddr + s.memsz) - start, -1, 0))
        return map_failure(start, error);
    if (!read_file_range(file, s.offset, reinterpret_cast<void *>(s.vaddr), s.filesz))
        return fail(EXIT_CANNOT_OPEN, strerror(errno));
    return {};
}

// The file's pages holding the file part (the bytes of those pages outside
// it cleared), then zero pages for the rest.  The offset and the address
// are congruent modulo the page size, so the file part lies at its address.
LoadResult map_segment(const Segment &s, const ProgramFile &file)
{
    uint64_t start = page_down(s.vaddr);
    uint64_t file_end = s.filesz == 0 ? start : page_up(s.vaddr + s.filesz);
    uint64_t end = page_up(s.vaddr + s.memsz);
    if (file_end > start) {
        int error = map_fixed(start, file_end - start, file.fd, page_down(s.offset));
        if (error == ENODEV)  // a file system that cannot map its files
            return read_segment(s, file);
        if (error != 0)
            return map_failure(start, error);
        clear(start, s.vaddr - start);
        clear(s.vaddr + s.filesz, file_end - (s.vaddr + s.filesz));
    }
    if (end > file_end) {
        if (int error = map_fixed(file_end, end - file_end, -1, 0))
            return map_failure(start, error);
    }
    return {};
}

}  // namespace

LoadResult map_program(const ProgramImage &image, const ProgramFile &file)
{
    for (const Segment &s : image.segments) {
        LoadResult r = file.mappable ? map_segment(s, file) : read_segment(s, file);
        if (r.status != 0)
            return r;
    }
    return {};
}

LoadResult protect_program(const ProgramImage &image)
{
    for (const Segment &s : image.segments) {
        uint64_t start = page_down(s.vaddr);
        uint64_t length = page_up(s.vaddr + s.memsz) - start;
        if (mprotect(reinterpret_cast<void *>(start), length, protection_of(s)) != 0)
            return fail(EXIT_MAP_FAILED, "cannot protect segment at " + hex(start) + ": " + strerror(errno));
    }
    return {};
}

}  // namespace hk
