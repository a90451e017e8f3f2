#include "elf_loader.h"

#include "options.h"

#include <elf.h>
#include <fcntl.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace hk {

namespace {

constexpr uint64_t PAGE = 4096;
constexpr uint64_t USER_LOW = 0x1000;
constexpr uint64_t USER_HIGH = 0x7ffffffff000ull;
// The whole file is read into memory, so its size is bounded.
constexpr uint64_t PROGRAM_FILE_MAX = uint64_t{1} << 30;

uint64_t page_down(uint64_t v) { return v & ~(PAGE - 1); }
uint64_t page_up(uint64_t v) { return (v + PAGE - 1) & ~(PAGE - 1); }

LoadResult fail(int status, std::string reason) { return {status, std::move(reason)}; }

std::string hex(uint64_t v)
{
    char text[32];
    snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(v));
    return text;
}

std::string segment_name(size_t index) { return "segment " + std::to_string(index); }

}  // namespace

LoadResult read_program_file(const std::string &path, std::vector<unsigned char> &bytes)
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
    bytes.assign(static_cast<size_t>(st.st_size), 0);
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            int e = errno;
            close(fd);
            return fail(EXIT_CANNOT_OPEN, strerror(e));
        }
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
    }
    bytes.resize(done);
    close(fd);
    return {};
}

LoadResult check_program(const unsigned char *data, size_t size, ProgramImage &image)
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
    Elf64_Ehdr eh;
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

    std::vector<Elf64_Phdr> headers(eh.e_phnum);
    memcpy(headers.data(), data + eh.e_phoff, eh.e_phnum * sizeof(Elf64_Phdr));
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

LoadResult map_program(const ProgramImage &image, const std::vector<unsigned char> &bytes)
{
    for (const Segment &s : image.segments) {
        uint64_t start = page_down(s.vaddr);
        uint64_t length = page_up(s.vaddr + s.memsz) - start;
        void *where = mmap(reinterpret_cast<void *>(start), length, PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
        if (where == MAP_FAILED)
            return fail(EXIT_MAP_FAILED, "cannot map segment at " + hex(start) + ": " + strerror(errno));
        if (where != reinterpret_cast<void *>(start)) {
            munmap(where, length);
            return fail(EXIT_MAP_FAILED, "cannot map segment at " + hex(start) + ": address in use");
        }
        memcpy(reinterpret_cast<void *>(s.vaddr), bytes.data() + s.offset, s.filesz);
        int prot = ((s.flags & PF_R) ? PROT_READ : 0) | ((s.flags & PF_W) ? PROT_WRITE : 0) |
                   ((s.flags & PF_X) ? PROT_EXEC : 0);
        if (mprotect(where, length, prot) != 0)
            return fail(EXIT_MAP_FAILED, "cannot protect segment at " + hex(start) + ": " + strerror(errno));
    }
    return {};
}

}  // namespace hk
