// --direct: recognising the library's gates, rewriting them into jumps, and
// the trampoline that carries out their calls without a trap.
#include "catching/direct.h"

#include "calls/kernel.h"
#include "loading/vector_state.h"

#include <elf.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

// The trampoline's state.  The program has one thread and no handlers of
// its own, so one call is in progress at a time (a forked child has its
// own copy of all of it).
extern "C" {
uint64_t hk_direct_stack_top = 0;       // hostkernel's stack for the calls
uint64_t hk_direct_program_rsp = 0;     // the gate caller's rsp, at its return address
uint64_t hk_direct_area = 0;            // 64-byte aligned vector-state save area
uint32_t hk_direct_save_mask[2] = {};   // xsave's component mask, edx:eax
uint32_t hk_direct_save_kind = 0;       // 0 fxsave64, 1 xsave64, 2 xsavec64
uint32_t hk_direct_xinuse = 0;          // xgetbv 1 tells which components are in use
// x87 and the components beyond SSE (PKRU aside): while all of them are
// in their initial state, a call keeps only xmm0-15 and MXCSR, and resets
// afterwards those that hostkernel's own code put in use.
uint32_t hk_direct_fast_blockers = 0;
uint32_t hk_direct_full = 0;            // this call's state was saved with xsave
uint32_t hk_direct_mxcsr = 0x1f80;      // the default SSE control word
uint32_t hk_direct_gate = 0;            // the gate whose call is in progress
uint64_t hk_direct_sites[hk::GATE_COUNT] = {};  // each gate's int 0x80
uint64_t hk_direct_current_site = 0;    // non-zero while the dispatcher runs
long hk_direct_result = 0;
// Calls carried out by the host call alone, by the OS's number: the Linux
// number plus one, 0 for every other call (the table covers every number
// below 65536, so that the trampoline's bounds test needs no compare).
// Filled only while nothing observes the calls.  Such a call whose first
// argument's low 32 bits name one of hostkernel's own descriptors (kept
// negated, for the test) takes the whole path, whatever the call.
uint16_t hk_direct_host_calls[65536];
int32_t hk_direct_own_fds_negated[hk::HOST_CALL_OWN_FDS];

long hk_direct_dispatch(long number, long *args, uint64_t at);
}
// The trampoline's code below spells these out.
static_assert(hk::HOST_CALL_OWN_FDS == 4);

extern "C" {

// Entry N: what gate N's stub jumps to.  Each is 16 bytes long.
void hk_direct_entries();
void hk_direct_entries_end();
void hk_direct_common();
void hk_direct_return();
void hk_direct_code_end();
}

// args points into the trampoline's frame: the registers it restores on
// the way back sit above the six arguments (r15 at args[6] ... rbx at
// args[13]), so a clobber= fault spoils one of them there.
long hk_direct_dispatch(long number, long *args, uint64_t at)
{
    long result = hk::dispatch(number, args, at);
    static constexpr int CLOBBER_SLOTS[] = {13, 11, 9, 8, 7, 6};  // rbx, rbp, r12, r13, r14, r15
    hk::apply_clobber(args, CLOBBER_SLOTS);
    return result;
}

// The vector state is kept as the trap keeps it: whole.  When x87 and
// every component beyond SSE are in their initial state (the usual case;
// xgetbv 1 says so), the sixteen xmm registers and MXCSR are kept by hand,
// and afterwards the components hostkernel's own code put in use go back
// to their initial state, which is where the program left them; otherwise
// xsave (fxsave without it) keeps it all.  PKRU is never changed here and
// is left alone.  hostkernel's code runs with MXCSR at its default and,
// after a whole save, x87 reset.
//
// A call the host carries out one-to-one (see hk_direct_host_calls) is
// made at once, before any of that, with instructions that leave the
// flags alone (so they need no keeping): `syscall` changes no register
// but rax, rcx and r11, and those two are kept on hostkernel's stack.
//
// On entry (from a gate's stub) every register holds what the gate's moves
// left: the number in rax, the arguments in rdi, rsi, rdx, r10, r8, r9, and
// rsp at the gate caller's return address.  The program's stack is never
// written.  The frame on hostkernel's stack is, from rsp up: rax (the
// number), rdi, rsi, rdx, r10, r8, r9 (the arguments, as the dispatcher
// reads them), r15 ... rbx, flags.
asm(R"(
    .text
    .p2align 4
    .globl hk_direct_entries
    .type hk_direct_entries, @function
hk_direct_entries:
    .irp n, 0, 1, 2, 3, 4, 5, 6
    .p2align 4
    movl $\n, hk_direct_gate(%rip)
    jmp hk_direct_common
    .endr
    .p2align 4
    .globl hk_direct_entries_end
hk_direct_entries_end:
    .globl hk_direct_common
hk_direct_common:
    mov %rsp, hk_direct_program_rsp(%rip)
    mov hk_direct_stack_top(%rip), %rsp
    push %rcx
    push %r11
    movzwl %ax, %ecx
    not %rcx
    lea 1(%rax,%rcx), %rcx
    jrcxz 1f
    jmp 20f
1:  lea hk_direct_host_calls(%rip), %r11
    movzwl (%r11,%rax,2), %r11d
    mov %r11, %rcx
    jrcxz 2f
    .irp n, 0, 1, 2, 3
    mov hk_direct_own_fds_negated+4*\n(%rip), %ecx
    lea (%rdi,%rcx), %ecx
    jrcxz 2f
    .endr
    lea -1(%r11), %eax
    syscall
    pop %r11
    pop %rcx
    mov hk_direct_program_rsp(%rip), %rsp
    jmp hk_direct_return
2:  jmp 20f
20: pop %r11
    pop %rcx
    pushfq
    push %rbx
    push %rcx
    push %rbp
    push %r11
    push %r12
    push %r13
    push %r14
    push %r15
    push %r9
    push %r8
    push %r10
    push %rdx
    push %rsi
    push %rdi
    push %rax
20: mov %rsp, %rbx
    mov hk_direct_area(%rip), %r12
    cmpl $0, hk_direct_xinuse(%rip)
    je 2f
    mov $1, %ecx
    xgetbv
    test hk_direct_fast_blockers(%rip), %eax
    jnz 2f
    movl $0, hk_direct_full(%rip)
    .irp n, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15
    movups %xmm\n, 16*\n(%r12)
    .endr
    stmxcsr 256(%r12)
    cld
    jmp 5f
2:  movl $1, hk_direct_full(%rip)
    mov hk_direct_save_mask(%rip), %eax
    mov hk_direct_save_mask+4(%rip), %edx
    mov hk_direct_save_kind(%rip), %ecx
    cmp $2, %ecx
    je 3f
    cmp $1, %ecx
    je 1f
    fxsave64 (%r12)
    jmp 4f
1:  xsave64 (%r12)
    jmp 4f
3:  xsavec64 (%r12)
4:  cld
    fninit
5:  ldmxcsr hk_direct_mxcsr(%rip)
    mov (%rbx), %rdi
    lea 8(%rbx), %rsi
    mov hk_direct_gate(%rip), %eax
    lea hk_direct_sites(%rip), %rdx
    mov (%rdx,%rax,8), %rdx
    mov %rdx, hk_direct_current_site(%rip)
    call hk_direct_dispatch
    movq $0, hk_direct_current_site(%rip)
    mov %rax, hk_direct_result(%rip)
    cmpl $0, hk_direct_full(%rip)
    jne 7f
    mov $1, %ecx
    xgetbv
    and hk_direct_fast_blockers(%rip), %eax
    jz 6f
    xor %edx, %edx
    lea hk_initial_vector_state(%rip), %rcx
    xrstor64 (%rcx)
6:  .irp n, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15
    movups 16*\n(%r12), %xmm\n
    .endr
    ldmxcsr 256(%r12)
    jmp 8f
7:  cmpl $0, hk_direct_save_kind(%rip)
    jne 10f
    fxrstor64 (%r12)
    jmp 8f
10: mov hk_direct_save_mask(%rip), %eax
    mov hk_direct_save_mask+4(%rip), %edx
    xrstor64 (%r12)
8:  add $8, %rsp
    pop %rdi
    pop %rsi
    pop %rdx
    pop %r10
    pop %r8
    pop %r9
    pop %r15
    pop %r14
    pop %r13
    pop %r12
    pop %r11
    pop %rbp
    pop %rcx
    pop %rbx
    popfq
    mov hk_direct_program_rsp(%rip), %rsp
    mov hk_direct_result(%rip), %rax
    .globl hk_direct_return
hk_direct_return:
    ret
    .globl hk_direct_code_end
hk_direct_code_end:
    .size hk_direct_entries, .-hk_direct_entries
)");

namespace hk {

namespace {

constexpr size_t STUB_SIZE = 16;
constexpr size_t DIRECT_STACK_SIZE = 1024 * 1024;
constexpr size_t JUMP_SIZE = 5;
// The farthest a rel32 jump reaches, with room to spare.
constexpr int64_t REACH = (int64_t{1} << 31) - (int64_t{1} << 20);

// Where the stubs the gates jump to were placed; 0 before.
uint64_t direct_stub_page = 0;

// The trampoline's save area, big enough for every xsave layout up to
// AVX-512 (a larger one is mapped), and its stack.
alignas(64) unsigned char save_area[16384];
alignas(64) unsigned char direct_stack[DIRECT_STACK_SIZE];

const char *const GATE_NAMES[GATE_COUNT] = {"sys_raw0", "sys_raw1", "sys_raw2", "sys_raw3",
                                            "sys_raw4", "sys_raw5", "sys_raw6"};

// libc::sys_rawN(long, ...) with N + 1 parameters, as the compiler names it.
std::string mangled_gate_name(int n)
{
    return "_ZN4libc8sys_raw" + std::to_string(n) + "E" + std::string(static_cast<size_t>(n) + 1, 'l');
}

// The moves of the gates, in the order they stand: number, then arguments
// from the C calling convention to the trap's registers.
const std::vector<unsigned char> GATE_MOVES[GATE_COUNT] = {
    {0x48, 0x89, 0xf8},              // mov %rdi, %rax
    {0x48, 0x89, 0xf7},              // mov %rsi, %rdi
    {0x48, 0x89, 0xd6},              // mov %rdx, %rsi
    {0x48, 0x89, 0xca},              // mov %rcx, %rdx
    {0x4d, 0x89, 0xc2},              // mov %r8, %r10
    {0x4d, 0x89, 0xc8},              // mov %r9, %r8
    {0x4c, 0x8b, 0x4c, 0x24, 0x08},  // mov 8(%rsp), %r9
};

// int $0x80; ret; ud2 -- the five bytes the jump replaces.
const unsigned char GATE_TAIL[JUMP_SIZE] = {0xcd, 0x80, 0xc3, 0x0f, 0x0b};

struct Symbol {
    bool found = false;
    bool ambiguous = false;
    uint64_t value = 0;
    uint64_t size = 0;
};

// The end of the file, where the symbol table, its strings and the section
// headers usually lie together: the headers are read first, to the end of
// a window, and then, with one more pread, everything from the tables to
// the headers right before them.  Only the pages read into are touched.
constexpr size_t TAIL_WINDOW = 256 * 1024;
unsigned char tail_window[TAIL_WINDOW];

// The part of the file in the window: [start, end), its last byte at the
// window's.
struct Tail {
    uint64_t start = 0;
    uint64_t end = 0;
    const unsigned char *at(uint64_t offset) const { return tail_window + TAIL_WINDOW - (end - offset); }
};

// Reads [start, tail.start) into the window, in front of what it holds.
bool extend_tail(const ProgramFile &file, Tail &tail, uint64_t start)
{
    if (!read_file_range(file, start, tail_window + TAIL_WINDOW - (tail.end - start),
                         static_cast<size_t>(tail.start - start)))
        return false;
    tail.start = start;
    return true;
}

// A part of the file: pointing into the tail window when it lies there,
// else read on its own.
struct FilePart {
    const unsigned char *data = nullptr;
    std::vector<unsigned char> own;
};

// The bytes of [offset, offset + length), which lie in the file; false on
// a read error.
bool file_part(const ProgramFile &file, const Tail &tail, uint64_t offset, uint64_t length, FilePart &out)
{
    if (offset >= tail.start && offset <= tail.end && tail.end - offset >= length) {
        out.data = tail.at(offset);
        return true;
    }
    out.own.resize(static_cast<size_t>(length));
    out.data = out.own.data();
    return length == 0 || read_file_range(file, offset, out.own.data(), out.own.size());
}

// Looks the gates up in the file's .symtab; false when it has none (or
// the section headers do not hold together).
bool find_gate_symbols(const ProgramFile &file, Symbol (&out)[GATE_COUNT])
{
    Elf64_Ehdr eh;
    if (!read_file_range(file, 0, &eh, sizeof eh) || eh.e_shoff == 0 || eh.e_shentsize != sizeof(Elf64_Shdr))
        return false;
    const uint64_t headers_size = uint64_t{eh.e_shnum} * sizeof(Elf64_Shdr);
    if (eh.e_shoff > file.size || file.size - eh.e_shoff < headers_size || headers_size > TAIL_WINDOW)
        return false;
    Tail tail;
    tail.start = tail.end = eh.e_shoff + headers_size;
    if (!extend_tail(file, tail, eh.e_shoff))
        return false;
    const unsigned char *sections = tail.at(eh.e_shoff);
    // The symbol tables, when they lie before the headers and near enough
    // for the window, join them there.
    for (uint64_t i = 0; i < eh.e_shnum; ++i) {
        Elf64_Shdr symtab, strtab;
        memcpy(&symtab, sections + i * sizeof(Elf64_Shdr), sizeof symtab);
        if (symtab.sh_type != SHT_SYMTAB || symtab.sh_link >= eh.e_shnum)
            continue;
        memcpy(&strtab, sections + uint64_t{symtab.sh_link} * sizeof(Elf64_Shdr), sizeof strtab);
        uint64_t tables = std::min(symtab.sh_offset, strtab.sh_offset);
        if (tables < tail.start && tail.end - tables <= TAIL_WINDOW && !extend_tail(file, tail, tables))
            return false;
        break;
    }
    std::string names[GATE_COUNT];
    for (int n = 0; n < GATE_COUNT; ++n)
        names[n] = mangled_gate_name(n);
    for (uint64_t i = 0; i < eh.e_shnum; ++i) {
        Elf64_Shdr symtab;
        memcpy(&symtab, sections + i * sizeof(Elf64_Shdr), sizeof symtab);
        if (symtab.sh_type != SHT_SYMTAB)
            continue;
        Elf64_Shdr strtab;
        if (symtab.sh_link >= eh.e_shnum)
            return false;
        memcpy(&strtab, sections + uint64_t{symtab.sh_link} * sizeof(Elf64_Shdr), sizeof strtab);
        FilePart strings, symbols;
        if (strtab.sh_offset > file.size || file.size - strtab.sh_offset < strtab.sh_size ||
            symtab.sh_offset > file.size || file.size - symtab.sh_offset < symtab.sh_size ||
            !file_part(file, tail, strtab.sh_offset, strtab.sh_size, strings) ||
            !file_part(file, tail, symtab.sh_offset, symtab.sh_size, symbols))
            return false;
        const char *text = reinterpret_cast<const char *>(strings.data);
        for (uint64_t at = 0; at + sizeof(Elf64_Sym) <= symtab.sh_size; at += sizeof(Elf64_Sym)) {
            Elf64_Sym sym;
            memcpy(&sym, symbols.data + at, sizeof sym);
            if (ELF64_ST_TYPE(sym.st_info) != STT_FUNC || sym.st_name >= strtab.sh_size)
                continue;
            std::string_view name(text + sym.st_name, strnlen(text + sym.st_name, strtab.sh_size - sym.st_name));
            for (int n = 0; n < GATE_COUNT; ++n) {
                if (name != names[n])
                    continue;
                Symbol &s = out[n];
                if (s.found && (s.value != sym.st_value || s.size != sym.st_size))
                    s.ambiguous = true;
                s.found = true;
                s.value = sym.st_value;
                s.size = sym.st_size;
            }
        }
        return true;
    }
    return false;
}

// The executable segment holding [address, address + length) entirely in
// its file-backed part, or null.
const Segment *code_segment_of(const ProgramImage &image, uint64_t address, uint64_t length)
{
    for (const Segment &s : image.segments) {
        if (!(s.flags & PF_X) || address < s.vaddr || address - s.vaddr > s.filesz ||
            s.filesz - (address - s.vaddr) < length)
            continue;
        return &s;
    }
    return nullptr;
}

bool within_reach(uint64_t from, uint64_t to)
{
    int64_t distance = static_cast<int64_t>(to - from);
    return distance < REACH && distance > -REACH;
}

// Maps the stub page at a free address, clear of the program's segments,
// that every recognised gate's jump reaches; 0 when there is none.
uint64_t map_stub_page(const DirectPlan &plan, const ProgramImage &image)
{
    auto reaches_all = [&](uint64_t page) {
        for (const GatePlan &g : plan.gates)
            if (g.recognised && !within_reach(g.site + JUMP_SIZE, page + PAGE))
                return false;
        return true;
    };
    std::vector<uint64_t> candidates;
    for (const Segment &s : image.segments) {
        uint64_t end = page_up(s.vaddr + s.memsz);
        for (uint64_t k = 0; k < 16; ++k)
            candidates.push_back(end + k * 16 * PAGE);
        uint64_t start = page_down(s.vaddr);
        for (uint64_t k = 1; k <= 16; ++k)
            if (start > k * 16 * PAGE + 0x10000)
                candidates.push_back(start - k * 16 * PAGE);
    }
    auto clear_of_segments = [&](uint64_t page) {
        for (const Segment &s : image.segments) {
            uint64_t start = page_down(s.vaddr), end = page_up(s.vaddr + s.memsz);
            if (page + PAGE > start && page < end)
                return false;
        }
        return true;
    };
    for (uint64_t page : candidates) {
        if (!reaches_all(page) || !clear_of_segments(page))
            continue;
        void *where = mmap(reinterpret_cast<void *>(page), PAGE, PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
        if (where == MAP_FAILED)
            continue;
        if (reinterpret_cast<uint64_t>(where) == page)
            return page;
        munmap(where, PAGE);
    }
    return 0;
}

// How the trampoline keeps the vector state, and how big its area is.
// The processor's features come from what the C runtime read at start-up,
// so no cpuid is needed (each one is a trap to the hypervisor in a virtual
// machine).
size_t choose_save_area()
{
    const VectorState &state = vector_state();
    if (!state.xsave) {
        hk_direct_save_kind = 0;
        return 512;
    }
    // The tile state needs a permission the program never has, so it is
    // always in its initial state; leave it out.
    const uint64_t mask = state.components & ~TILE_COMPONENTS;
    hk_direct_save_mask[0] = static_cast<uint32_t>(mask);
    hk_direct_save_mask[1] = static_cast<uint32_t>(mask >> 32);
    hk_direct_save_kind = state.xsavec ? 2 : 1;
    hk_direct_xinuse = state.in_use_readable ? 1 : 0;
    hk_direct_fast_blockers = static_cast<uint32_t>(mask & ~(SSE_COMPONENT | PKRU_COMPONENT));
    return state.save_area_size;
}

// Chooses how the vector state is kept and gives the trampoline its area.
bool prepare_save_area()
{
    size_t size = choose_save_area();
    void *area = save_area;
    if (size > sizeof save_area) {
        area = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (area == MAP_FAILED)
            return false;
    }
    hk_direct_area = reinterpret_cast<uint64_t>(area);
    return true;
}

void trace_gate_mode(int n, const GatePlan &g)
{
    if (!kernel.tracing || kernel.trace_fd < 0)
        return;
    std::string line;
    if (kernel.pid_prefix)
        line = "[pid " + std::to_string(getpid()) + "] ";
    char address[32];
    snprintf(address, sizeof address, "0x%llx", static_cast<unsigned long long>(g.address));
    if (g.recognised)
        line += std::string("direct: ") + GATE_NAMES[n] + " at " + address + "\n";
    else
        line += std::string("trapped: ") + GATE_NAMES[n] + " (" + g.reason + ")\n";
    ssize_t ignored = write(kernel.trace_fd, line.data(), line.size());
    (void)ignored;
}

// Fills the stub page: stub n is `jmp *0(%rip)` followed by the address of
// entry n.  Then it can only be run.
bool fill_stubs(uint64_t page)
{
    unsigned char *stubs = reinterpret_cast<unsigned char *>(page);
    const uint64_t entries = reinterpret_cast<uint64_t>(&hk_direct_entries);
    static const unsigned char jump[6] = {0xff, 0x25, 0, 0, 0, 0};
    for (int n = 0; n < GATE_COUNT; ++n) {
        uint64_t target = entries + static_cast<uint64_t>(n) * STUB_SIZE;
        memcpy(stubs + n * STUB_SIZE, jump, sizeof jump);
        memcpy(stubs + n * STUB_SIZE + sizeof jump, &target, sizeof target);
    }
    return mprotect(stubs, PAGE, PROT_READ | PROT_EXEC) == 0;
}

// Gate g's `int 0x80; ret; ud2` in the (still writable) program becomes
// `jmp stub`.
void write_jump(const GatePlan &g, uint64_t stub)
{
    unsigned char jump[JUMP_SIZE] = {0xe9};
    int32_t displacement = static_cast<int32_t>(static_cast<int64_t>(stub - (g.site + JUMP_SIZE)));
    memcpy(jump + 1, &displacement, sizeof displacement);
    memcpy(reinterpret_cast<void *>(g.site), jump, sizeof jump);
}

// The bytes gate n must consist of to be rewritten; its int 0x80 stands
// JUMP_SIZE bytes before their end.
std::vector<unsigned char> expected_gate_bytes(int n)
{
    std::vector<unsigned char> bytes;
    for (int i = 0; i <= n; ++i)
        bytes.insert(bytes.end(), GATE_MOVES[i].begin(), GATE_MOVES[i].end());
    bytes.insert(bytes.end(), GATE_TAIL, GATE_TAIL + JUMP_SIZE);
    return bytes;
}

}  // namespace

DirectPlan rewrite_gates(const ProgramFile &file, const ProgramImage &image)
{
    DirectPlan plan;
    Symbol symbols[GATE_COUNT];
    bool have_symbols = find_gate_symbols(file, symbols);
    bool any = false;
    for (int n = 0; n < GATE_COUNT; ++n) {
        GatePlan &g = plan.gates[n];
        const Symbol &s = symbols[n];
        g.address = s.value;
        std::vector<unsigned char> expected = expected_gate_bytes(n);
        const Segment *segment = code_segment_of(image, s.value, expected.size());
        if (!have_symbols) {
            g.reason = "no symbol table";
        } else if (!s.found) {
            g.reason = "no symbol";
        } else if (s.ambiguous) {
            g.reason = "more than one symbol";
        } else if (!segment) {
            g.reason = "not in an executable segment";
        } else if (s.size != expected.size() ||
                   memcmp(reinterpret_cast<const void *>(s.value), expected.data(), expected.size()) != 0) {
            g.reason = "bytes differ";
        } else {
            g.recognised = true;
            g.site = s.value + expected.size() - JUMP_SIZE;
            any = true;
        }
    }
    if (!any)
        return plan;
    const char *trouble = nullptr;
    uint64_t stub = 0;
    if (!prepare_save_area()) {
        trouble = "no memory for the vector state";
    } else if ((stub = map_stub_page(plan, image)) == 0) {
        trouble = "no room for a stub within reach";
    } else if (!fill_stubs(stub)) {
        munmap(reinterpret_cast<void *>(stub), PAGE);
        trouble = "stubs not protected";
    }
    if (trouble) {
        for (GatePlan &g : plan.gates) {
            if (g.recognised) {
                g.recognised = false;
                g.reason = trouble;
            }
        }
        return plan;
    }
    plan.stub_page = stub;
    for (int n = 0; n < GATE_COUNT; ++n)
        if (plan.gates[n].recognised)
            write_jump(plan.gates[n], stub + static_cast<uint64_t>(n) * STUB_SIZE);
    return plan;
}

namespace {

// While nothing observes the calls, the one-to-one ones go straight to
// the host from the trampoline.
void fill_host_calls()
{
    if (calls_observed() || kernel.own_fds.empty())
        return;
    const bool fds_fit = kernel.own_fds.size() <= HOST_CALL_OWN_FDS;
    for (int n = 0; n < HOST_CALL_OWN_FDS; ++n) {
        size_t at = fds_fit && static_cast<size_t>(n) < kernel.own_fds.size() ? static_cast<size_t>(n) : 0;
        hk_direct_own_fds_negated[n] = static_cast<int32_t>(0u - static_cast<uint32_t>(kernel.own_fds[at]));
    }
    for (long number = 0; number < HOST_CALL_LIMIT; ++number) {
        int32_t host = host_call(number);
        if (host >= 0 && (fds_fit || !(host & HOST_CALL_CHECKS_FD)))
            hk_direct_host_calls[number] = static_cast<uint16_t>((host & 0xffff) + 1);
    }
}

}  // namespace

void install_direct_gates(const DirectPlan &plan, bool show_modes)
{
    if (plan.stub_page != 0) {
        fill_host_calls();
        hk_direct_stack_top = reinterpret_cast<uint64_t>(direct_stack) + sizeof direct_stack;
        for (int n = 0; n < GATE_COUNT; ++n)
            if (plan.gates[n].recognised)
                hk_direct_sites[n] = plan.gates[n].site;
        direct_stub_page = plan.stub_page;
    }
    if (show_modes)
        for (int n = 0; n < GATE_COUNT; ++n)
            trace_gate_mode(n, plan.gates[n]);
}

uint64_t direct_program_address(uint64_t rip)
{
    const uint64_t entries = reinterpret_cast<uint64_t>(&hk_direct_entries);
    const uint64_t common = reinterpret_cast<uint64_t>(&hk_direct_common);
    const uint64_t ret = reinterpret_cast<uint64_t>(&hk_direct_return);
    const uint64_t end = reinterpret_cast<uint64_t>(&hk_direct_code_end);
    if (hk_direct_current_site != 0)
        return hk_direct_current_site;
    if (direct_stub_page != 0 && rip >= direct_stub_page && rip < direct_stub_page + GATE_COUNT * STUB_SIZE)
        return hk_direct_sites[(rip - direct_stub_page) / STUB_SIZE];
    if (rip >= entries && rip < common)
        return hk_direct_sites[(rip - entries) / STUB_SIZE];
    if (rip == ret)
        return hk_direct_sites[hk_direct_gate] + 1;
    if (rip >= common && rip < end)
        return hk_direct_sites[hk_direct_gate];
    return rip;
}

}  // namespace hk
