#include "elf_loader.h"
#include "options.h"
#include "tiny_elf.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

namespace {

using hk_test::TinyElf;

struct ElfCase {
    const char *name;
    std::function<void(TinyElf &)> spoil;
    int status;
    const char *reason;
};

int check(TinyElf t, std::string &reason, hk::ProgramImage &image)
{
    std::vector<unsigned char> bytes = t.bytes();
    hk::LoadResult r = hk::check_program(bytes.data(), bytes.size(), image);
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
}

TEST(ElfCheck, CannotOpenNamesTheError)
{
    std::vector<unsigned char> bytes;
    hk::LoadResult r = hk::read_program_file("/nonexistent/program", bytes);
    EXPECT_EQ(r.status, hk::EXIT_CANNOT_OPEN);
    EXPECT_EQ(r.reason, "No such file or directory");
    r = hk::read_program_file("/", bytes);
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

TEST(ElfCheck, NonRegularFilesAreRefusedWithoutWaiting)
{
    std::string fifo = testing::TempDir() + "hk_unit_fifo";
    unlink(fifo.c_str());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    std::vector<unsigned char> bytes;
    for (const std::string &path : {fifo, std::string("/dev/null")}) {
        hk::LoadResult r = hk::read_program_file(path, bytes);
        EXPECT_EQ(r.status, hk::EXIT_CANNOT_OPEN) << path;
        EXPECT_EQ(r.reason, "not a regular file") << path;
    }
    unlink(fifo.c_str());
}

}  // namespace
