// A minimal program for the OS built in memory (headers, one PT_LOAD,
// code that exits with status 5), for tests that spoil one field at a time.
#ifndef HK_TESTS_TINY_ELF_H
#define HK_TESTS_TINY_ELF_H

#include <elf.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace hk_test {

struct TinyElf {
    Elf64_Ehdr eh{};
    std::vector<Elf64_Phdr> ph;
    std::vector<unsigned char> code;
    bool auto_sizes = true;   // first PT_LOAD covers the whole file
    bool auto_entry = true;

    size_t code_offset() const { return sizeof(Elf64_Ehdr) + ph.size() * sizeof(Elf64_Phdr); }

    std::vector<unsigned char> bytes()
    {
        size_t total = code_offset() + code.size();
        if (auto_sizes && !ph.empty()) {
            ph[0].p_filesz = total;
            ph[0].p_memsz = total;
        }
        eh.e_phnum = static_cast<Elf64_Half>(ph.size());
        if (auto_entry)
            eh.e_entry = ph.empty() ? 0 : ph[0].p_vaddr + code_offset();
        std::vector<unsigned char> out(total);
        std::memcpy(out.data(), &eh, sizeof eh);
        if (!ph.empty())
            std::memcpy(out.data() + sizeof eh, ph.data(), ph.size() * sizeof(Elf64_Phdr));
        std::memcpy(out.data() + code_offset(), code.data(), code.size());
        return out;
    }
};

inline TinyElf tiny_program()
{
    TinyElf t;
    std::memcpy(t.eh.e_ident, ELFMAG, SELFMAG);
    t.eh.e_ident[EI_CLASS] = ELFCLASS64;
    t.eh.e_ident[EI_DATA] = ELFDATA2LSB;
    t.eh.e_ident[EI_VERSION] = EV_CURRENT;
    t.eh.e_type = ET_EXEC;
    t.eh.e_machine = EM_X86_64;
    t.eh.e_version = EV_CURRENT;
    t.eh.e_phoff = sizeof(Elf64_Ehdr);
    t.eh.e_ehsize = sizeof(Elf64_Ehdr);
    t.eh.e_phentsize = sizeof(Elf64_Phdr);
    Elf64_Phdr load{};
    load.p_type = PT_LOAD;
    load.p_flags = PF_R | PF_X;
    load.p_offset = 0;
    load.p_vaddr = load.p_paddr = 0x400000;
    load.p_align = 0x1000;
    t.ph.push_back(load);
    // mov $5, %edi; xor %eax, %eax; int $0x80
    t.code = {0xbf, 0x05, 0x00, 0x00, 0x00, 0x31, 0xc0, 0xcd, 0x80};
    return t;
}

// One more PT_LOAD for with_segments.
struct ExtraSegment {
    uint64_t vaddr;
    uint32_t flags;
    std::vector<unsigned char> content;   // its file bytes
    uint64_t memsz;
};

// The bytes of `t` with `extra` segments after its own, each one's bytes
// placed at a page-congruent offset past the rest of the file.
inline std::vector<unsigned char> with_segments(TinyElf t, const std::vector<ExtraSegment> &extra)
{
    size_t first = t.ph.size();
    for (const ExtraSegment &e : extra) {
        Elf64_Phdr p{};
        p.p_type = PT_LOAD;
        p.p_flags = e.flags;
        p.p_vaddr = p.p_paddr = e.vaddr;
        p.p_filesz = e.content.size();
        p.p_memsz = e.memsz;
        p.p_align = 0x1000;
        t.ph.push_back(p);
    }
    uint64_t offset = t.code_offset() + t.code.size();
    for (size_t i = 0; i < extra.size(); ++i) {
        offset = ((offset + 0xfff) & ~uint64_t{0xfff}) + (extra[i].vaddr & 0xfff);
        t.ph[first + i].p_offset = offset;
        offset += extra[i].content.size();
    }
    std::vector<unsigned char> out = t.bytes();
    for (size_t i = 0; i < extra.size(); ++i) {
        size_t at = t.ph[first + i].p_offset;
        if (out.size() < at + extra[i].content.size())
            out.resize(at + extra[i].content.size());
        std::memcpy(out.data() + at, extra[i].content.data(), extra[i].content.size());
    }
    return out;
}

}  // namespace hk_test

#endif
