// Checking and mapping a program for the OS: a static x86-64 ELF64
// executable made of PT_LOAD segments.
#ifndef HK_ELF_LOADER_H
#define HK_ELF_LOADER_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace hk {

constexpr uint64_t PAGE = 4096;
constexpr uint64_t page_down(uint64_t v) { return v & ~(PAGE - 1); }
constexpr uint64_t page_up(uint64_t v) { return (v + PAGE - 1) & ~(PAGE - 1); }

struct Segment {
    uint64_t vaddr = 0;
    uint64_t memsz = 0;
    uint64_t offset = 0;
    uint64_t filesz = 0;
    uint32_t flags = 0;   // PF_R | PF_W | PF_X
};

// Page-rounded [start, end) of executable segments, adjacent ones joined.
struct CodeRange {
    uint64_t start = 0;
    uint64_t end = 0;
};

// The seccomp filter tests each code range; more are refused as a layout
// hostkernel cannot isolate.
constexpr size_t MAX_CODE_RANGES = 64;
// Executable segments end at or below this address.  Above it Linux places
// hostkernel's own code (and, after an execve, the new image's), and a
// seccomp filter once installed stays for every later image: an earlier
// program's code range there would trap hostkernel's own calls.
constexpr uint64_t CODE_CEILING = 0x2aaa00000000;

struct ProgramImage {
    uint64_t entry = 0;
    std::vector<Segment> segments;
    std::vector<CodeRange> code;
    uint64_t lowest = 0;    // page-rounded span of all segments
    uint64_t highest = 0;
};

// status 0 on success, else one of the EXIT_ statuses of options.h with a
// one-line reason.
struct LoadResult {
    int status = 0;
    std::string reason;
};

// The program's file, open for reading, with its size when it was opened.
struct ProgramFile {
    int fd = -1;
    uint64_t size = 0;
    // Segments are mapped from the file; false where its file system
    // forbids executing mapped files: then they are read into memory.
    bool mappable = true;
    // The file's first bytes (the ELF and program headers in the usual
    // layout), read once on the first read that lies within them.
    static constexpr size_t START_SIZE = 1024;
    mutable unsigned char start[START_SIZE];
    mutable size_t start_size = 0;
    mutable bool start_read = false;
};

// Opens a regular file of at most 1 GiB.
LoadResult open_program_file(const std::string &path, ProgramFile &file);
void close_program_file(ProgramFile &file);

// Reads exactly `length` bytes at `offset`; false (errno set) on a read
// error or when the file ends first.
bool read_file_range(const ProgramFile &file, uint64_t offset, void *out, size_t length);

// Checks the headers and fills `image`.
LoadResult check_program(const unsigned char *data, size_t size, ProgramImage &image);

// The same checks, reading only the ELF header and the program headers.
LoadResult read_program_headers(const ProgramFile &file, ProgramImage &image);

// Maps every segment at its address, writable for now: its file part from
// the file, the rest of its pages zero, as are the bytes of its pages
// outside [vaddr, vaddr + memsz).
LoadResult map_program(const ProgramImage &image, const ProgramFile &file);

// Then gives each segment its own protections.
LoadResult protect_program(const ProgramImage &image);

}  // namespace hk

#endif
