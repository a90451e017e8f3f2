// shapecheck: checks that a file is a program of the shape the OS runs:
// a static x86-64 ELF executable with exactly three loadable segments
// (read+execute, read-only, read+write), no interpreter, no dynamic
// section, no constructor tables, no undefined symbols, entry at _start
// (or at the symbol --entry names), `int 0x80` only inside the trap
// functions named on the command line, and no native syscall or sysenter
// instruction at all.
//
//   shapecheck FILE [--entry SYMBOL] [--trap-functions PREFIX...]
#include <elf.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> problems;

void problem(const std::string &s) { problems.push_back(s); }

std::string read_all(const char *path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

template <class T> const T *at(const std::string &image, size_t offset)
{
    if (offset + sizeof(T) > image.size())
        return nullptr;
    return reinterpret_cast<const T *>(image.data() + offset);
}

void check_segments(const std::string &image, const Elf64_Ehdr &eh)
{
    std::vector<unsigned> load_flags;
    for (int i = 0; i < eh.e_phnum; ++i) {
        auto ph = at<Elf64_Phdr>(image, eh.e_phoff + size_t(i) * eh.e_phentsize);
        if (ph == nullptr) {
            problem("program header outside the file");
            return;
        }
        if (ph->p_type == PT_LOAD) {
            load_flags.push_back(ph->p_flags & (PF_R | PF_W | PF_X));
            if (ph->p_memsz == 0 || ph->p_vaddr % 4096 != ph->p_offset % 4096)
                problem("loadable segment " + std::to_string(load_flags.size()) +
                        " is empty or not page-congruent");
        }
        if (ph->p_type == PT_INTERP)
            problem("has an interpreter (PT_INTERP)");
        if (ph->p_type == PT_DYNAMIC)
            problem("has a dynamic section (PT_DYNAMIC)");
    }
    std::vector<unsigned> expected = {PF_R | PF_X, PF_R, PF_R | PF_W};
    if (load_flags != expected) {
        std::string got;
        for (unsigned f : load_flags)
            got += std::string(" ") + (f & PF_R ? "R" : "") + (f & PF_W ? "W" : "") + (f & PF_X ? "X" : "");
        problem("loadable segments are" + got + ", expected RX R RW");
    }
}

void check_sections_and_symbols(const std::string &image, const Elf64_Ehdr &eh,
                                const std::string &entry)
{
    auto shstr_hdr = at<Elf64_Shdr>(image, eh.e_shoff + size_t(eh.e_shstrndx) * eh.e_shentsize);
    if (shstr_hdr == nullptr) {
        problem("no section names");
        return;
    }
    bool entry_is_start = false;
    for (int i = 0; i < eh.e_shnum; ++i) {
        auto sh = at<Elf64_Shdr>(image, eh.e_shoff + size_t(i) * eh.e_shentsize);
        if (sh == nullptr)
            return;
        std::string name = image.c_str() + shstr_hdr->sh_offset + sh->sh_name;
        if ((name == ".init_array" || name == ".ctors" || name == ".preinit_array" ||
             name == ".init") && sh->sh_size != 0)
            problem("has constructors (" + name + ")");
        if (sh->sh_type != SHT_SYMTAB)
            continue;
        auto strtab = at<Elf64_Shdr>(image, eh.e_shoff + size_t(sh->sh_link) * eh.e_shentsize);
        for (size_t off = sh->sh_entsize; off + sizeof(Elf64_Sym) <= sh->sh_size; off += sh->sh_entsize) {
            auto sym = at<Elf64_Sym>(image, sh->sh_offset + off);
            if (sym == nullptr)
                break;
            std::string sname = image.c_str() + strtab->sh_offset + sym->st_name;
            if (sym->st_shndx == SHN_UNDEF && !sname.empty())
                problem("undefined symbol " + sname);
            if (sname == entry && sym->st_value == eh.e_entry)
                entry_is_start = true;
        }
    }
    if (!entry_is_start)
        problem("entry point is not " + entry);
}

// objdump prints the mnemonic after a tab: "  4010a0:\tsyscall".
bool is_native_call(const std::string &line)
{
    auto tab = line.find('\t');
    if (tab == std::string::npos)
        return false;
    std::string mnemonic = line.substr(tab + 1);
    while (!mnemonic.empty() && (mnemonic.back() == '\n' || mnemonic.back() == ' '))
        mnemonic.pop_back();
    return mnemonic == "syscall" || mnemonic == "sysenter";
}

void check_traps(const char *path, const std::vector<std::string> &allowed)
{
    std::string cmd = std::string("objdump -d -C --no-show-raw-insn '") + path + "'";
    FILE *p = popen(cmd.c_str(), "r");
    if (p == nullptr) {
        problem("cannot run objdump");
        return;
    }
    char line[4096];
    std::string function;
    int traps = 0;
    while (std::fgets(line, sizeof line, p) != nullptr) {
        std::string l = line;
        auto open = l.find(" <");
        if (open != std::string::npos && l.size() > 2 && l[l.size() - 2] == ':' && l[0] != ' ')
            function = l.substr(open + 2, l.size() - open - 5);
        if (is_native_call(l))
            problem("native system-call instruction in " + function);
        if (l.find("int    $0x80") == std::string::npos)
            continue;
        ++traps;
        bool ok = false;
        for (const auto &prefix : allowed)
            if (function.rfind(prefix, 0) == 0)
                ok = true;
        if (!ok)
            problem("int 0x80 outside the gate, in " + function);
    }
    // A disassembly cut short would hide the traps in the rest of the file.
    if (pclose(p) != 0)
        problem("objdump failed");
    if (traps == 0)
        problem("no int 0x80 at all");
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::cerr << "usage: shapecheck FILE [--entry SYMBOL] [--trap-functions PREFIX...]\n";
        return 2;
    }
    std::vector<std::string> allowed;
    std::string entry = "_start";
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--entry") == 0 && i + 1 < argc)
            entry = argv[++i];
        else if (std::strcmp(argv[i], "--trap-functions") != 0)
            allowed.push_back(argv[i]);
    }
    std::string image = read_all(argv[1]);
    auto eh = at<Elf64_Ehdr>(image, 0);
    if (eh == nullptr || std::memcmp(eh->e_ident, ELFMAG, SELFMAG) != 0) {
        std::cout << argv[1] << ": not an ELF file\n0 passed, 1 failed\n";
        return 1;
    }
    if (eh->e_ident[EI_CLASS] != ELFCLASS64 || eh->e_machine != EM_X86_64 || eh->e_type != ET_EXEC)
        problem("not a 64-bit x86-64 executable");
    check_segments(image, *eh);
    check_sections_and_symbols(image, *eh, entry);
    check_traps(argv[1], allowed);
    for (const auto &p : problems)
        std::cout << argv[1] << ": " << p << "\n";
    std::cout << (problems.empty() ? "1 passed, 0 failed\n" : "0 passed, 1 failed\n");
    return problems.empty() ? 0 : 1;
}
