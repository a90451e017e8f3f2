// regexec.  A pattern without back-references runs on the automaton of its
// program, one step per subject byte:
//
// 1. The plain simulation finds the leftmost-longest match.  Each thread
//    carries the position its match began at; the thread list is kept in
//    order of that position (older threads first, a new one is started
//    behind them at every position until a match is found), so the first
//    thread to reach a state is the one with the leftmost start, and no
//    state holds more than one thread.  The simulation runs as a
//    deterministic automaton built as it goes (see below); a pattern too
//    large for the automaton's cache runs the simulation itself.
// 2. When subexpression offsets are asked for, a second pass over the
//    match alone carries every thread's offsets, keeping of two paths to a
//    state the one POSIX's rule prefers (see "the pass with offsets"); a
//    repeated subexpression reports its last iteration, and a
//    subexpression inside it what it matched within that iteration (-1
//    when it took no part in it).
//
// A pattern with back-references is searched by backtracking, with an
// explicit stack of REGEX_STACK entries and a budget of REGEX_BUDGET steps
// per call; running out of either gives REG_ESPACE.  Of the matches of
// the same length it keeps the first in POSIX's order, comparing the
// subpatterns each took part in.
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

// The first position from pos on that holds byte, or -1.
int32_t find_byte(const subject &s, int32_t pos, int32_t byte)
{
    const void *hit = memchr(s.text + pos, byte, static_cast<size_t>(s.length - pos));
    return hit == nullptr ? -1 : static_cast<int32_t>(static_cast<const unsigned char *>(hit) - s.text);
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

constinit uint32_t regex_automaton_owner = 0;

unsigned char *regex_work_memory(size_t size)
{
    if (regex_work.size >= size)
        return regex_work.bytes;
    // The arena takes back nothing, so a block outgrown is lost for good:
    // growing at least twofold keeps the losses below the final size.
    size_t want = size;
    if (regex_work.size > 0 && regex_work.size <= SIZE_MAX / 2 && want < 2 * regex_work.size)
        want = 2 * regex_work.size;
    unsigned char *bytes = static_cast<unsigned char *>(malloc(want));
    if (bytes == nullptr && want > size) {
        want = size;
        bytes = static_cast<unsigned char *>(malloc(want));
    }
    if (bytes == nullptr)
        return nullptr;
    free(regex_work.bytes);
    regex_work = {bytes, want};
    regex_automaton_owner = 0;
    return bytes;
}

namespace {

// What one call works with: a stamp per state telling whether the state
// was reached at the current position, and the plain simulation's two
// thread lists and stack.
struct call_memory {
    uint32_t *stamps;
    uint32_t stamp;
    regex_thread *list_a;
    regex_thread *list_b;
    int32_t *stack;
    int32_t *starts_a;    // start positions beside the automaton's states
    int32_t *starts_b;
    unsigned char *rest;  // what the pass with offsets or the back-reference search uses
    unsigned char *automaton;  // AUTOMATON_BYTES at the block's start
};

// The cached states of the deterministic automaton live at the start of
// the block, so that a pattern's later calls find them again.
constexpr size_t AUTOMATON_BYTES = 16384;

// The next part of a block being carved up: n items of T, the part
// rounded up to 16 bytes.
template <typename T>
T *carve(unsigned char **at, size_t n)
{
    T *part = reinterpret_cast<T *>(*at);
    *at += regex_round_up(n * sizeof(T));
    return part;
}

size_t plain_bytes(size_t n)
{
    return regex_round_up(n * sizeof(uint32_t)) + 2 * regex_round_up(n * sizeof(regex_thread)) +
           3 * regex_round_up(n * sizeof(int32_t));
}

bool take_call_memory(const regex_program &prog, size_t rest_bytes, call_memory *mem)
{
    size_t n = static_cast<size_t>(prog.count);
    unsigned char *at = regex_work_memory(AUTOMATON_BYTES + plain_bytes(n) + rest_bytes);
    if (at == nullptr)
        return false;
    mem->automaton = at;
    at += AUTOMATON_BYTES;
    mem->stamps = carve<uint32_t>(&at, n);
    mem->list_a = carve<regex_thread>(&at, n);
    mem->list_b = carve<regex_thread>(&at, n);
    mem->stack = carve<int32_t>(&at, n);
    mem->starts_a = carve<int32_t>(&at, n);
    mem->starts_b = carve<int32_t>(&at, n);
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
};

// Follows from pc every instruction that consumes nothing, each state once
// per stamp, for a position whose line context bol and eol give: thread(at)
// for every consuming state reached, in order, and matched() at the match.
template <typename Thread, typename Matched>
void closure(const regex_program &prog, call_memory &mem, int32_t pc, bool bol, bool eol, Thread thread,
             Matched matched)
{
    uint32_t *stamps = mem.stamps;
    uint32_t stamp = mem.stamp;
    int32_t *stack = mem.stack;
    int32_t depth = 0;
    auto push = [&](int32_t to) {
        if (stamps[to] != stamp) {
            stamps[to] = stamp;
            stack[depth++] = to;
        }
    };
    push(pc);
    while (depth > 0) {
        int32_t at = stack[--depth];
        const regex_instr &in = prog.code[at];
        switch (in.op) {
        case RX_CHAR:
        case RX_FOLD:
        case RX_ANY:
        case RX_ANY_NL:
        case RX_SET:
            thread(at);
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
            if (bol)
                push(at + 1);
            break;
        case RX_EOL:
            if (eol)
                push(at + 1);
            break;
        case RX_MATCH:
            matched();
            break;
        default:  // RX_SAVE, RX_MARK
            push(at + 1);
            break;
        }
    }
}

// Adds the threads that start reaches at pos without consuming anything.
void plain_closure(plain_run &run, int32_t pc, int32_t start, int32_t pos)
{
    closure(
        *run.prog, *run.mem, pc, at_bol(*run.s, pos), at_eol(*run.s, pos),
        [&run, start](int32_t at) { run.list[run.size++] = {at, start}; },
        [&run, start, pos] {
            if (run.best_start < 0 || start < run.best_start ||
                (start == run.best_start && pos > run.best_end)) {
                run.best_start = start;
                run.best_end = pos;
            }
        });
}

// The leftmost-longest match, or false.
bool plain_search(const regex_program &prog, call_memory &mem, const subject &s, bool any_match,
                  int32_t *so, int32_t *eo)
{
    plain_run run = {&prog, &mem, &s, mem.list_a, 0, -1, -1};
    regex_thread *other = mem.list_b;
    int32_t pos = 0;
    next_stamp(mem);
    if (prog.first_byte >= 0) {
        pos = find_byte(s, 0, prog.first_byte);
        if (pos < 0)
            return false;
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
            if (regex_consumes(prog, in, c))
                plain_closure(run, in.loops ? t.pc : t.pc + 1, t.start, pos);
        }
        if (run.best_start < 0) {
            if (run.size == 0 && prog.first_byte >= 0) {
                pos = find_byte(s, pos, prog.first_byte);
                if (pos < 0)
                    break;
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

// ---- the deterministic automaton ----
//
// A state of the automaton is a thread list of the plain simulation
// without its start positions: the states in order, and whether new
// threads are still started.  A transition, for a class of bytes and for
// whether the new position is at an end of line, gives the next state,
// where each of its threads came from (an index into the list, or SEED
// for a new thread), and which thread reached the match first, if any.
// The start positions travel beside the automaton, one array per
// position.  States are built when first needed and kept for the
// pattern's later calls; when the cache is full it is emptied and filled
// again from the current state.

constexpr int32_t SEED = -1;
constexpr int32_t NO_SOURCE = -2;
constexpr int32_t UNKNOWN = -1;
constexpr int32_t MIN_STATES = 8;
constexpr int32_t MAX_STATES = 128;
constexpr size_t HASH_SLOTS = 256;  // at least twice MAX_STATES
constexpr size_t POOL_ENTRIES = 1024;

struct dfa_state {
    int32_t list;  // offset in the pool
    int32_t length;
    int32_t seeding;
    int32_t twin;  // the same list without seeding, or UNKNOWN
    uint32_t hash;
};

struct dfa_trans {
    int32_t next;  // UNKNOWN until built
    int32_t sources;
    int32_t match_source;
    int32_t seeded;  // whether a source is SEED
};

struct dfa_cache {
    int32_t classes;
    int32_t max_states;
    int32_t state_count;
    int32_t pool_used;
    int32_t initial[2][2];        // [beginning of line][end of line]
    int32_t initial_match[2][2];  // SEED when the start state's position already matches
    dfa_state *states;
    dfa_trans *trans;
    int32_t *pool;
    int32_t *hash;
};

constinit dfa_cache regex_dfa = {};

void dfa_reset()
{
    regex_dfa.state_count = 0;
    regex_dfa.pool_used = 0;
    for (size_t i = 0; i < HASH_SLOTS; ++i)
        regex_dfa.hash[i] = UNKNOWN;
    for (auto &row : regex_dfa.initial)
        row[0] = row[1] = UNKNOWN;
}

// Lays the cache out for prog; false when too few states would fit.
bool dfa_prepare(const regex_program &prog, call_memory &mem)
{
    if (static_cast<size_t>(prog.count) * 4 > POOL_ENTRIES)
        return false;
    size_t per_state = sizeof(dfa_state) + 2 * static_cast<size_t>(prog.classes) * sizeof(dfa_trans);
    size_t fixed = HASH_SLOTS * sizeof(int32_t) + POOL_ENTRIES * sizeof(int32_t);
    size_t states = (AUTOMATON_BYTES - fixed) / per_state;
    if (states < static_cast<size_t>(MIN_STATES))
        return false;
    if (regex_automaton_owner == prog.serial)
        return true;
    unsigned char *at = mem.automaton;
    regex_dfa.classes = prog.classes;
    regex_dfa.max_states = states > static_cast<size_t>(MAX_STATES) ? MAX_STATES : static_cast<int32_t>(states);
    regex_dfa.hash = reinterpret_cast<int32_t *>(at);
    at += HASH_SLOTS * sizeof(int32_t);
    regex_dfa.pool = reinterpret_cast<int32_t *>(at);
    at += POOL_ENTRIES * sizeof(int32_t);
    regex_dfa.states = reinterpret_cast<dfa_state *>(at);
    at += static_cast<size_t>(regex_dfa.max_states) * sizeof(dfa_state);
    regex_dfa.trans = reinterpret_cast<dfa_trans *>(at);
    dfa_reset();
    regex_automaton_owner = prog.serial;
    return true;
}

uint32_t dfa_hash(const int32_t *list, int32_t length, int32_t seeding)
{
    uint32_t h = 2166136261u ^ static_cast<uint32_t>(seeding);
    for (int32_t i = 0; i < length; ++i)
        h = (h ^ static_cast<uint32_t>(list[i])) * 16777619u;
    return h;
}

// The state of list, made if it is new; UNKNOWN when the cache has no room.
int32_t dfa_intern(const int32_t *list, int32_t length, int32_t seeding)
{
    uint32_t h = dfa_hash(list, length, seeding);
    size_t slot = h & (HASH_SLOTS - 1);
    for (;; slot = (slot + 1) & (HASH_SLOTS - 1)) {
        int32_t id = regex_dfa.hash[slot];
        if (id == UNKNOWN)
            break;
        const dfa_state &st = regex_dfa.states[id];
        if (st.hash == h && st.length == length && st.seeding == seeding &&
            memcmp(regex_dfa.pool + st.list, list, static_cast<size_t>(length) * sizeof(int32_t)) == 0)
            return id;
    }
    if (regex_dfa.state_count == regex_dfa.max_states ||
        static_cast<size_t>(regex_dfa.pool_used + length) > POOL_ENTRIES)
        return UNKNOWN;
    int32_t id = regex_dfa.state_count++;
    dfa_state &st = regex_dfa.states[id];
    st = {regex_dfa.pool_used, length, seeding, UNKNOWN, h};
    memcpy(regex_dfa.pool + st.list, list, static_cast<size_t>(length) * sizeof(int32_t));
    regex_dfa.pool_used += length;
    dfa_trans *t = regex_dfa.trans + static_cast<size_t>(id) * 2 * static_cast<size_t>(regex_dfa.classes);
    for (int32_t i = 0; i < 2 * regex_dfa.classes; ++i)
        t[i] = {UNKNOWN, 0, NO_SOURCE, 0};
    regex_dfa.hash[slot] = id;
    return id;
}

// The list a transition builds: states in mem.list_b (pc, and the index
// of the thread it came from in .start), and the first source to match.
struct dfa_build {
    int32_t count;
    int32_t match_source;
};

// Runs only while a new transition is built; kept out of line so that the
// search loop it would be inlined into stays small.
[[gnu::noinline]] void dfa_closure(const regex_program &prog, call_memory &mem, dfa_build &out, int32_t pc,
                                   int32_t source, bool bol, bool eol)
{
    closure(
        prog, mem, pc, bol, eol, [&mem, &out, source](int32_t at) { mem.list_b[out.count++] = {at, source}; },
        [&out, source] {
            if (out.match_source == NO_SOURCE)
                out.match_source = source;
        });
}

// The start state at a position with the given line context.
int32_t dfa_initial(const regex_program &prog, call_memory &mem, bool bol, bool eol, int32_t *match_source)
{
    int32_t &id = regex_dfa.initial[bol][eol];
    if (id != UNKNOWN) {
        *match_source = regex_dfa.initial_match[bol][eol];
        return id;
    }
    next_stamp(mem);
    dfa_build out = {0, NO_SOURCE};
    dfa_closure(prog, mem, out, 0, SEED, bol, eol);
    int32_t *pcs = mem.stack;  // free again once the closure is done
    for (int32_t i = 0; i < out.count; ++i)
        pcs[i] = mem.list_b[i].pc;
    int32_t made = dfa_intern(pcs, out.count, 1);
    if (made == UNKNOWN) {
        dfa_reset();
        made = dfa_intern(pcs, out.count, 1);
    }
    regex_dfa.initial[bol][eol] = made;
    regex_dfa.initial_match[bol][eol] = out.match_source;
    *match_source = out.match_source;
    return made;
}

// The transition of state id on class k into a position with end-of-line
// context eol.
dfa_trans *dfa_transition(int32_t id, int32_t k, bool eol)
{
    return regex_dfa.trans + (static_cast<size_t>(id) * static_cast<size_t>(regex_dfa.classes) +
                              static_cast<size_t>(k)) * 2 + (eol ? 1 : 0);
}

// Builds t, the transition of state *cur on class k into a position with
// end-of-line context eol.  Sets *cur to the next state and returns the
// sources of its threads (valid until the next call).
const int32_t *dfa_step(const regex_program &prog, call_memory &mem, dfa_trans *t, int32_t *cur, int32_t k,
                        bool eol, int32_t *match_source, int32_t *seeded)
{
    dfa_state from = regex_dfa.states[*cur];
    int32_t *list = reinterpret_cast<int32_t *>(mem.list_a);  // a copy, safe from a reset
    memcpy(list, regex_dfa.pool + from.list, static_cast<size_t>(from.length) * sizeof(int32_t));
    unsigned char c = 0;
    while (prog.byte_class[c] != k)
        ++c;
    bool bol = (prog.cflags & REG_NEWLINE) && c == '\n';
    next_stamp(mem);
    dfa_build out = {0, NO_SOURCE};
    for (int32_t i = 0; i < from.length; ++i) {
        const regex_instr &in = prog.code[list[i]];
        if (regex_consumes(prog, in, c))
            dfa_closure(prog, mem, out, in.loops ? list[i] : list[i] + 1, i, bol, eol);
    }
    if (from.seeding)
        dfa_closure(prog, mem, out, 0, SEED, bol, eol);
    int32_t *pcs = mem.stack;
    for (int32_t i = 0; i < out.count; ++i)
        pcs[i] = mem.list_b[i].pc;
    *match_source = out.match_source;
    *seeded = out.count > 0 && mem.list_b[out.count - 1].start == SEED;
    // Room for the next state and the transition's sources.
    bool room = regex_dfa.state_count < regex_dfa.max_states &&
                static_cast<size_t>(regex_dfa.pool_used + 2 * out.count) <= POOL_ENTRIES;
    int32_t next = room ? dfa_intern(pcs, out.count, from.seeding) : UNKNOWN;
    if (next == UNKNOWN || static_cast<size_t>(regex_dfa.pool_used + out.count) > POOL_ENTRIES) {
        // The cache is emptied; this transition is not kept.
        dfa_reset();
        *cur = dfa_intern(pcs, out.count, from.seeding);
        for (int32_t i = 0; i < out.count; ++i)
            pcs[i] = mem.list_b[i].start;
        return pcs;
    }
    t->next = next;
    t->sources = regex_dfa.pool_used;
    t->match_source = out.match_source;
    t->seeded = *seeded;
    for (int32_t i = 0; i < out.count; ++i)
        regex_dfa.pool[regex_dfa.pool_used + i] = mem.list_b[i].start;
    regex_dfa.pool_used += out.count;
    *cur = next;
    return regex_dfa.pool + t->sources;
}

// The state with the first length threads of state id, without seeding.
int32_t dfa_without_seeding(call_memory &mem, int32_t id, int32_t length)
{
    const dfa_state &st = regex_dfa.states[id];
    if (length == st.length && st.twin != UNKNOWN)
        return st.twin;
    int32_t *list = reinterpret_cast<int32_t *>(mem.list_a);
    memcpy(list, regex_dfa.pool + st.list, static_cast<size_t>(length) * sizeof(int32_t));
    bool whole = length == st.length;
    int32_t made = dfa_intern(list, length, 0);
    if (made == UNKNOWN) {
        dfa_reset();
        return dfa_intern(list, length, 0);
    }
    if (whole)
        regex_dfa.states[id].twin = made;
    return made;
}

// The leftmost-longest match through the automaton: 1 when found, 0 when
// there is none, -1 when the automaton cannot serve this pattern.
int dfa_search(const regex_program &prog, call_memory &mem, const subject &s, bool any_match, int32_t *so,
               int32_t *eo)
{
    if (!dfa_prepare(prog, mem))
        return -1;
    int32_t first_pc = 0;
    while (regex_only_notes(prog.code[first_pc].op))
        ++first_pc;
    int32_t best_start = -1, best_end = -1;
    // While every thread began at the same position (uniform), the start
    // positions are that one value and the arrays are not kept up.
    bool uniform = true;
    int32_t value = 0;
    int32_t *starts = mem.starts_a;
    int32_t *next_starts = mem.starts_b;
    int32_t pos = 0;
    int32_t match_source;
    int32_t cur = dfa_initial(prog, mem, at_bol(s, 0), at_eol(s, 0), &match_source);
    if (match_source != NO_SOURCE) {
        best_start = 0;
        best_end = 0;
    }
    for (;;) {
        const dfa_state *st = &regex_dfa.states[cur];
        if (best_start >= 0) {
            if (any_match)
                break;
            // Threads that began after the best match cannot beat it.
            int32_t keep = st->length;
            if (uniform)
                keep = value > best_start ? 0 : keep;
            else
                while (keep > 0 && starts[keep - 1] > best_start)
                    --keep;
            if (st->seeding || keep < st->length) {
                cur = dfa_without_seeding(mem, cur, keep);
                st = &regex_dfa.states[cur];
            }
            if (st->length == 0)
                break;
        }
        if (pos == s.length)
            break;
        // With no thread but the one a match must begin with, skip to
        // where that byte is.
        if (st->seeding && prog.first_byte >= 0 &&
            (st->length == 0 || (st->length == 1 && regex_dfa.pool[st->list] == first_pc))) {
            int32_t found = find_byte(s, pos, prog.first_byte);
            if (found < 0)
                break;
            if (found > pos) {
                pos = found;
                cur = dfa_initial(prog, mem, at_bol(s, pos), at_eol(s, pos), &match_source);
                uniform = true;
                value = pos;
                if (match_source != NO_SOURCE) {
                    best_start = pos;
                    best_end = pos;
                }
                continue;
            }
        }
        int32_t k = prog.byte_class[s.text[pos]];
        ++pos;
        bool eol = at_eol(s, pos);
        dfa_trans *t = dfa_transition(cur, k, eol);
        const int32_t *sources;
        int32_t seeded;
        if (t->next != UNKNOWN) {
            cur = t->next;
            match_source = t->match_source;
            sources = regex_dfa.pool + t->sources;
            seeded = t->seeded;
        } else {
            sources = dfa_step(prog, mem, t, &cur, k, eol, &match_source, &seeded);
        }
        if (any_match) {
            if (match_source != NO_SOURCE)
                return 1;
            continue;
        }
        int32_t length = regex_dfa.states[cur].length;
        if (match_source != NO_SOURCE) {
            int32_t start = match_source == SEED ? pos : uniform ? value : starts[match_source];
            if (best_start < 0 || start < best_start || (start == best_start && pos > best_end)) {
                best_start = start;
                best_end = pos;
            }
        }
        if (uniform && (!seeded || length == 0))
            continue;
        if (uniform && sources[0] == SEED) {
            value = pos;  // every thread is new
            continue;
        }
        for (int32_t i = 0; i < length; ++i)
            next_starts[i] = sources[i] == SEED ? pos : uniform ? value : starts[sources[i]];
        int32_t *swap = starts;
        starts = next_starts;
        next_starts = swap;
        uniform = starts[0] == starts[length - 1];
        value = starts[0];
    }
    if (best_start < 0)
        return 0;
    *so = best_start;
    *eo = best_end;
    return 1;
}

// ---- the pass with offsets ----
//
// The pass runs the automaton over the match alone, one thread per state,
// each carrying its offsets and loop registers.  Which of two paths to a
// state to keep follows POSIX's rule: the subpatterns (groups,
// repetitions and each iteration) taken in the pattern's order, each as
// long as it can be.  Every subpattern opens and closes at instructions of
// its own, and the depth of a path is the number of subpatterns open on
// it.  Of two paths that reach a state, where they parted:
//
// - the one that closed fewer of the subpatterns open there (whose depth
//   stayed higher since) holds them open longer and is kept;
// - when both came down as low, the one that came down to that depth
//   later is kept (at the latest step where their lowest depths differed,
//   it was the higher);
// - when both came down to it at the same step, the one whose first
//   subpattern opened since comes first in the pattern is kept: it takes
//   part, the other does not.
//
// Paths that parted at an earlier step are compared through a record per
// pair of threads (pair_order), brought up to date at every step; paths
// that parted within the step through the opens and closes on each, kept
// as a tree of the step's events.  An iteration beyond the first that
// consumed nothing ends no path (POSIX gives an empty iteration no place
// but as the first).  The time per byte depends on the pattern only;
// memory is a few arrays per instruction, a record per pair of live
// threads and the step's events.

constexpr int32_t FROM_START = -1;
constexpr int32_t NO_EVENT = -1;
constexpr uint8_t TIE = 2;

struct tag_event {
    int32_t parent;  // the event before it on its path, or NO_EVENT
    int32_t pc;
    int32_t depth;   // after it
    int32_t height;  // events on the path up to it
};

struct pair_order {
    int16_t low[2];    // the lowest depth each path reached since they parted
    uint8_t diverged;  // their lowest depths differed at some step
    uint8_t winner;    // when diverged: 0, 1 or TIE
    uint8_t pref;      // the side to keep on equal terms if it opened anything
    uint8_t opened;    // bit k: side k opened a subpattern since they parted
};

// A path reaching an instruction within the current step.
struct tag_label {
    int32_t origin;  // the thread it comes from, or FROM_START
    int32_t event;   // its latest open or close within the step, or NO_EVENT
    int16_t low;       // its lowest depth within the step
    int16_t depth;
    int16_t open_low;  // its lowest depth when it first opened a subpattern
                       // within the step, or -1
    uint8_t queued;
};

struct tagged_run {
    const regex_program *prog;
    call_memory *mem;
    const subject *s;
    int32_t width;     // offsets kept: two per group reported
    int32_t data;      // ints a thread carries: the offsets, then the loop registers
    int32_t capacity;  // threads at most
    int32_t pos;
    tag_label *labels;  // per instruction
    int32_t *values;    // data per instruction
    // The threads of the last step, and those being reached.
    int32_t most_threads;  // the states that consume
    int32_t count;
    int32_t *pcs;
    int32_t *depths;
    int32_t *held;      // data per thread
    pair_order *order;  // count x count
    int32_t next_count;
    int32_t *next_pcs;
    pair_order *next_order;
    tag_event *events;
    int32_t event_count;
    int32_t event_capacity;
    int32_t *queue;
    int32_t queue_size;
    int32_t *scratch;  // data
    int32_t *origin_data;  // data of the thread being followed, safe from growth
    bool overflow;
};

// A thread's data is a few ints: copied in a loop, not through memcpy.
void copy_data(int32_t *to, const int32_t *from, int32_t n)
{
    for (int32_t i = 0; i < n; ++i)
        to[i] = from[i];
}

bool opens_at(const regex_program &prog, int32_t pc) { return regex_opens(prog.code[pc].op, prog.code[pc].arg); }

// What two paths from one thread did since they parted, from their latest
// events back to the event they share.
struct path_split {
    int32_t low[2];
    int32_t first[2];  // the instruction of each one's first event since, or -1
    bool opened[2];
};

path_split split_paths(const tagged_run &run, int32_t a, int32_t b, int32_t base_depth)
{
    path_split sp = {{INT32_MAX, INT32_MAX}, {-1, -1}, {false, false}};
    int32_t at[2] = {a, b};
    auto step = [&run, &sp, &at](int k) {
        const tag_event &e = run.events[at[k]];
        if (e.depth < sp.low[k])
            sp.low[k] = e.depth;
        sp.first[k] = e.pc;
        sp.opened[k] = sp.opened[k] || opens_at(*run.prog, e.pc);
        at[k] = e.parent;
    };
    auto height = [&run](int32_t e) { return e == NO_EVENT ? 0 : run.events[e].height; };
    while (height(at[0]) > height(at[1]))
        step(0);
    while (height(at[1]) > height(at[0]))
        step(1);
    while (at[0] != at[1]) {
        step(0);
        step(1);
    }
    int32_t shared = at[0] == NO_EVENT ? base_depth : run.events[at[0]].depth;
    for (int k = 0; k < 2; ++k)
        if (shared < sp.low[k])
            sp.low[k] = shared;
    return sp;
}

// Which side's first event since they parted comes first in the pattern
// and opens something: 0, 1, or TIE when neither opens anything.
uint8_t earlier_open(const tagged_run &run, const path_split &sp)
{
    bool open0 = sp.first[0] >= 0 && opens_at(*run.prog, sp.first[0]);
    bool open1 = sp.first[1] >= 0 && opens_at(*run.prog, sp.first[1]);
    if (open0 && open1)
        return sp.first[0] == sp.first[1] ? TIE : sp.first[0] < sp.first[1] ? 0 : 1;
    return open0 ? 0 : open1 ? 1 : TIE;
}

// Which of two paths to one instruction to keep: 0, 1 or TIE.
uint8_t tag_compare(const tagged_run &run, const tag_label &a, const tag_label &b)
{
    if (a.origin == b.origin) {
        int32_t base = a.origin == FROM_START ? 0 : run.depths[a.origin];
        path_split sp = split_paths(run, a.event, b.event, base);
        if (sp.low[0] != sp.low[1])
            return sp.low[0] > sp.low[1] ? 0 : 1;
        return earlier_open(run, sp);
    }
    const pair_order &p = run.order[static_cast<size_t>(a.origin) * static_cast<size_t>(run.capacity) +
                                    static_cast<size_t>(b.origin)];
    int32_t low0 = p.low[0] < a.low ? p.low[0] : a.low;
    int32_t low1 = p.low[1] < b.low ? p.low[1] : b.low;
    if (low0 != low1)
        return low0 > low1 ? 0 : 1;
    if (p.diverged)
        return p.winner;
    // Only what was opened before the subpattern open at their common depth
    // closed counts: past it the two paths go on alike.
    bool opened[2] = {(p.opened & 1) != 0 || a.open_low >= p.low[0], (p.opened & 2) != 0 || b.open_low >= p.low[1]};
    if (opened[p.pref])
        return p.pref;
    return opened[1 - p.pref] ? static_cast<uint8_t>(1 - p.pref) : TIE;
}

// The threads' arrays, and the events of a step, live in blocks of their
// own that grow (at least twofold) as a call needs, kept for later calls
// like the working memory.
struct grown_block {
    unsigned char *bytes;
    size_t size;
};

constinit grown_block regex_thread_memory = {nullptr, 0};
constinit grown_block regex_event_memory = {nullptr, 0};

size_t thread_bytes(size_t capacity, size_t data)
{
    return 3 * regex_round_up(capacity * sizeof(int32_t)) + regex_round_up(capacity * data * sizeof(int32_t)) +
           2 * regex_round_up(capacity * capacity * sizeof(pair_order));
}

// As many threads, up to most, as size bytes hold.
int32_t threads_fitting(size_t size, size_t data, int32_t most)
{
    int32_t low = 0, high = most;
    while (low < high) {
        int32_t middle = low + (high - low + 1) / 2;
        if (thread_bytes(static_cast<size_t>(middle), data) <= size)
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

void lay_out_threads(tagged_run &run, unsigned char *at, int32_t capacity)
{
    size_t c = static_cast<size_t>(capacity);
    run.capacity = capacity;
    run.pcs = carve<int32_t>(&at, c);
    run.next_pcs = carve<int32_t>(&at, c);
    run.depths = carve<int32_t>(&at, c);
    run.held = carve<int32_t>(&at, c * static_cast<size_t>(run.data));
    run.order = carve<pair_order>(&at, c * c);
    run.next_order = carve<pair_order>(&at, c * c);
}

// Room for at least needed threads, keeping those of the last step and
// those reached so far.
bool tag_room_for_threads(tagged_run &run, int32_t needed)
{
    if (needed <= run.capacity)
        return true;
    int32_t capacity = run.capacity * 2 > needed ? run.capacity * 2 : needed;
    if (capacity > run.most_threads)
        capacity = run.most_threads;
    size_t d = static_cast<size_t>(run.data);
    // The capacity is bounded by this pattern's states, so the bytes must
    // double too: a block outgrown by a little every time would lose more
    // of the arena than it holds.
    size_t size = thread_bytes(static_cast<size_t>(capacity), d);
    size_t want = size;
    if (regex_thread_memory.size <= SIZE_MAX / 2 && want < 2 * regex_thread_memory.size)
        want = 2 * regex_thread_memory.size;
    unsigned char *bytes = static_cast<unsigned char *>(malloc(want));
    if (bytes == nullptr && want > size) {
        want = size;
        bytes = static_cast<unsigned char *>(malloc(want));
    }
    if (bytes == nullptr)
        return false;
    capacity = threads_fitting(want, d, run.most_threads);
    tagged_run old = run;
    lay_out_threads(run, bytes, capacity);
    size_t count = static_cast<size_t>(run.count);
    memcpy(run.pcs, old.pcs, count * sizeof(int32_t));
    memcpy(run.next_pcs, old.next_pcs, static_cast<size_t>(run.next_count) * sizeof(int32_t));
    memcpy(run.depths, old.depths, count * sizeof(int32_t));
    memcpy(run.held, old.held, count * d * sizeof(int32_t));
    for (size_t i = 0; i < count; ++i)
        memcpy(run.order + i * static_cast<size_t>(capacity), old.order + i * static_cast<size_t>(old.capacity),
               count * sizeof(pair_order));
    free(regex_thread_memory.bytes);
    regex_thread_memory = {bytes, want};
    return true;
}

bool tag_more_events(tagged_run &run)
{
    size_t capacity = run.event_capacity < 64 ? 64 : 2 * static_cast<size_t>(run.event_capacity);
    tag_event *events = static_cast<tag_event *>(malloc(capacity * sizeof(tag_event)));
    if (events == nullptr)
        return false;
    memcpy(events, run.events, static_cast<size_t>(run.event_count) * sizeof(tag_event));
    free(regex_event_memory.bytes);
    regex_event_memory = {reinterpret_cast<unsigned char *>(events), capacity * sizeof(tag_event)};
    run.events = events;
    run.event_capacity = static_cast<int32_t>(capacity);
    return true;
}

void tag_offer(tagged_run &run, int32_t pc, const tag_label &label, const int32_t *data)
{
    call_memory &mem = *run.mem;
    tag_label &here = run.labels[pc];
    bool queued = false;  // every instruction is off the queue between steps
    if (mem.stamps[pc] != mem.stamp) {
        mem.stamps[pc] = mem.stamp;
        if (is_consuming(run.prog->code[pc])) {
            if (!tag_room_for_threads(run, run.next_count + 1)) {
                run.overflow = true;
                return;
            }
            run.next_pcs[run.next_count++] = pc;
        }
    } else if (tag_compare(run, here, label) != 1) {
        return;
    } else {
        queued = here.queued;
    }
    here = label;
    here.queued = 1;
    copy_data(run.values + static_cast<size_t>(pc) * static_cast<size_t>(run.data), data, run.data);
    if (!queued)
        run.queue[run.queue_size++] = pc;
}

// The label after the event of instruction pc, at the given depth.
bool tag_event_label(tagged_run &run, tag_label *label, int32_t pc, int32_t depth)
{
    if (run.event_count == run.event_capacity && !tag_more_events(run)) {
        run.overflow = true;
        return false;
    }
    int32_t height = label->event == NO_EVENT ? 1 : run.events[label->event].height + 1;
    run.events[run.event_count] = {label->event, pc, depth, height};
    label->event = run.event_count++;
    label->depth = static_cast<int16_t>(depth);
    if (depth < label->low)
        label->low = static_cast<int16_t>(depth);
    if (opens_at(*run.prog, pc) && label->open_low < 0)
        label->open_low = label->low;
    return true;
}

// Follows the paths from instruction at, whose label and data are taken.
void tag_follow(tagged_run &run, int32_t at)
{
    const regex_program &prog = *run.prog;
    const regex_instr &in = prog.code[at];
    tag_label label = run.labels[at];
    run.labels[at].queued = 0;
    int32_t *data = run.scratch;
    copy_data(data, run.values + static_cast<size_t>(at) * static_cast<size_t>(run.data), run.data);
    int32_t pos = run.pos;
    int32_t *regs = data + run.width;
    if (regex_opens(in.op, in.arg) && !tag_event_label(run, &label, at, label.depth + 1))
        return;
    if (regex_closes(in.op, in.arg) && !tag_event_label(run, &label, at, label.depth - 1))
        return;
    if (is_consuming(in)) {
        if (in.loops)
            tag_offer(run, at + 1, label, data);
        return;
    }
    switch (in.op) {
    case RX_SPLIT:
        // The branch at +1 comes first in the pattern: it is followed first.
        tag_offer(run, at + in.jump, label, data);
        tag_offer(run, at + 1, label, data);
        return;
    case RX_JUMP:
        tag_offer(run, at + in.jump, label, data);
        return;
    case RX_BOL:
        if (at_bol(*run.s, pos))
            tag_offer(run, at + 1, label, data);
        return;
    case RX_EOL:
        if (at_eol(*run.s, pos))
            tag_offer(run, at + 1, label, data);
        return;
    case RX_SAVE: {
        int32_t slot = in.arg - 2;
        if ((slot & 1) == 0) {
            int32_t end = slot + 2 + 2 * in.jump;
            for (int32_t i = slot + 1; i < end && i < run.width; ++i)
                data[i] = -1;
        }
        if (slot < run.width)
            data[slot] = pos;
        tag_offer(run, at + 1, label, data);
        return;
    }
    case RX_MARK:
    case RX_COPY_OPEN:
        regs[in.reg] = pos;
        tag_offer(run, at + 1, label, data);
        return;
    case RX_LOOP_ENTER:
        regs[in.reg + 1] = pos;
        tag_offer(run, at + 1, label, data);
        return;
    case RX_LOOP_STAR:
    case RX_LOOP_PLUS: {
        bool empty = regs[in.reg] == pos;
        bool first = regs[in.reg] == regs[in.reg + 1];
        if (empty) {
            if (first)
                tag_offer(run, at + 1, label, data);
        } else if (in.op == RX_LOOP_STAR) {
            tag_offer(run, at + in.jump, label, data);
        } else {
            tag_offer(run, at + 1, label, data);
            tag_offer(run, at + in.jump, label, data);
        }
        return;
    }
    case RX_COPY_CLOSE:
        if (regs[in.reg] != pos || in.arg == COPY_ANY)
            tag_offer(run, at + 1, label, data);
        else if (in.arg == COPY_FIRST)
            tag_offer(run, at + in.jump, label, data);
        return;
    case RX_REPEAT_OPEN:
    case RX_REPEAT_CLOSE:
        tag_offer(run, at + 1, label, data);
        return;
    default:  // RX_MATCH
        return;
    }
}

pair_order flipped(pair_order p)
{
    pair_order f = p;
    f.low[0] = p.low[1];
    f.low[1] = p.low[0];
    f.winner = p.winner == TIE ? TIE : static_cast<uint8_t>(1 - p.winner);
    f.pref = static_cast<uint8_t>(1 - p.pref);
    f.opened = static_cast<uint8_t>(((p.opened & 1) << 1) | ((p.opened & 2) >> 1));
    return f;
}

void set_next_order(tagged_run &run, int32_t i, int32_t j, pair_order p)
{
    size_t n = static_cast<size_t>(run.capacity);
    run.next_order[static_cast<size_t>(i) * n + static_cast<size_t>(j)] = p;
    run.next_order[static_cast<size_t>(j) * n + static_cast<size_t>(i)] = flipped(p);
}

// The record of two threads whose paths parted within this step.
pair_order order_within_step(const tagged_run &run, int32_t i, int32_t j)
{
    const tag_label &a = run.labels[run.next_pcs[i]];
    const tag_label &b = run.labels[run.next_pcs[j]];
    int32_t base = a.origin == FROM_START ? 0 : run.depths[a.origin];
    path_split sp = split_paths(run, a.event, b.event, base);
    pair_order p;
    p.low[0] = static_cast<int16_t>(sp.low[0]);
    p.low[1] = static_cast<int16_t>(sp.low[1]);
    p.diverged = sp.low[0] != sp.low[1];
    p.winner = sp.low[0] > sp.low[1] ? 0 : sp.low[0] < sp.low[1] ? 1 : TIE;
    // The side on the branch that comes first in the pattern: the one whose
    // first event since, or else whose state, comes first.
    int32_t lead0 = sp.first[0] >= 0 ? sp.first[0] : run.next_pcs[i];
    int32_t lead1 = sp.first[1] >= 0 ? sp.first[1] : run.next_pcs[j];
    p.pref = lead0 < lead1 ? 0 : 1;
    p.opened = static_cast<uint8_t>((sp.opened[0] ? 1 : 0) | (sp.opened[1] ? 2 : 0));
    return p;
}

// The record of two threads from different threads of the last step.
pair_order order_across_steps(const tagged_run &run, int32_t i, int32_t j)
{
    const tag_label &a = run.labels[run.next_pcs[i]];
    const tag_label &b = run.labels[run.next_pcs[j]];
    pair_order p = run.order[static_cast<size_t>(a.origin) * static_cast<size_t>(run.capacity) +
                             static_cast<size_t>(b.origin)];
    bool opened0 = a.open_low >= p.low[0], opened1 = b.open_low >= p.low[1];
    if (a.low < p.low[0])
        p.low[0] = a.low;
    if (b.low < p.low[1])
        p.low[1] = b.low;
    if (p.low[0] != p.low[1]) {
        p.diverged = 1;
        p.winner = p.low[0] > p.low[1] ? 0 : 1;
    }
    p.opened = static_cast<uint8_t>(p.opened | (opened0 ? 1 : 0) | (opened1 ? 2 : 0));
    return p;
}

// Follows every path from one thread of the last step (or from the start).
void tag_from(tagged_run &run, int32_t origin, int32_t pc, const int32_t *data, int32_t depth)
{
    tag_label start = {origin, NO_EVENT, static_cast<int16_t>(depth), static_cast<int16_t>(depth), -1, 0};
    copy_data(run.origin_data, data, run.data);
    tag_offer(run, pc, start, run.origin_data);
    while (run.queue_size > 0 && !run.overflow)
        tag_follow(run, run.queue[--run.queue_size]);
    run.queue_size = 0;
}

// Makes the threads reached the current ones.
void tag_advance(tagged_run &run)
{
    for (int32_t i = 0; i < run.next_count; ++i) {
        int32_t origin = run.labels[run.next_pcs[i]].origin;
        for (int32_t j = i + 1; j < run.next_count; ++j) {
            bool within = run.labels[run.next_pcs[j]].origin == origin;
            set_next_order(run, i, j, within ? order_within_step(run, i, j) : order_across_steps(run, i, j));
        }
    }
    size_t d = static_cast<size_t>(run.data);
    for (int32_t i = 0; i < run.next_count; ++i) {
        int32_t pc = run.next_pcs[i];
        run.pcs[i] = pc;
        run.depths[i] = run.labels[pc].depth;
        copy_data(run.held + static_cast<size_t>(i) * d, run.values + static_cast<size_t>(pc) * d, run.data);
    }
    run.count = run.next_count;
    run.next_count = 0;
    pair_order *swap = run.order;
    run.order = run.next_order;
    run.next_order = swap;
}

int32_t consuming_count(const regex_program &prog)
{
    int32_t count = 0;
    for (int32_t i = 0; i < prog.count; ++i)
        count += is_consuming(prog.code[i]) ? 1 : 0;
    return count;
}

size_t tagged_bytes(const regex_program &prog, int32_t width)
{
    size_t n = static_cast<size_t>(prog.count);
    size_t d = static_cast<size_t>(width + prog.loop_regs);
    return regex_round_up(n * sizeof(tag_label)) + regex_round_up(n * d * sizeof(int32_t)) +
           regex_round_up(n * sizeof(int32_t)) + 2 * regex_round_up(d * sizeof(int32_t));
}

// The offsets of groups 1 to width / 2 within the match [so, eo), in
// memory tagged_bytes gives the size of and the blocks of their own;
// false when malloc cannot give those.
bool tagged_search(const regex_program &prog, call_memory &mem, const subject &s, int32_t width,
                   int32_t so, int32_t eo, int32_t **result)
{
    size_t n = static_cast<size_t>(prog.count);
    size_t d = static_cast<size_t>(width + prog.loop_regs);
    unsigned char *at = mem.rest;
    tagged_run run;
    run.prog = &prog;
    run.mem = &mem;
    run.s = &s;
    run.width = width;
    run.data = static_cast<int32_t>(d);
    run.labels = carve<tag_label>(&at, n);
    run.values = carve<int32_t>(&at, n * d);
    run.queue = carve<int32_t>(&at, n);
    run.most_threads = consuming_count(prog);
    lay_out_threads(run, regex_thread_memory.bytes, threads_fitting(regex_thread_memory.size, d, run.most_threads));
    run.events = reinterpret_cast<tag_event *>(regex_event_memory.bytes);
    run.event_capacity = static_cast<int32_t>(regex_event_memory.size / sizeof(tag_event));
    run.scratch = carve<int32_t>(&at, d);
    run.origin_data = carve<int32_t>(&at, d);
    run.count = 0;
    run.next_count = 0;
    run.queue_size = 0;
    run.overflow = false;
    for (size_t i = 0; i < n; ++i)
        run.labels[i].queued = 0;

    int32_t *start = run.scratch;  // no thread holds anything yet
    for (size_t i = 0; i < d; ++i)
        start[i] = -1;
    next_stamp(mem);
    run.pos = so;
    run.event_count = 0;
    tag_from(run, FROM_START, 0, start, 0);
    int32_t match = prog.count - 1;
    for (int32_t pos = so; pos < eo && !run.overflow; ++pos) {
        tag_advance(run);
        unsigned char c = s.text[pos];
        next_stamp(mem);
        run.pos = pos + 1;
        run.event_count = 0;
        for (int32_t i = 0; i < run.count && !run.overflow; ++i) {
            const regex_instr &in = prog.code[run.pcs[i]];
            if (regex_consumes(prog, in, c))
                tag_from(run, i, in.loops ? run.pcs[i] : run.pcs[i] + 1, run.held + static_cast<size_t>(i) * d,
                         run.depths[i]);
        }
    }
    if (run.overflow || mem.stamps[match] != mem.stamp)
        return false;
    memcpy(run.scratch, run.values + static_cast<size_t>(match) * d, d * sizeof(int32_t));
    *result = run.scratch;
    return true;
}

// ---- the back-reference search ----

enum bt_kind : int32_t { BT_CHOICE, BT_RANGE, BT_UNDO };

struct bt_entry {
    bt_kind kind;
    int32_t a;  // CHOICE, RANGE: instruction; UNDO: register
    int32_t b;  // CHOICE: position; RANGE: lowest position; UNDO: old value
    int32_t c;  // RANGE: highest position
    int32_t d;  // CHOICE, RANGE: the events on the path
};

// An open or close on the path being tried.
struct bt_event {
    int32_t pc;
    int32_t pos;
};

// A subpattern a path took part in: its number in the pattern, which
// iteration of the repetition around it it is (0 for others), where it
// began and ended, and the subpattern it is in (an index among the
// path's, or -1).
struct bt_part {
    int32_t sub;
    int32_t iteration;
    int32_t start;
    int32_t end;
    int32_t parent;
};

// A path's subpatterns in the order they opened.
struct bt_parts {
    bt_part *parts;
    int32_t count;
};

struct bt_run {
    const regex_program *prog;
    const subject *s;
    // 2 per group from group 1, then the loop registers, then for each
    // group the clock at its latest start.
    int32_t *regs;
    int32_t *best;
    int32_t *reported;   // a match's offsets as reported
    int32_t *enclosing;  // per group from 1, the nearest group around it, or 0
    int32_t group_width;
    int32_t clock_regs;  // where the start clocks begin
    int32_t clock;       // counts the group starts passed
    bt_entry *stack;
    size_t depth;
    long budget;
    int32_t best_end;
    bool exhausted;
    bt_event *events;  // the path's
    int32_t event_count;
    int32_t event_capacity;
    int32_t part_capacity;  // half the events: a match has closed every part it opened
    bt_parts tried;    // the path's subpatterns at a match
    bt_parts kept;     // the best match's
    int32_t *twins;    // per part tried: the part kept at the same place, or -1
    int32_t *scratch;  // 2 per part: the parts open and their iterations so far; then for two chains of parts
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
    if (!bt_push(run, {BT_UNDO, reg, run.regs[reg], 0, 0}))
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

// The offsets of the match the registers hold, as reported: a
// back-reference to a group nested in a repeated one matches what the
// group last matched, even in an earlier iteration, but the offsets
// reported are those within the outer group's last iteration, so a group
// that last started before the group around it did is reported unset.
void bt_report(bt_run &run)
{
    int32_t *out = run.reported;
    memcpy(out, run.regs, static_cast<size_t>(run.group_width) * sizeof(int32_t));
    for (int32_t g = 1; 2 * g <= run.group_width; ++g) {
        int32_t outer = run.enclosing[g];
        if (outer == 0)
            continue;
        bool stale = out[2 * outer - 2] < 0 ||
                     run.regs[run.clock_regs + g - 1] < run.regs[run.clock_regs + outer - 1];
        if (stale) {
            out[2 * g - 2] = -1;
            out[2 * g - 1] = -1;
        }
    }
}

// The path's events and what a match makes of them live in a block of
// their own, grown (at least twofold) as a path needs and kept for later
// calls.
constinit grown_block regex_history_memory = {nullptr, 0};

size_t history_bytes(size_t capacity)
{
    size_t parts = capacity / 2;
    return regex_round_up(capacity * sizeof(bt_event)) + 2 * regex_round_up(parts * sizeof(bt_part)) +
           3 * regex_round_up(parts * sizeof(int32_t));
}

void lay_out_history(bt_run &run, unsigned char *at, size_t capacity)
{
    size_t parts = capacity / 2;
    run.event_capacity = static_cast<int32_t>(capacity);
    run.part_capacity = static_cast<int32_t>(parts);
    run.events = carve<bt_event>(&at, capacity);
    run.tried.parts = carve<bt_part>(&at, parts);
    run.kept.parts = carve<bt_part>(&at, parts);
    run.twins = carve<int32_t>(&at, parts);
    run.scratch = carve<int32_t>(&at, 2 * parts);
}

// Room for more events, keeping the path's and the best match's parts.
bool bt_more_events(bt_run &run)
{
    size_t capacity = run.event_capacity < 64 ? 64 : 2 * static_cast<size_t>(run.event_capacity);
    if (capacity > static_cast<size_t>(INT32_MAX / 2))
        return false;
    unsigned char *bytes = static_cast<unsigned char *>(malloc(history_bytes(capacity)));
    if (bytes == nullptr)
        return false;
    bt_run old = run;
    lay_out_history(run, bytes, capacity);
    memcpy(run.events, old.events, static_cast<size_t>(run.event_count) * sizeof(bt_event));
    memcpy(run.kept.parts, old.kept.parts, static_cast<size_t>(run.kept.count) * sizeof(bt_part));
    free(regex_history_memory.bytes);
    regex_history_memory = {bytes, history_bytes(capacity)};
    return true;
}

bool bt_note(bt_run &run, int32_t pc, int32_t pos)
{
    if (run.event_count == run.event_capacity && !bt_more_events(run)) {
        run.exhausted = true;
        return false;
    }
    run.events[run.event_count++] = {pc, pos};
    return true;
}

// The subpatterns of the path's events at a match; false if they are more
// than the parts' room (never, since each part's close is an event too).
bool bt_collect(const bt_run &run, bt_parts *out)
{
    const regex_program &prog = *run.prog;
    int32_t *open = run.scratch;  // the parts open, innermost last
    int32_t *iterations = run.scratch + run.part_capacity;
    int32_t depth = 0;
    out->count = 0;
    for (int32_t i = 0; i < run.event_count; ++i) {
        const bt_event &e = run.events[i];
        const regex_instr &in = prog.code[e.pc];
        if (regex_opens(in.op, in.arg)) {
            if (out->count == run.part_capacity)
                return false;
            int32_t parent = depth > 0 ? open[depth - 1] : -1;
            int32_t k = out->count++;
            bool iteration = in.op == RX_MARK || in.op == RX_COPY_OPEN;
            out->parts[k] = {in.sub, iteration && parent >= 0 ? iterations[parent]++ : 0, e.pos, -1, parent};
            iterations[k] = 0;
            open[depth++] = k;
        } else if (depth > 0) {
            out->parts[open[--depth]].end = e.pos;
        }
    }
    return true;
}

// Where part i of the path tried stands against part j of the match
// kept, in the pattern's order of subpatterns (each iteration a place of
// its own): below 0 before, above 0 after, 0 the same place.  Every
// part opened before them has its twin.
int bt_place(const bt_run &run, int32_t i, int32_t j)
{
    int32_t *chain_i = run.scratch;
    int32_t *chain_j = run.scratch + run.part_capacity;
    int32_t ni = 0, nj = 0;
    for (int32_t k = i; k >= 0; k = run.tried.parts[k].parent)
        chain_i[ni++] = k;
    for (int32_t k = j; k >= 0; k = run.kept.parts[k].parent)
        chain_j[nj++] = k;
    while (ni > 0 && nj > 0) {
        int32_t a = chain_i[--ni], b = chain_j[--nj];
        if (a < i && run.twins[a] == b)
            continue;
        const bt_part &pa = run.tried.parts[a];
        const bt_part &pb = run.kept.parts[b];
        if (pa.sub != pb.sub)
            return pa.sub < pb.sub ? -1 : 1;
        if (pa.iteration != pb.iteration)
            return pa.iteration < pb.iteration ? -1 : 1;
        return 0;
    }
    return ni > 0 ? 1 : nj > 0 ? -1 : 0;
}

// Whether the path tried comes before the match kept in POSIX's order:
// at the first place where they differ, its subpattern is longer, or
// takes part where the other's does not.
bool bt_tried_first(bt_run &run)
{
    const bt_parts &a = run.tried;
    const bt_parts &b = run.kept;
    int32_t i = 0, j = 0;
    for (;;) {
        if (i == a.count || j == b.count)
            return j == b.count && i < a.count;
        int place = bt_place(run, i, j);
        if (place != 0)
            return place < 0;
        int32_t la = a.parts[i].end - a.parts[i].start, lb = b.parts[j].end - b.parts[j].start;
        if (la != lb)
            return la > lb;
        run.twins[i++] = j++;
    }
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
    run.event_count = 0;
    for (;;) {
        bool fail = false;
        if (--run.budget < 0) {
            run.exhausted = true;
            return false;
        }
        const regex_instr &in = prog.code[pc];
        if (need_offsets && (regex_opens(in.op, in.arg) || regex_closes(in.op, in.arg)) && !bt_note(run, pc, pos))
            return false;
        switch (in.op) {
        case RX_CHAR:
        case RX_FOLD:
        case RX_ANY:
        case RX_ANY_NL:
        case RX_SET:
            if (in.loops) {
                int32_t end = pos;
                while (end < s.length && regex_consumes(prog, in, s.text[end]))
                    ++end;
                run.budget -= end - pos;
                if (end > pos && !bt_push(run, {BT_RANGE, pc + 1, pos, end - 1, run.event_count}))
                    return false;
                pos = end;
                ++pc;
            } else if (pos < s.length && regex_consumes(prog, in, s.text[pos])) {
                ++pos;
                ++pc;
            } else {
                fail = true;
            }
            break;
        case RX_SPLIT:
            if (!bt_push(run, {BT_CHOICE, pc + in.jump, pos, 0, run.event_count}))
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
            if ((reg & 1) == 0 && (!bt_set(run, reg + 1, -1) || !bt_set(run, run.clock_regs + reg / 2, ++run.clock)))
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
        case RX_COPY_OPEN:
            if (!bt_set(run, run.group_width + in.reg, pos))
                return false;
            ++pc;
            break;
        case RX_LOOP_ENTER:
            if (!bt_set(run, run.group_width + in.reg + 1, pos))
                return false;
            ++pc;
            break;
        case RX_REPEAT_OPEN:
        case RX_REPEAT_CLOSE:
            ++pc;
            break;
        case RX_COPY_CLOSE:
            if (pos != run.regs[run.group_width + in.reg] || in.arg == COPY_ANY)
                ++pc;
            else if (in.arg == COPY_FIRST)
                pc += in.jump;
            else
                fail = true;
            break;
        case RX_LOOP_STAR:
        case RX_LOOP_PLUS: {
            int32_t mark = run.regs[run.group_width + in.reg];
            if (pos == mark) {
                // An empty iteration ends the loop, and only as its first.
                fail = mark != run.regs[run.group_width + in.reg + 1];
                ++pc;
            } else if (in.op == RX_LOOP_STAR) {
                pc += in.jump;
            } else {
                if (!bt_push(run, {BT_CHOICE, pc + 1, pos, 0, run.event_count}))
                    return false;
                pc += in.jump;
            }
            break;
        }
        case RX_MATCH: {
            bool better = pos > run.best_end;
            if (need_offsets && pos >= run.best_end) {
                if (!bt_collect(run, &run.tried)) {
                    run.exhausted = true;
                    return false;
                }
                better = better || bt_tried_first(run);
            }
            if (better) {
                run.best_end = pos;
                if (need_offsets) {
                    bt_report(run);
                    memcpy(run.best, run.reported, static_cast<size_t>(run.group_width) * sizeof(int32_t));
                    bt_parts swap = run.kept;
                    run.kept = run.tried;
                    run.tried = swap;
                }
            }
            if (any_match || (!need_offsets && pos == s.length))
                return true;
            fail = true;
            break;
        }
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
            run.event_count = top.d;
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

// The nearest group around each group (0 for none), from the program's
// group starts, each of which names the groups nested in it.
void bt_find_enclosing(const regex_program &prog, int32_t *enclosing)
{
    for (int32_t g = 0; g <= prog.groups; ++g)
        enclosing[g] = 0;
    // An outer group's start comes before its inner groups', so the
    // nearest is the last to claim a group.
    for (int32_t i = 0; i < prog.count; ++i) {
        const regex_instr &in = prog.code[i];
        if (in.op != RX_SAVE || (in.arg & 1) != 0)
            continue;
        int32_t outer = in.arg / 2;
        for (int32_t g = outer + 1; g <= outer + in.jump && g <= prog.groups; ++g)
            enclosing[g] = outer;
    }
}

size_t bt_bytes(const regex_program &prog)
{
    size_t regs = static_cast<size_t>(3 * prog.groups + prog.loop_regs);
    return 3 * regex_round_up(regs * sizeof(int32_t)) + regex_round_up(static_cast<size_t>(prog.groups + 1) * sizeof(int32_t)) +
           regex_round_up(REGEX_STACK * sizeof(bt_entry));
}

int bt_search(const regex_program &prog, call_memory &mem, const subject &s, bool any_match,
              bool need_offsets, int32_t *so, int32_t *eo, int32_t **groups)
{
    int32_t group_width = 2 * prog.groups;
    int32_t reg_count = group_width + prog.loop_regs + prog.groups;
    unsigned char *at = mem.rest;
    bt_run run;
    run.prog = &prog;
    run.s = &s;
    run.regs = carve<int32_t>(&at, static_cast<size_t>(reg_count));
    run.best = carve<int32_t>(&at, static_cast<size_t>(reg_count));
    run.reported = carve<int32_t>(&at, static_cast<size_t>(reg_count));
    run.enclosing = carve<int32_t>(&at, static_cast<size_t>(prog.groups + 1));
    run.stack = carve<bt_entry>(&at, REGEX_STACK);
    // The block kept from earlier calls holds a multiple of 64 events,
    // whose parts need no rounding up.
    lay_out_history(run, regex_history_memory.bytes, regex_history_memory.size / history_bytes(64) * 64);
    run.event_count = 0;
    run.tried.count = 0;
    run.kept.count = 0;
    run.group_width = group_width;
    run.clock_regs = group_width + prog.loop_regs;
    run.clock = 0;
    if (need_offsets)
        bt_find_enclosing(prog, run.enclosing);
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
    int32_t so = -1, eo = -1;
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
        int found = dfa_search(*prog, mem, s, nmatch == 0, &so, &eo);
        if (found < 0)
            found = plain_search(*prog, mem, s, nmatch == 0, &so, &eo) ? 1 : 0;
        if (found == 0)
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
