// Checking and mapping a program for the OS: a static x86-64 ELF64
// executable made of PT_LOAD segments.
#ifndef HK_ELF_LOADER_H
#define HK_ELF_LOADER_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace hk {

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

// Reads the whole file.
LoadResult read_program_file(const std::string &path, std::vector<unsigned char> &bytes);

// Checks the headers and fills `image`.
LoadResult check_program(const unsigned char *data, size_t size, ProgramImage &image);

// Maps every segment at its address with its protections.
LoadResult map_program(const ProgramImage &image, const std::vector<unsigned char> &bytes);

}  // namespace hk

#endif
