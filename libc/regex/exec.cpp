// regexec.  A pattern without back-references runs on the automaton of its
// program, one step per subject byte:
//
// 1. The plain simulation finds the leftmost-longest match.  Each thread
//    carries the position its match began at; the thread list is kept in
//    order of that position (older threads first, a new one is started
//    behind them at every position until a match is found), so the first
//    thread to reach a state is the one with the leftmost start, and no
//    state holds more than one thread.
// 2. When subexpression offsets are asked for, a second pass over the
//    match alone carries every thread's offsets.  Where two threads reach
//    the same state it keeps the one whose offsets come first in POSIX's
//    order: subexpressions from left to right, each starting earlier and
//    then ending later.  A state whose offsets improve passes them on to
//    the states it leads to, at most REVISITS times per step.  This is an
//    approximation of POSIX's rule where a later step would have chosen
//    otherwise; a repeated subexpression reports its last iteration.
//
// A pattern with back-references is searched by backtracking, with an
// explicit stack of REGEX_STACK entries and a budget of REGEX_BUDGET steps
// per call; running out of either gives REG_ESPACE.
//
// A subject that lacks a byte every match must contain is refused after
// one memchr, without a search.
//
// Working memory comes from one block from malloc that every pattern's
// calls share: it is taken at the first call and replaced by a larger one
// only when a call needs more, so repeated calls allocate nothing.
#include <ctype.h>
#include <regex.h>
#include <stdlib.h>
#include <string.h>

#include "libc/regex/program.h"

namespace libc {

namespace {

constexpr int REVISITS = 8;
constexpr size_t REGEX_STACK = 2048;
constexpr long REGEX_BUDGET = 20000000;
// Offsets are kept in 32 bits.
constexpr size_t SUBJECT_MAX = 0x7FFFFFFF;

struct subject {
    const unsigned char *text;
    int32_t length;
    bool not_bol;
    bool not_eol;
    bool newline;
};

bool consumes(const regex_program &prog, const regex_instr &in, unsigned char c)
{
    switch (in.op) {
    case RX_CHAR: return c == in.arg;
    case RX_FOLD: return tolower(c) == in.arg;
    case RX_ANY: return true;
    case RX_ANY_NL: return c != '\n';
    case RX_SET: return regex_set_has(prog.sets[in.arg], c);
    default: return false;
    }
}

bool is_consuming(const regex_instr &in) { return in.op <= RX_SET; }

bool at_bol(const subject &s, int32_t pos)
{
    if (pos == 0)
        return !s.not_bol;
    return s.newline && s.text[pos - 1] == '\n';
}

bool at_eol(const subject &s, int32_t pos)
{
    if (pos == s.length)
        return !s.not_eol;
    return s.newline && s.text[pos] == '\n';
}

// A thread of the plain simulation: a state and where its match began.
struct regex_thread {
    int32_t pc;
    int32_t start;
};

struct regex_work_block {
    unsigned char *bytes;
    size_t size;
};

constinit regex_work_block regex_work = {nullptr, 0};

}  // namespace

unsigned char *regex_work_memory(size_t size)
{
    if (regex_work.size >= size)
        return regex_work.bytes;
    unsigned char *bytes = static_cast<unsigned char *>(malloc(size));
    if (bytes == nullptr)
        return nullptr;
    free(regex_work.bytes);
    regex_work = {bytes, size};
    return bytes;
}

namespace {

size_t round_up(size_t n) { return (n + 15) & ~static_cast<size_t>(15); }

// What one call works with: a stamp per state telling whether the state
// was reached at the current position, and the plain simulation's two
// thread lists and stack.
struct call_memory {
    uint32_t *stamps;
    uint32_t stamp;
    regex_thread *list_a;
    regex_thread *list_b;
    int32_t *stack;
    unsigned char *rest;  // what the pass with offsets or the back-reference search uses
};

size_t plain_bytes(size_t n)
{
    return round_up(n * sizeof(uint32_t)) + 2 * round_up(n * sizeof(regex_thread)) +
           round_up(n * sizeof(int32_t));
}

bool take_call_memory(const regex_program &prog, size_t rest_bytes, call_memory *mem)
{
    size_t n = static_cast<size_t>(prog.count);
    unsigned char *at = regex_work_memory(plain_bytes(n) + rest_bytes);
    if (at == nullptr)
        return false;
    mem->stamps = reinterpret_cast<uint32_t *>(at);
    at += round_up(n * sizeof(uint32_t));
    mem->list_a = reinterpret_cast<regex_thread *>(at);
    at += round_up(n * sizeof(regex_thread));
    mem->list_b = reinterpret_cast<regex_thread *>(at);
    at += round_up(n * sizeof(regex_thread));
    mem->stack = reinterpret_cast<int32_t *>(at);
    at += round_up(n * sizeof(int32_t));
    mem->rest = at;
    memset(mem->stamps, 0, n * sizeof(uint32_t));
    mem->stamp = 0;
    return true;
}

// A fresh stamp for the states reached at the next position (a call
// takes at most two per subject byte, far fewer than 2^32).
void next_stamp(call_memory &mem) { ++mem.stamp; }

// ---- the plain simulation ----

struct plain_run {
    const regex_program *prog;
    call_memory *mem;
    const subject *s;
    regex_thread *list;
    int32_t size;
    int32_t best_start;  // -1 until a match is found
    int32_t best_end;
    bool any_match;      // stop at the first match
};

// Adds the threads that start reaches at pos without consuming anything.
void plain_closure(plain_run &run, int32_t pc, int32_t start, int32_t pos)
{
    const regex_program &prog = *run.prog;
    uint32_t *stamps = run.mem->stamps;
    uint32_t stamp = run.mem->stamp;
    int32_t *stack = run.mem->stack;
    int32_t depth = 0;
    if (stamps[pc] == stamp)
        return;
    stamps[pc] = stamp;
    stack[depth++] = pc;
    auto push = [&](int32_t to) {
        if (stamps[to] != stamp) {
            stamps[to] = stamp;
            stack[depth++] = to;
        }
    };
    while (depth > 0) {
        int32_t at = stack[--depth];
        const regex_instr &in = prog.code[at];
        switch (in.op) {
        case RX_CHAR:
        case RX_FOLD:
        case RX_ANY:
        case RX_ANY_NL:
        case RX_SET:
            run.list[run.size++] = {at, start};
            if (in.loops)
                push(at + 1);
            break;
        case RX_SPLIT:
        case RX_LOOP_STAR:
        case RX_LOOP_PLUS:
            push(at + in.jump);
            push(at + 1);
            break;
        case RX_JUMP:
            push(at + in.jump);
            break;
        case RX_BOL:
            if (at_bol(*run.s, pos))
                push(at + 1);
            break;
        case RX_EOL:
            if (at_eol(*run.s, pos))
                push(at + 1);
            break;
        case RX_MATCH:
            if (run.best_start < 0 || start < run.best_start ||
                (start == run.best_start && pos > run.best_end)) {
                run.best_start = start;
                run.best_end = pos;
            }
            break;
        default:  // RX_SAVE, RX_MARK
            push(at + 1);
            break;
        }
    }
}

// The leftmost-longest match, or false.
bool plain_search(const regex_program &prog, call_memory &mem, const subject &s, bool any_match,
                  int32_t *so, int32_t *eo)
{
    plain_run run = {&prog, &mem, &s, mem.list_a, 0, -1, -1, any_match};
    regex_thread *other = mem.list_b;
    int32_t pos = 0;
    next_stamp(mem);
    if (prog.first_byte >= 0) {
        const void *hit = memchr(s.text, prog.first_byte, static_cast<size_t>(s.length));
        if (hit == nullptr)
            return false;
        pos = static_cast<int32_t>(static_cast<const unsigned char *>(hit) - s.text);
    }
    plain_closure(run, 0, pos, pos);
    for (;;) {
        if (run.best_start >= 0 && (any_match || run.size == 0))
            break;
        if (pos == s.length)
            break;
        unsigned char c = s.text[pos];
        regex_thread *current = run.list;
        int32_t count = run.size;
        run.list = other;
        run.size = 0;
        other = current;
        next_stamp(mem);
        ++pos;
        for (int32_t i = 0; i < count; ++i) {
            const regex_thread &t = current[i];
            if (run.best_start >= 0 && t.start > run.best_start)
                break;
            const regex_instr &in = prog.code[t.pc];
            if (consumes(prog, in, c))
                plain_closure(run, in.loops ? t.pc : t.pc + 1, t.start, pos);
        }
        if (run.best_start < 0) {
            if (run.size == 0 && prog.first_byte >= 0) {
                const void *hit = memchr(s.text + pos, prog.first_byte, static_cast<size_t>(s.length - pos));
                if (hit == nullptr)
                    break;
                pos = static_cast<int32_t>(static_cast<const unsigned char *>(hit) - s.text);
            }
            plain_closure(run, 0, pos, pos);
        }
    }
    if (run.best_start < 0)
        return false;
    *so = run.best_start;
    *eo = run.best_end;
    return true;
}

// Offsets of groups 1 to width / 2: a comes before b in POSIX's order.
// An unset group (-1) comes after a set one; an end of -1 after a start is
// a group still open, which will end later than any closed one.
bool offsets_before(const int32_t *a, const int32_t *b, int32_t width)
{
    for (int32_t i = 0; i < width; i += 2) {
        if (a[i] != b[i]) {
            if (a[i] < 0)
                return false;
            if (b[i] < 0)
                return true;
            return a[i] < b[i];
        }
        if (a[i + 1] != b[i + 1]) {
            if (a[i + 1] < 0)
                return true;
            if (b[i + 1] < 0)
                return false;
            return a[i + 1] > b[i + 1];
        }
    }
    return false;
}

// ---- the pass with offsets ----

struct tagged_run {
    const regex_program *prog;
    call_memory *mem;
    const subject *s;
    int32_t width;      // offsets per thread: two per group reported
    int32_t *offsets;   // width per state, for the states being reached
    int32_t *held;      // width per state, for the current threads
    uint8_t *revisits;
    int32_t *stack;
    int32_t *list;
    int32_t size;
    int32_t *scratch;   // width
};

void tagged_reach(tagged_run &run, int32_t depth_limit, int32_t *depth, int32_t pc, const int32_t *offsets)
{
    const regex_program &prog = *run.prog;
    int32_t *slot = run.offsets + static_cast<size_t>(pc) * static_cast<size_t>(run.width);
    if (run.mem->stamps[pc] != run.mem->stamp) {
        run.mem->stamps[pc] = run.mem->stamp;
        run.revisits[pc] = 0;
        if (is_consuming(prog.code[pc]) || prog.code[pc].op == RX_MATCH)
            run.list[run.size++] = pc;
    } else if (run.revisits[pc] >= REVISITS || !offsets_before(offsets, slot, run.width)) {
        return;
    } else {
        ++run.revisits[pc];
    }
    memcpy(slot, offsets, static_cast<size_t>(run.width) * sizeof(int32_t));
    if (*depth < depth_limit)
        run.stack[(*depth)++] = pc;
}

void tagged_closure(tagged_run &run, int32_t pc, const int32_t *offsets, int32_t pos)
{
    const regex_program &prog = *run.prog;
    int32_t depth = 0;
    int32_t limit = prog.count * (REVISITS + 1);
    int32_t width = run.width;
    tagged_reach(run, limit, &depth, pc, offsets);
    while (depth > 0) {
        int32_t at = run.stack[--depth];
        const regex_instr &in = prog.code[at];
        int32_t *from = run.scratch;
        memcpy(from, run.offsets + static_cast<size_t>(at) * static_cast<size_t>(width),
               static_cast<size_t>(width) * sizeof(int32_t));
        switch (in.op) {
        case RX_CHAR:
        case RX_FOLD:
        case RX_ANY:
        case RX_ANY_NL:
        case RX_SET:
            if (in.loops)
                tagged_reach(run, limit, &depth, at + 1, from);
            break;
        case RX_SPLIT:
        case RX_LOOP_STAR:
        case RX_LOOP_PLUS:
            tagged_reach(run, limit, &depth, at + in.jump, from);
            tagged_reach(run, limit, &depth, at + 1, from);
            break;
        case RX_JUMP:
            tagged_reach(run, limit, &depth, at + in.jump, from);
            break;
        case RX_BOL:
            if (at_bol(*run.s, pos))
                tagged_reach(run, limit, &depth, at + 1, from);
            break;
        case RX_EOL:
            if (at_eol(*run.s, pos))
                tagged_reach(run, limit, &depth, at + 1, from);
            break;
        case RX_SAVE: {
            int32_t slot = in.arg - 2;
            if (slot < width) {
                from[slot] = pos;
                if ((slot & 1) == 0)
                    from[slot + 1] = -1;
            }
            tagged_reach(run, limit, &depth, at + 1, from);
            break;
        }
        case RX_MATCH:
            break;
        default:  // RX_MARK
            tagged_reach(run, limit, &depth, at + 1, from);
            break;
        }
    }
}

size_t tagged_bytes(const regex_program &prog, int32_t width)
{
    size_t n = static_cast<size_t>(prog.count);
    size_t w = static_cast<size_t>(width);
    return 2 * round_up(n * w * sizeof(int32_t)) + round_up(n) +
           round_up(n * (REVISITS + 1) * sizeof(int32_t)) + 2 * round_up(n * sizeof(int32_t)) +
           2 * round_up(w * sizeof(int32_t));
}

// The offsets of groups 1 to width / 2 within the match [so, eo), in
// memory tagged_bytes gives the size of.
bool tagged_search(const regex_program &prog, call_memory &mem, const subject &s, int32_t width,
                   int32_t so, int32_t eo, int32_t **result)
{
    size_t n = static_cast<size_t>(prog.count);
    size_t w = static_cast<size_t>(width);
    size_t offsets_bytes = round_up(n * w * sizeof(int32_t));
    size_t revisit_bytes = round_up(n);
    size_t stack_bytes = round_up(n * (REVISITS + 1) * sizeof(int32_t));
    size_t list_bytes = round_up(n * sizeof(int32_t));
    size_t scratch_bytes = round_up(w * sizeof(int32_t));
    unsigned char *at = mem.rest;
    tagged_run run;
    run.prog = &prog;
    run.mem = &mem;
    run.s = &s;
    run.width = width;
    run.offsets = reinterpret_cast<int32_t *>(at);
    at += offsets_bytes;
    run.held = reinterpret_cast<int32_t *>(at);
    at += offsets_bytes;
    run.revisits = at;
    at += revisit_bytes;
    run.stack = reinterpret_cast<int32_t *>(at);
    at += stack_bytes;
    run.list = reinterpret_cast<int32_t *>(at);
    at += list_bytes;
    int32_t *other_list = reinterpret_cast<int32_t *>(at);
    at += list_bytes;
    run.scratch = reinterpret_cast<int32_t *>(at);
    at += scratch_bytes;
    int32_t *carried = reinterpret_cast<int32_t *>(at);
    run.size = 0;

    for (int32_t i = 0; i < width; ++i)
        carried[i] = -1;
    next_stamp(mem);
    tagged_closure(run, 0, carried, so);
    for (int32_t pos = so; pos < eo; ++pos) {
        unsigned char c = s.text[pos];
        int32_t *current = run.list;
        int32_t count = run.size;
        int32_t *swap = run.held;
        run.held = run.offsets;
        run.offsets = swap;
        run.list = other_list;
        other_list = current;
        run.size = 0;
        next_stamp(mem);
        for (int32_t i = 0; i < count; ++i) {
            int32_t pc = current[i];
            const regex_instr &in = prog.code[pc];
            if (!consumes(prog, in, c))
                continue;
            memcpy(carried, run.held + static_cast<size_t>(pc) * w, w * sizeof(int32_t));
            tagged_closure(run, in.loops ? pc : pc + 1, carried, pos + 1);
        }
    }
    int32_t match = prog.count - 1;
    if (mem.stamps[match] != mem.stamp)
        return false;
    memcpy(carried, run.offsets + static_cast<size_t>(match) * w, w * sizeof(int32_t));
    *result = carried;
    return true;
}

// ---- the back-reference search ----

enum bt_kind : int32_t { BT_CHOICE, BT_RANGE, BT_UNDO };

struct bt_entry {
    bt_kind kind;
    int32_t a;  // CHOICE, RANGE: instruction; UNDO: register
    int32_t b;  // CHOICE: position; RANGE: lowest position; UNDO: old value
    int32_t c;  // RANGE: highest position
};

struct bt_run {
    const regex_program *prog;
    const subject *s;
    int32_t *regs;       // 2 per group from group 1, then the loop registers
    int32_t *best;
    int32_t group_width;
    int32_t reg_count;
    bt_entry *stack;
    size_t depth;
    long budget;
    int32_t best_end;
    bool exhausted;
};

bool bt_push(bt_run &run, bt_entry e)
{
    if (run.depth == REGEX_STACK) {
        run.exhausted = true;
        return false;
    }
    run.stack[run.depth++] = e;
    return true;
}

bool bt_set(bt_run &run, int32_t reg, int32_t value)
{
    if (!bt_push(run, {BT_UNDO, reg, run.regs[reg], 0}))
        return false;
    run.regs[reg] = value;
    return true;
}

bool same_text(const bt_run &run, int32_t at, int32_t from, int32_t length)
{
    const unsigned char *t = run.s->text;
    bool fold = (run.prog->cflags & REG_ICASE) != 0;
    for (int32_t i = 0; i < length; ++i) {
        unsigned char a = t[at + i];
        unsigned char b = t[from + i];
        if (a != b && !(fold && tolower(a) == tolower(b)))
            return false;
    }
    return true;
}

// Tries every way of matching from start, keeping the longest (and among
// those the one whose offsets come first).  False when the budget or the
// stack ran out.
bool bt_from(bt_run &run, int32_t start, bool any_match, bool need_offsets)
{
    const regex_program &prog = *run.prog;
    const subject &s = *run.s;
    int32_t pc = 0;
    int32_t pos = start;
    run.depth = 0;
    for (;;) {
        bool fail = false;
        if (--run.budget < 0) {
            run.exhausted = true;
            return false;
        }
        const regex_instr &in = prog.code[pc];
        switch (in.op) {
        case RX_CHAR:
        case RX_FOLD:
        case RX_ANY:
        case RX_ANY_NL:
        case RX_SET:
            if (in.loops) {
                int32_t end = pos;
                while (end < s.length && consumes(prog, in, s.text[end]))
                    ++end;
                run.budget -= end - pos;
                if (end > pos && !bt_push(run, {BT_RANGE, pc + 1, pos, end - 1}))
                    return false;
                pos = end;
                ++pc;
            } else if (pos < s.length && consumes(prog, in, s.text[pos])) {
                ++pos;
                ++pc;
            } else {
                fail = true;
            }
            break;
        case RX_SPLIT:
            if (!bt_push(run, {BT_CHOICE, pc + in.jump, pos, 0}))
                return false;
            ++pc;
            break;
        case RX_JUMP:
            pc += in.jump;
            break;
        case RX_SAVE: {
            int32_t reg = in.arg - 2;
            if (!bt_set(run, reg, pos))
                return false;
            if ((reg & 1) == 0 && !bt_set(run, reg + 1, -1))
                return false;
            ++pc;
            break;
        }
        case RX_BOL:
            fail = !at_bol(s, pos);
            ++pc;
            break;
        case RX_EOL:
            fail = !at_eol(s, pos);
            ++pc;
            break;
        case RX_BACKREF: {
            int32_t from = run.regs[2 * in.arg - 2];
            int32_t to = run.regs[2 * in.arg - 1];
            if (from < 0 || to < from || s.length - pos < to - from ||
                !same_text(run, pos, from, to - from)) {
                fail = true;
            } else {
                run.budget -= to - from;
                pos += to - from;
                ++pc;
            }
            break;
        }
        case RX_MARK:
            if (!bt_set(run, run.group_width + in.reg, pos))
                return false;
            ++pc;
            break;
        case RX_LOOP_STAR:
            pc += pos != run.regs[run.group_width + in.reg] ? in.jump : 1;
            break;
        case RX_LOOP_PLUS:
            if (pos != run.regs[run.group_width + in.reg]) {
                if (!bt_push(run, {BT_CHOICE, pc + 1, pos, 0}))
                    return false;
                pc += in.jump;
            } else {
                ++pc;
            }
            break;
        case RX_MATCH:
            if (pos > run.best_end ||
                (pos == run.best_end && need_offsets &&
                 offsets_before(run.regs, run.best, run.group_width))) {
                run.best_end = pos;
                memcpy(run.best, run.regs, static_cast<size_t>(run.group_width) * sizeof(int32_t));
            }
            if (any_match || (!need_offsets && pos == s.length))
                return true;
            fail = true;
            break;
        }
        if (!fail)
            continue;
        // Back to the latest choice, undoing register changes on the way.
        for (;;) {
            if (run.depth == 0)
                return true;
            bt_entry &top = run.stack[run.depth - 1];
            if (top.kind == BT_UNDO) {
                run.regs[top.a] = top.b;
                --run.depth;
                continue;
            }
            if (top.kind == BT_CHOICE) {
                pc = top.a;
                pos = top.b;
                --run.depth;
                break;
            }
            pc = top.a;
            pos = top.c;
            if (top.c == top.b)
                --run.depth;
            else
                --top.c;
            break;
        }
    }
}

size_t bt_regs_bytes(const regex_program &prog)
{
    return round_up(static_cast<size_t>(2 * prog.groups + prog.loop_regs) * sizeof(int32_t) + 1);
}

size_t bt_bytes(const regex_program &prog) { return 2 * bt_regs_bytes(prog) + REGEX_STACK * sizeof(bt_entry); }

int bt_search(const regex_program &prog, call_memory &mem, const subject &s, bool any_match,
              bool need_offsets, int32_t *so, int32_t *eo, int32_t **groups)
{
    int32_t group_width = 2 * prog.groups;
    int32_t reg_count = group_width + prog.loop_regs;
    size_t regs_bytes = bt_regs_bytes(prog);
    unsigned char *at = mem.rest;
    bt_run run;
    run.prog = &prog;
    run.s = &s;
    run.regs = reinterpret_cast<int32_t *>(at);
    run.best = reinterpret_cast<int32_t *>(at + regs_bytes);
    run.stack = reinterpret_cast<bt_entry *>(at + 2 * regs_bytes);
    run.group_width = group_width;
    run.reg_count = reg_count;
    run.budget = REGEX_BUDGET;
    run.exhausted = false;
    for (int32_t start = 0; start <= s.length; ++start) {
        for (int32_t i = 0; i < reg_count; ++i)
            run.regs[i] = -1;
        run.best_end = -1;
        bt_from(run, start, any_match, need_offsets);
        if (run.exhausted)
            return REG_ESPACE;
        if (run.best_end >= 0) {
            *so = start;
            *eo = run.best_end;
            *groups = run.best;
            return 0;
        }
    }
    return REG_NOMATCH;
}

}  // namespace

}  // namespace libc

extern "C" {

[[gnu::weak]] int regexec(const regex_t *preg, const char *string, size_t nmatch, regmatch_t pmatch[],
                          int eflags)
{
    using namespace libc;
    regex_program *prog = static_cast<regex_program *>(preg->__re_program);
    if (prog == nullptr)
        return REG_BADPAT;
    size_t length = strlen(string);
    if (length > SUBJECT_MAX)
        return REG_ESPACE;
    subject s = {reinterpret_cast<const unsigned char *>(string), static_cast<int32_t>(length),
                 (eflags & REG_NOTBOL) != 0, (eflags & REG_NOTEOL) != 0,
                 (prog->cflags & REG_NEWLINE) != 0};
    if (prog->cflags & REG_NOSUB)
        nmatch = 0;
    size_t reported = nmatch == 0 ? 0 : nmatch - 1;
    if (reported > static_cast<size_t>(prog->groups))
        reported = static_cast<size_t>(prog->groups);
    // A subject without a byte every match contains needs no search.
    if (prog->needed_byte >= 0 && memchr(string, prog->needed_byte, length) == nullptr)
        return REG_NOMATCH;
    int32_t so, eo;
    int32_t *groups = nullptr;
    int32_t width = static_cast<int32_t>(2 * reported);
    size_t rest = prog->backrefs ? bt_bytes(*prog) : reported > 0 ? tagged_bytes(*prog, width) : 0;
    call_memory mem;
    if (!take_call_memory(*prog, rest, &mem))
        return REG_ESPACE;
    if (prog->backrefs) {
        int result = bt_search(*prog, mem, s, nmatch == 0, reported > 0, &so, &eo, &groups);
        if (result != 0)
            return result;
    } else {
        if (!plain_search(*prog, mem, s, nmatch == 0, &so, &eo))
            return REG_NOMATCH;
        if (reported > 0 && !tagged_search(*prog, mem, s, width, so, eo, &groups))
            return REG_ESPACE;
    }
    if (nmatch == 0)
        return 0;
    pmatch[0].rm_so = so;
    pmatch[0].rm_eo = eo;
    for (size_t i = 1; i < nmatch; ++i) {
        bool known = i <= reported && groups[2 * i - 2] >= 0 && groups[2 * i - 1] >= 0;
        pmatch[i].rm_so = known ? groups[2 * i - 2] : -1;
        pmatch[i].rm_eo = known ? groups[2 * i - 1] : -1;
    }
    return 0;
}

}  // extern "C"
