#include "loading/elf_loader.h"
#include "options/options.h"
#include "tiny_elf.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>

namespace {

using hk_test::TinyElf;

struct ElfCase {
    const char *name;
    std::function<void(TinyElf &)> spoil;
    int status;
    const char *reason;
};

// `bytes` in a file of this process's own.
std::string write_program(const std::string &name, const std::vector<unsigned char> &bytes)
{
    std::string path = testing::TempDir() + "hk_unit_" + name + "_" + std::to_string(getpid());
    FILE *f = fopen(path.c_str(), "wb");
    EXPECT_NE(f, nullptr) << path;
    if (f) {
        EXPECT_EQ(fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
        fclose(f);
    }
    return path;
}

// Checks `bytes` read from a file, headers only.
hk::LoadResult check_file(const std::vector<unsigned char> &bytes, hk::ProgramImage &image)
{
    std::string path = write_program("check", bytes);
    hk::ProgramFile file;
    hk::LoadResult r = hk::open_program_file(path, file);
    if (r.status == 0)
        r = hk::read_program_headers(file, image);
    hk::close_program_file(file);
    unlink(path.c_str());
    return r;
}

// Checks the bytes of `t` in memory and from a file: both give the same
// verdict and the same image.
int check(TinyElf t, std::string &reason, hk::ProgramImage &image)
{
    std::vector<unsigned char> bytes = t.bytes();
    hk::LoadResult r = hk::check_program(bytes.data(), bytes.size(), image);
    hk::ProgramImage from_file;
    hk::LoadResult f = check_file(bytes, from_file);
    EXPECT_EQ(f.status, r.status) << f.reason;
    EXPECT_EQ(f.reason, r.reason);
    EXPECT_EQ(from_file.segments.size(), image.segments.size());
    EXPECT_EQ(from_file.code.size(), image.code.size());
    EXPECT_EQ(from_file.entry, image.entry);
    reason = r.reason;
    return r.status;
}

TEST(ElfCheck, AcceptsTheTinyProgram)
{
    hk::ProgramImage image;
    std::string reason;
    ASSERT_EQ(check(hk_test::tiny_program(), reason, image), 0) << reason;
    ASSERT_EQ(image.segments.size(), 1u);
    EXPECT_EQ(image.entry, 0x400000u + sizeof(Elf64_Ehdr) + sizeof(Elf64_Phdr));
    EXPECT_EQ(image.lowest, 0x400000u);
    EXPECT_EQ(image.highest, 0x401000u);
}

TEST(ElfCheck, RefusesEachKindOfBadFile)
{
    const ElfCase cases[] = {
        {"no magic", [](TinyElf &t) { t.eh.e_ident[1] = 'X'; }, hk::EXIT_NOT_ELF, "not an ELF file"},
        {"32-bit", [](TinyElf &t) { t.eh.e_ident[EI_CLASS] = ELFCLASS32; }, hk::EXIT_WRONG_KIND, "64-bit"},
        {"big-endian", [](TinyElf &t) { t.eh.e_ident[EI_DATA] = ELFDATA2MSB; }, hk::EXIT_WRONG_KIND,
         "little-endian"},
        {"i386", [](TinyElf &t) { t.eh.e_machine = EM_386; }, hk::EXIT_WRONG_KIND, "x86-64"},
        {"ET_DYN", [](TinyElf &t) { t.eh.e_type = ET_DYN; }, hk::EXIT_WRONG_KIND, "ET_DYN"},
        {"ET_REL", [](TinyElf &t) { t.eh.e_type = ET_REL; }, hk::EXIT_WRONG_KIND, "not an executable"},
        {"PT_INTERP",
         [](TinyElf &t) {
             Elf64_Phdr p{};
             p.p_type = PT_INTERP;
             t.ph.push_back(p);
         },
         hk::EXIT_DYNAMIC, "PT_INTERP"},
        {"PT_DYNAMIC",
         [](TinyElf &t) {
             Elf64_Phdr p{};
             p.p_type = PT_DYNAMIC;
             t.ph.push_back(p);
         },
         hk::EXIT_DYNAMIC, "PT_DYNAMIC"},
        {"no program headers", [](TinyElf &t) { t.ph.clear(); }, hk::EXIT_MALFORMED, "no program headers"},
        {"bad header size", [](TinyElf &t) { t.eh.e_phentsize = 40; }, hk::EXIT_MALFORMED, "program header size"},
        {"headers outside the file", [](TinyElf &t) { t.eh.e_phoff = 1 << 20; }, hk::EXIT_MALFORMED,
         "outside the file"},
        {"filesz above memsz",
         [](TinyElf &t) {
             t.auto_sizes = false;
             t.ph[0].p_filesz = 129;
             t.ph[0].p_memsz = 128;
         },
         hk::EXIT_MALFORMED, "file size above memory size"},
        {"bytes past the end",
         [](TinyElf &t) {
             t.auto_sizes = false;
             t.ph[0].p_filesz = t.ph[0].p_memsz = 1 << 20;
         },
         hk::EXIT_MALFORMED, "outside the file"},
        {"not page-congruent", [](TinyElf &t) { t.ph[0].p_vaddr += 8; }, hk::EXIT_MALFORMED, "congruent"},
        {"kernel address", [](TinyElf &t) { t.ph[0].p_vaddr = 0xffffffff80000000ull; }, hk::EXIT_MALFORMED,
         "user memory"},
        {"page zero", [](TinyElf &t) { t.ph[0].p_vaddr = 0; }, hk::EXIT_MALFORMED, "user memory"},
        {"out of order",
         [](TinyElf &t) {
             Elf64_Phdr p = t.ph[0];
             p.p_vaddr = 0x200000;
             p.p_offset = 0;
             p.p_filesz = p.p_memsz = 16;
             t.ph.push_back(p);
         },
         hk::EXIT_MALFORMED, "out of address order"},
        {"overlapping",
         [](TinyElf &t) {
             Elf64_Phdr p = t.ph[0];
             p.p_vaddr = 0x400010;  // in the first segment's page
             p.p_offset = 0x10;
             p.p_filesz = 0;
             p.p_memsz = 16;
             t.ph.push_back(p);
         },
         hk::EXIT_MALFORMED, "overlaps"},
        {"no PT_LOAD", [](TinyElf &t) { t.ph[0].p_type = PT_NOTE; }, hk::EXIT_MALFORMED, "no loadable segment"},
        {"entry outside the code",
         [](TinyElf &t) {
             t.auto_entry = false;
             t.eh.e_entry = 0x500000;
         },
         hk::EXIT_MALFORMED, "entry point"},
        {"entry in a segment without PF_X", [](TinyElf &t) { t.ph[0].p_flags = PF_R; }, hk::EXIT_MALFORMED,
         "entry point"},
    };
    for (const ElfCase &c : cases) {
        TinyElf t = hk_test::tiny_program();
        c.spoil(t);
        std::string reason;
        hk::ProgramImage image;
        EXPECT_EQ(check(t, reason, image), c.status) << c.name << ": " << reason;
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.name << ": " << reason;
    }
}

TEST(ElfCheck, ShortFiles)
{
    hk::ProgramImage image;
    const unsigned char empty[1] = {0};
    EXPECT_EQ(hk::check_program(empty, 0, image).status, hk::EXIT_NOT_ELF);
    std::vector<unsigned char> head = hk_test::tiny_program().bytes();
    EXPECT_EQ(hk::check_program(head.data(), 20, image).status, hk::EXIT_MALFORMED);
    EXPECT_EQ(hk::check_program(head.data(), 4, image).status, hk::EXIT_MALFORMED);
    // The same files on disk, only their headers read.
    EXPECT_EQ(check_file({}, image).status, hk::EXIT_NOT_ELF);
    for (size_t size : {size_t{4}, size_t{20}, sizeof(Elf64_Ehdr) + 10}) {
        hk::LoadResult r = check_file(std::vector<unsigned char>(head.begin(), head.begin() + size), image);
        EXPECT_EQ(r.status, hk::EXIT_MALFORMED) << size;
        EXPECT_EQ(r.reason, size < sizeof(Elf64_Ehdr) ? "truncated ELF header" : "program headers outside the file")
            << size;
    }
}

// Opens `path` as the program's file and closes it again.
hk::LoadResult open_result(const std::string &path)
{
    hk::ProgramFile file;
    hk::LoadResult r = hk::open_program_file(path, file);
    hk::close_program_file(file);
    return r;
}

TEST(ElfCheck, CannotOpenNamesTheError)
{
    hk::LoadResult r = open_result("/nonexistent/program");
    EXPECT_EQ(r.status, hk::EXIT_CANNOT_OPEN);
    EXPECT_EQ(r.reason, "No such file or directory");
    r = open_result("/");
    EXPECT_EQ(r.status, hk::EXIT_CANNOT_OPEN);
    EXPECT_EQ(r.reason, "Is a directory");
}

// Segments with `flags` at each of `pages` (page numbers from 0x400000).
std::vector<unsigned char> segments_at(const std::vector<std::pair<uint64_t, uint32_t>> &pages)
{
    std::vector<hk_test::ExtraSegment> extra;
    for (const auto &[page, flags] : pages)
        extra.push_back({0x400000 + page * 4096, flags, {}, 16});
    return hk_test::with_segments(hk_test::tiny_program(), extra);
}

TEST(ElfCheck, CodeRangesAreTheExecutableSegmentsJoinedWhereAdjacent)
{
    std::vector<unsigned char> bytes =
        segments_at({{1, PF_R | PF_X}, {2, PF_R | PF_W}, {3, PF_X}, {4, PF_X}, {0x100000, PF_R | PF_X}});
    hk::ProgramImage image;
    hk::LoadResult r = hk::check_program(bytes.data(), bytes.size(), image);
    ASSERT_EQ(r.status, 0) << r.reason;
    ASSERT_EQ(image.code.size(), 3u);
    EXPECT_EQ(image.code[0].start, 0x400000u);
    EXPECT_EQ(image.code[0].end, 0x402000u);
    EXPECT_EQ(image.code[1].start, 0x403000u);
    EXPECT_EQ(image.code[1].end, 0x405000u);
    EXPECT_EQ(image.code[2].start, 0x400000ull + 0x100000ull * 4096);
    EXPECT_EQ(image.code[2].end, 0x400000ull + 0x100001ull * 4096);
}

TEST(ElfCheck, TooManySeparateCodeSegmentsAreRefused)
{
    std::vector<std::pair<uint64_t, uint32_t>> pages;
    for (uint64_t i = 0; i < hk::MAX_CODE_RANGES; ++i)
        pages.push_back({2 + 2 * i, PF_R | PF_X});
    std::vector<unsigned char> bytes = segments_at(pages);
    hk::ProgramImage image;
    hk::LoadResult r = hk::check_program(bytes.data(), bytes.size(), image);
    EXPECT_EQ(r.status, hk::EXIT_MALFORMED);
    EXPECT_EQ(r.reason, "more than 64 separate executable segments");
    pages.pop_back();
    bytes = segments_at(pages);
    EXPECT_EQ(hk::check_program(bytes.data(), bytes.size(), image).status, 0);
    EXPECT_EQ(image.code.size(), hk::MAX_CODE_RANGES);
}

// Code must end at or below the ceiling (where Linux puts hostkernel's own
// code, which a filter left from an earlier image would trap); data may lie
// above it.
TEST(ElfCheck, CodeAboveTheCeilingIsRefused)
{
    const uint64_t ceiling_page = (hk::CODE_CEILING - 0x400000) / 4096;
    struct Case {
        uint64_t page;
        uint32_t flags;
        int status;
    };
    const Case cases[] = {
        {ceiling_page - 1, PF_R | PF_X, 0},
        {ceiling_page, PF_R | PF_X, hk::EXIT_MALFORMED},
        {0x7f0000000000 / 4096, PF_X, hk::EXIT_MALFORMED},
        {ceiling_page, PF_R | PF_W, 0},
    };
    for (const Case &c : cases) {
        std::vector<unsigned char> bytes = segments_at({{c.page, c.flags}});
        hk::ProgramImage image;
        hk::LoadResult r = hk::check_program(bytes.data(), bytes.size(), image);
        EXPECT_EQ(r.status, c.status) << std::hex << c.page << ": " << r.reason;
        if (c.status != 0)
            EXPECT_NE(r.reason.find("executable above 0x2aaa00000000"), std::string::npos) << r.reason;
    }
}

TEST(ElfCheck, NonRegularFilesAreRefusedWithoutWaiting)
{
    std::string fifo = testing::TempDir() + "hk_unit_fifo";
    unlink(fifo.c_str());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    for (const std::string &path : {fifo, std::string("/dev/null")}) {
        hk::LoadResult r = open_result(path);
        EXPECT_EQ(r.status, hk::EXIT_CANNOT_OPEN) << path;
        EXPECT_EQ(r.reason, "not a regular file") << path;
    }
    unlink(fifo.c_str());
}

// ---- mapping a program from its file -------------------------------------

constexpr uint64_t MAP_BASE = 0x10000000;

// A program at MAP_BASE with `extra` segments after its own, every byte of
// the file outside the segments' file parts set to 0xee, so that a byte
// the loader takes from the wrong place shows.
std::vector<unsigned char> program_at_map_base(const std::vector<hk_test::ExtraSegment> &extra, size_t slack)
{
    TinyElf t = hk_test::tiny_program();
    t.ph[0].p_vaddr = t.ph[0].p_paddr = MAP_BASE;
    std::vector<unsigned char> bytes = hk_test::with_segments(t, extra);
    bytes.resize(bytes.size() + slack, 0);
    Elf64_Ehdr eh;
    memcpy(&eh, bytes.data(), sizeof eh);
    std::vector<bool> in_segment(bytes.size(), false);
    for (size_t i = 0; i < eh.e_phnum; ++i) {
        Elf64_Phdr ph;
        memcpy(&ph, bytes.data() + eh.e_phoff + i * sizeof ph, sizeof ph);
        for (uint64_t at = ph.p_offset; at < ph.p_offset + ph.p_filesz; ++at)
            in_segment[at] = true;
    }
    for (size_t at = 0; at < bytes.size(); ++at)
        if (!in_segment[at])
            bytes[at] = 0xee;
    return bytes;
}

// The protections /proc/self/maps shows for the mapping holding `address`
// ("r-xp", say), or "" when there is none.
std::string protections_at(uint64_t address)
{
    FILE *maps = fopen("/proc/self/maps", "r");
    if (!maps)
        return "";
    char line[512];
    std::string found;
    while (fgets(line, sizeof line, maps)) {
        unsigned long long start = 0, end = 0;
        char perms[8] = {};
        if (sscanf(line, "%llx-%llx %7s", &start, &end, perms) == 3 && address >= start && address < end)
            found = perms;
    }
    fclose(maps);
    return found;
}

struct Mapped {
    hk::LoadResult result;
    hk::ProgramImage image;
};

// Loads `bytes` from a file as hostkernel does (mapped from the file, or
// read into memory when `mappable` is false).
Mapped load(const std::vector<unsigned char> &bytes, bool mappable)
{
    Mapped m;
    std::string path = write_program("map", bytes);
    hk::ProgramFile file;
    m.result = hk::open_program_file(path, file);
    file.mappable = file.mappable && mappable;
    if (m.result.status == 0)
        m.result = hk::read_program_headers(file, m.image);
    if (m.result.status == 0)
        m.result = hk::map_program(m.image, file);
    if (m.result.status == 0)
        m.result = hk::protect_program(m.image);
    hk::close_program_file(file);
    unlink(path.c_str());
    return m;
}

void unload(const hk::ProgramImage &image)
{
    for (const hk::Segment &s : image.segments) {
        uint64_t start = s.vaddr & ~uint64_t{4095};
        munmap(reinterpret_cast<void *>(start), ((s.vaddr + s.memsz + 4095) & ~uint64_t{4095}) - start);
    }
}

// Every byte of every page a segment covers is its file byte inside
// [vaddr, vaddr + filesz) and zero elsewhere.
void expect_image(const std::vector<unsigned char> &bytes, const hk::ProgramImage &image)
{
    for (const hk::Segment &s : image.segments) {
        uint64_t start = s.vaddr & ~uint64_t{4095};
        uint64_t end = (s.vaddr + s.memsz + 4095) & ~uint64_t{4095};
        size_t wrong = 0;
        uint64_t first_wrong = 0;
        for (uint64_t a = start; a < end; ++a) {
            unsigned char want = a >= s.vaddr && a - s.vaddr < s.filesz ? bytes[s.offset + (a - s.vaddr)] : 0;
            if (*reinterpret_cast<const unsigned char *>(a) != want && wrong++ == 0)
                first_wrong = a;
        }
        EXPECT_EQ(wrong, 0u) << "segment at 0x" << std::hex << s.vaddr << ": first wrong byte at 0x" << first_wrong;
    }
}

TEST(ElfMap, SegmentsComeFromTheFileWithZerosAroundTheirFileParts)
{
    std::vector<unsigned char> data(300), tail(5000);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<unsigned char>(i * 7 + 1);
    for (size_t i = 0; i < tail.size(); ++i)
        tail[i] = static_cast<unsigned char>(i * 13 + 3);
    const std::vector<hk_test::ExtraSegment> extra = {
        // Read-only data starting inside its page.
        {MAP_BASE + 0x2000 + 0x123, PF_R, data, data.size()},
        // Data whose file part ends inside a page, bss running on for
        // pages past it.
        {MAP_BASE + 0x4000 + 0x40, PF_R | PF_W, tail, tail.size() + 3 * 4096 + 100},
        // Bss only: no file part at all, not page-aligned.
        {MAP_BASE + 0xa000 + 0x10, PF_R | PF_W, {}, 0x1800},
    };
    // File bytes follow the last file part in its page.
    std::vector<unsigned char> bytes = program_at_map_base(extra, 8192);
    for (bool mappable : {true, false}) {
        SCOPED_TRACE(mappable ? "mapped" : "read");
        Mapped m = load(bytes, mappable);
        ASSERT_EQ(m.result.status, 0) << m.result.reason;
        ASSERT_EQ(m.image.segments.size(), 4u);
        expect_image(bytes, m.image);
        EXPECT_EQ(protections_at(MAP_BASE), "r-xp");
        EXPECT_EQ(protections_at(MAP_BASE + 0x2000), "r--p");
        EXPECT_EQ(protections_at(MAP_BASE + 0x4000), "rw-p");
        EXPECT_EQ(protections_at(MAP_BASE + 0x4000 + 0x1000 * 4), "rw-p");
        EXPECT_EQ(protections_at(MAP_BASE + 0xb000), "rw-p");
        EXPECT_EQ(protections_at(MAP_BASE + 0xc000), "");
        unload(m.image);
    }
}

TEST(ElfMap, AFileShorterThanASegmentClaimsIsRefused)
{
    std::vector<unsigned char> data(6000, 0x5a);
    std::vector<unsigned char> bytes = program_at_map_base({{MAP_BASE + 0x2000, PF_R, data, data.size()}}, 0);
    bytes.resize(bytes.size() - 1);
    Mapped m = load(bytes, true);
    EXPECT_EQ(m.result.status, hk::EXIT_MALFORMED);
    EXPECT_EQ(m.result.reason, "segment 1: file bytes outside the file");
    EXPECT_EQ(protections_at(MAP_BASE), "");
}

TEST(ElfMap, ASegmentOverMemoryInUseIsRefused)
{
    void *taken = mmap(reinterpret_cast<void *>(MAP_BASE + 0x3000), 4096, PROT_READ,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
    ASSERT_EQ(taken, reinterpret_cast<void *>(MAP_BASE + 0x3000));
    // Its file part maps; the page after it is in use.
    std::vector<unsigned char> data(100, 1);
    std::vector<unsigned char> bytes =
        program_at_map_base({{MAP_BASE + 0x2000, PF_R | PF_W, data, 0x2000}}, 0);
    Mapped m = load(bytes, true);
    EXPECT_EQ(m.result.status, hk::EXIT_MAP_FAILED);
    EXPECT_EQ(m.result.reason, "cannot map segment at 0x10002000: File exists");
    munmap(taken, 4096);
    unload(m.image);
}

}  // namespace
