// regcomp and regfree: the pattern is parsed into a tree of nodes, the
// tree's program size is worked out, and the program is emitted into one
// block from malloc that also holds the bracket sets.  The parser recurses once per level of
// parentheses, and no deeper than REGEX_MAX_NESTING levels.
#include <ctype.h>
#include <limits.h>
#include <regex.h>
#include <stdlib.h>
#include <string.h>

#include "libc/regex/bracket.h"
#include "libc/regex/program.h"

namespace libc {

constinit uint32_t regex_serial = 0;

namespace {

enum node_kind : uint8_t {
    NODE_CHAR,     // a: the byte
    NODE_FOLD,     // a: the byte, either case
    NODE_ANY,
    NODE_SET,      // a: set index
    NODE_BOL,
    NODE_EOL,
    NODE_BACKREF,  // a: group
    NODE_GROUP,    // a: group, b: groups nested in it, child
    NODE_CONCAT,   // children from child along next
    NODE_ALTERNATE,
    NODE_REPEAT,   // a: minimum, b: maximum or -1, child
};

struct node {
    node_kind kind;
    int32_t a;
    int32_t b;
    int32_t child;
    int32_t next;
};

// Stacked repetition operators on one atom that cannot be folded together.
constexpr int MAX_STACKED_REPEATS = 8;
// Patterns this short are parsed in storage on the stack.
constexpr size_t LOCAL_NODES = 256;
constexpr size_t LOCAL_SETS = 16;

struct parser {
    const unsigned char *p;
    bool extended;
    bool icase;
    bool newline;
    node *nodes;
    size_t node_count;
    size_t node_capacity;
    regex_set *sets;
    size_t set_count;
    size_t set_capacity;
    int32_t groups;
    uint32_t closed_groups;  // bit n: group n (1 to 9) is closed
    int depth;
    int error;
    bool backrefs;
};

int32_t new_node(parser &ps, node_kind kind, int32_t a = 0, int32_t b = 0)
{
    if (ps.node_count == ps.node_capacity) {
        ps.error = REG_ESPACE;
        return -1;
    }
    node &n = ps.nodes[ps.node_count];
    n = {kind, a, b, -1, -1};
    return static_cast<int32_t>(ps.node_count++);
}

bool is_simple(const node &n)
{
    return n.kind == NODE_CHAR || n.kind == NODE_FOLD || n.kind == NODE_ANY || n.kind == NODE_SET;
}

// ---- bracket expressions ----

void set_add(regex_set &set, unsigned c) { set.bits[c >> 5] |= 1u << (c & 31); }

// One bracket element after "[x" with x one of ':', '=', '.': adds a class
// to set, or gives the single byte an equivalence class or collating
// symbol names.  Returns the byte, -1 for a class, or -2 on error.
int bracket_special(parser &ps, regex_set &set, unsigned char mark)
{
    const unsigned char *text = ps.p;
    const unsigned char *close = find_closer(text, mark);
    if (close == nullptr) {
        ps.error = REG_EBRACK;
        return -2;
    }
    size_t length = static_cast<size_t>(close - text);
    ps.p = close + 2;
    if (mark == ':') {
        class_test test = find_class(reinterpret_cast<const char *>(text), length);
        if (test == nullptr) {
            ps.error = REG_ECTYPE;
            return -2;
        }
        for (unsigned b = 1; b < 256; ++b)
            if (test(static_cast<int>(b)))
                set_add(set, b);
        return -1;
    }
    if (length != 1) {
        ps.error = REG_ECOLLATE;
        return -2;
    }
    return text[0];
}

// Parses a bracket expression after its '['; the index of its set node.
int32_t parse_bracket(parser &ps)
{
    if (ps.set_count == ps.set_capacity) {
        ps.error = REG_ESPACE;
        return -1;
    }
    regex_set &set = ps.sets[ps.set_count];
    set = {};
    bool negate = *ps.p == '^';
    if (negate)
        ++ps.p;
    bool first = true;
    for (;;) {
        unsigned char c = *ps.p;
        if (c == '\0') {
            ps.error = REG_EBRACK;
            return -1;
        }
        if (c == ']' && !first)
            break;
        first = false;
        int low;
        bool range_ok = true;
        if (c == '[' && (ps.p[1] == ':' || ps.p[1] == '=' || ps.p[1] == '.')) {
            unsigned char mark = ps.p[1];
            ps.p += 2;
            low = bracket_special(ps, set, mark);
            if (low == -2)
                return -1;
            range_ok = mark == '.';
        } else {
            low = c;
            ++ps.p;
        }
        if (ps.p[0] == '-' && ps.p[1] != ']' && ps.p[1] != '\0') {
            if (!range_ok || low < 0) {
                ps.error = REG_ERANGE;
                return -1;
            }
            ++ps.p;
            int high;
            if (ps.p[0] == '[' && ps.p[1] == '.') {
                ps.p += 2;
                high = bracket_special(ps, set, '.');
                if (high == -2)
                    return -1;
            } else if (ps.p[0] == '[' && (ps.p[1] == ':' || ps.p[1] == '=')) {
                ps.error = REG_ERANGE;
                return -1;
            } else {
                high = *ps.p++;
            }
            if (high < low) {
                ps.error = REG_ERANGE;
                return -1;
            }
            for (int b = low; b <= high; ++b)
                set_add(set, static_cast<unsigned>(b));
            // A range's end starts no second range.
            if (ps.p[0] == '-' && ps.p[1] != ']') {
                ps.error = REG_ERANGE;
                return -1;
            }
        } else if (low >= 0) {
            set_add(set, static_cast<unsigned>(low));
        }
    }
    ++ps.p;  // the closing ']'
    if (ps.icase) {
        for (unsigned b = 'A'; b <= 'Z'; ++b) {
            if (regex_set_has(set, static_cast<unsigned char>(b)) ||
                regex_set_has(set, static_cast<unsigned char>(b + 32))) {
                set_add(set, b);
                set_add(set, b + 32);
            }
        }
    }
    if (negate) {
        for (uint32_t &word : set.bits)
            word = ~word;
        if (ps.newline)
            set.bits['\n' >> 5] &= ~(1u << ('\n' & 31));
    }
    set.bits[0] &= ~1u;  // the terminating NUL is never part of a subject
    return new_node(ps, NODE_SET, static_cast<int32_t>(ps.set_count++));
}

// ---- the grammar ----

int32_t parse_alternation(parser &ps);

// Whether the operator c stands at q: c alone in extended syntax, a
// backslash and c in basic syntax.
bool operator_at(const parser &ps, const unsigned char *q, unsigned char c)
{
    return ps.extended ? q[0] == c : (q[0] == '\\' && q[1] == c);
}

// Steps over the operator c if it stands next; false when it does not.
bool take_operator(parser &ps, unsigned char c)
{
    if (!operator_at(ps, ps.p, c))
        return false;
    ps.p += ps.extended ? 1 : 2;
    return true;
}

bool at_branch_end(const parser &ps)
{
    return *ps.p == '\0' || operator_at(ps, ps.p, '|') || (ps.depth > 0 && operator_at(ps, ps.p, ')'));
}

int32_t literal(parser &ps, unsigned char c)
{
    if (ps.icase && isalpha(c))
        return new_node(ps, NODE_FOLD, tolower(c));
    return new_node(ps, NODE_CHAR, c);
}

// A decimal number of an interval, at most RE_DUP_MAX; -1 when there are no
// digits, -2 when it is too large.
int parse_count(parser &ps)
{
    if (!isdigit(*ps.p))
        return -1;
    long v = 0;
    while (isdigit(*ps.p)) {
        if (v <= RE_DUP_MAX)
            v = v * 10 + (*ps.p - '0');
        ++ps.p;
    }
    return v > RE_DUP_MAX ? -2 : static_cast<int>(v);
}

// An interval's bounds after its opening brace; false with the error set.
bool parse_interval(parser &ps, int *low, int *high)
{
    *low = parse_count(ps);
    *high = *low;
    if (*ps.p == ',') {
        ++ps.p;
        *high = parse_count(ps);
        if (*high == -1)
            *high = INT_MAX;
    }
    if (!take_operator(ps, '}')) {
        const unsigned char *q = ps.p;
        while (*q != '\0' && !operator_at(ps, q, '}'))
            ++q;
        ps.error = *q == '\0' ? REG_EBRACE : REG_BADBR;
        return false;
    }
    if (*low < 0 || *high == -2 || *high < *low) {
        ps.error = REG_BADBR;
        return false;
    }
    if (*high == INT_MAX)
        *high = -1;
    return true;
}

// Reads one repetition operator if one stands at p; false when none does.
// A malformed interval still counts as one, with the error set.
bool take_repeat(parser &ps, int *low, int *high)
{
    const unsigned char *p = ps.p;
    if (p[0] == '*') {
        ps.p += 1;
        *low = 0;
        *high = -1;
        return true;
    }
    if (ps.extended) {
        if (p[0] == '+' || p[0] == '?') {
            ps.p += 1;
            *low = p[0] == '+' ? 1 : 0;
            *high = p[0] == '+' ? -1 : 1;
            return true;
        }
        if (p[0] == '{' && isdigit(p[1])) {
            ps.p += 1;
            parse_interval(ps, low, high);
            return true;
        }
        return false;
    }
    if (p[0] == '\\' && (p[1] == '+' || p[1] == '?')) {
        ps.p += 2;
        *low = p[1] == '+' ? 1 : 0;
        *high = p[1] == '+' ? -1 : 1;
        return true;
    }
    if (p[0] == '\\' && p[1] == '{') {
        ps.p += 2;
        parse_interval(ps, low, high);
        return true;
    }
    return false;
}

// Applies {low,high} to the node at index atom, folding a star, plus or
// question mark over another into one operator.
int32_t apply_repeat(parser &ps, int32_t atom, int low, int high, int *stacked)
{
    node &inner = ps.nodes[atom];
    bool small = (low == 0 || low == 1) && (high == 1 || high == -1);
    if (inner.kind == NODE_REPEAT && small && (inner.a == 0 || inner.a == 1) &&
        (inner.b == 1 || inner.b == -1)) {
        inner.a = inner.a < low ? inner.a : low;
        inner.b = (inner.b == -1 || high == -1) ? -1 : 1;
        return atom;
    }
    if (++*stacked > MAX_STACKED_REPEATS) {
        ps.error = REG_ESPACE;
        return -1;
    }
    int32_t r = new_node(ps, NODE_REPEAT, low, high);
    if (r >= 0)
        ps.nodes[r].child = atom;
    return r;
}

int32_t parse_group(parser &ps)
{
    if (ps.depth >= REGEX_MAX_NESTING) {
        ps.error = REG_ESPACE;
        return -1;
    }
    int32_t number = ++ps.groups;
    ++ps.depth;
    int32_t inner = parse_alternation(ps);
    --ps.depth;
    if (inner < 0)
        return -1;
    if (!take_operator(ps, ')')) {
        ps.error = REG_EPAREN;
        return -1;
    }
    if (number <= 9)
        ps.closed_groups |= 1u << number;
    int32_t g = new_node(ps, NODE_GROUP, number, ps.groups - number);
    if (g >= 0)
        ps.nodes[g].child = inner;
    return g;
}

int32_t parse_backref(parser &ps, int digit)
{
    if (digit == 0 || !(ps.closed_groups & (1u << digit))) {
        ps.error = REG_ESUBREG;
        return -1;
    }
    ps.backrefs = true;
    return new_node(ps, NODE_BACKREF, digit);
}

// One atom; branch_start tells whether it begins a branch.
int32_t parse_atom(parser &ps, bool branch_start)
{
    unsigned char c = *ps.p;
    if (c == '\\') {
        unsigned char e = ps.p[1];
        if (e == '\0') {
            ps.error = REG_EESCAPE;
            return -1;
        }
        ps.p += 2;
        if (!ps.extended && e == '(')
            return parse_group(ps);
        if (!ps.extended && e == ')') {
            ps.error = REG_EPAREN;
            return -1;
        }
        if (!ps.extended && e == '{') {
            ps.error = REG_BADRPT;
            return -1;
        }
        if (e >= '0' && e <= '9')
            return parse_backref(ps, e - '0');
        return literal(ps, e);
    }
    ++ps.p;
    switch (c) {
    case '.':
        return new_node(ps, NODE_ANY);
    case '[':
        return parse_bracket(ps);
    case '^':
        if (ps.extended || branch_start)
            return new_node(ps, NODE_BOL);
        return literal(ps, c);
    case '$':
        if (ps.extended || at_branch_end(ps))
            return new_node(ps, NODE_EOL);
        return literal(ps, c);
    case '*':
        if (ps.extended) {
            ps.error = REG_BADRPT;
            return -1;
        }
        return literal(ps, c);
    case '(':
        if (ps.extended)
            return parse_group(ps);
        return literal(ps, c);
    case '+':
    case '?':
        if (ps.extended) {
            ps.error = REG_BADRPT;
            return -1;
        }
        return literal(ps, c);
    case '{':
        if (ps.extended && isdigit(*ps.p)) {
            ps.error = REG_BADRPT;
            return -1;
        }
        return literal(ps, c);
    default:
        return literal(ps, c);
    }
}

// A branch: pieces up to '|', a closing parenthesis or the end.
int32_t parse_branch(parser &ps)
{
    int32_t branch = new_node(ps, NODE_CONCAT);
    if (branch < 0)
        return -1;
    int32_t last = -1;
    bool start = true;
    while (!at_branch_end(ps)) {
        // In basic syntax a '*' at the start of a branch is an ordinary
        // character.
        int32_t atom = parse_atom(ps, start);
        if (atom < 0)
            return -1;
        node_kind kind = ps.nodes[atom].kind;
        bool anchor = kind == NODE_BOL || kind == NODE_EOL;
        int low, high, stacked = 0;
        if (ps.extended && anchor && take_repeat(ps, &low, &high)) {
            ps.error = ps.error != 0 ? ps.error : REG_BADRPT;
            return -1;
        }
        // In basic syntax a '*' right after a leading '^' is an ordinary
        // character, read as the next atom.
        while (!(anchor && !ps.extended) && take_repeat(ps, &low, &high)) {
            if (ps.error != 0)
                return -1;
            atom = apply_repeat(ps, atom, low, high, &stacked);
            if (atom < 0)
                return -1;
        }
        if (ps.error != 0)
            return -1;
        start = anchor && !ps.extended && start;
        if (last < 0)
            ps.nodes[branch].child = atom;
        else
            ps.nodes[last].next = atom;
        last = atom;
    }
    return branch;
}

int32_t parse_alternation(parser &ps)
{
    int32_t first = parse_branch(ps);
    if (first < 0)
        return -1;
    if (!operator_at(ps, ps.p, '|'))
        return first;
    int32_t alt = new_node(ps, NODE_ALTERNATE);
    if (alt < 0)
        return -1;
    ps.nodes[alt].child = first;
    int32_t last = first;
    while (take_operator(ps, '|')) {
        int32_t b = parse_branch(ps);
        if (b < 0)
            return -1;
        ps.nodes[last].next = b;
        last = b;
    }
    return alt;
}

// ---- sizes and emission ----

constexpr int32_t TOO_BIG = REGEX_MAX_INSTRUCTIONS + 1;

int32_t capped_add(int32_t a, int32_t b) { return a + b > TOO_BIG ? TOO_BIG : a + b; }

int32_t capped_times(int32_t a, int32_t n)
{
    if (a == 0 || n == 0)
        return 0;
    return a > TOO_BIG / n ? TOO_BIG : a * n;
}

int32_t size_of(const parser &ps, int32_t at)
{
    const node &n = ps.nodes[at];
    switch (n.kind) {
    case NODE_GROUP:
        return capped_add(2, size_of(ps, n.child));
    case NODE_CONCAT: {
        int32_t total = 0;
        for (int32_t c = n.child; c >= 0; c = ps.nodes[c].next)
            total = capped_add(total, size_of(ps, c));
        return total;
    }
    case NODE_ALTERNATE: {
        int32_t total = 0;
        for (int32_t c = n.child; c >= 0; c = ps.nodes[c].next)
            total = capped_add(total, capped_add(size_of(ps, c), ps.nodes[c].next >= 0 ? 2 : 0));
        return total;
    }
    case NODE_REPEAT: {
        int32_t body = size_of(ps, n.child);
        if (n.b == -1) {
            if (is_simple(ps.nodes[n.child]))
                return capped_add(n.a, 1);
            if (n.a == 0)
                return capped_add(body, 3);
            return capped_add(capped_times(body, n.a - 1), capped_add(body, 2));
        }
        return capped_add(capped_times(body, n.a), capped_times(capped_add(body, 1), n.b - n.a));
    }
    default:
        return 1;
    }
}

struct emitter {
    const parser *ps;
    regex_instr *code;
    int32_t at;
    int32_t loop_regs;
};

void put(emitter &em, regex_op op, int32_t arg = 0, int32_t jump = 0, uint16_t reg = 0, uint8_t loops = 0)
{
    em.code[em.at++] = {op, loops, reg, arg, jump};
}

void emit(emitter &em, int32_t at);

// Emits node at and copies its code count - 1 more times after it.
void emit_copies(emitter &em, int32_t at, int32_t count)
{
    if (count <= 0)
        return;
    int32_t begin = em.at;
    emit(em, at);
    int32_t length = em.at - begin;
    for (int32_t i = 1; i < count; ++i) {
        memcpy(em.code + em.at, em.code + begin, static_cast<size_t>(length) * sizeof(regex_instr));
        em.at += length;
    }
}

void emit_simple(emitter &em, const node &n, uint8_t loops)
{
    switch (n.kind) {
    case NODE_CHAR: put(em, RX_CHAR, n.a, 0, 0, loops); break;
    case NODE_FOLD: put(em, RX_FOLD, n.a, 0, 0, loops); break;
    case NODE_SET: put(em, RX_SET, n.a, 0, 0, loops); break;
    default: put(em, em.ps->newline ? RX_ANY_NL : RX_ANY, 0, 0, 0, loops); break;
    }
}

void emit_repeat(emitter &em, const node &n)
{
    const node &body = em.ps->nodes[n.child];
    if (n.b == -1) {
        if (is_simple(body)) {
            emit_copies(em, n.child, n.a);
            emit_simple(em, body, 1);
            return;
        }
        uint16_t reg = static_cast<uint16_t>(em.loop_regs++);
        if (n.a == 0) {
            int32_t split = em.at;
            put(em, RX_SPLIT);
            put(em, RX_MARK, 0, 0, reg);
            emit(em, n.child);
            put(em, RX_LOOP_STAR, 0, split - em.at, reg);
            em.code[split].jump = em.at - split;
            return;
        }
        emit_copies(em, n.child, n.a - 1);
        int32_t head = em.at;
        put(em, RX_MARK, 0, 0, reg);
        emit(em, n.child);
        put(em, RX_LOOP_PLUS, 0, head - em.at, reg);
        return;
    }
    emit_copies(em, n.child, n.a);
    int32_t optional = n.b - n.a;
    if (optional == 0)
        return;
    int32_t body_size = size_of(*em.ps, n.child);
    int32_t end = em.at + optional * (body_size + 1);
    for (int32_t i = 0; i < optional; ++i) {
        put(em, RX_SPLIT, 0, end - em.at);
        emit(em, n.child);
    }
}

void emit(emitter &em, int32_t at)
{
    const node &n = em.ps->nodes[at];
    switch (n.kind) {
    case NODE_CHAR:
    case NODE_FOLD:
    case NODE_ANY:
    case NODE_SET:
        emit_simple(em, n, 0);
        return;
    case NODE_BOL:
        put(em, RX_BOL);
        return;
    case NODE_EOL:
        put(em, RX_EOL);
        return;
    case NODE_BACKREF:
        put(em, RX_BACKREF, n.a);
        return;
    case NODE_GROUP:
        put(em, RX_SAVE, 2 * n.a, n.b);
        emit(em, n.child);
        put(em, RX_SAVE, 2 * n.a + 1);
        return;
    case NODE_CONCAT:
        for (int32_t c = n.child; c >= 0; c = em.ps->nodes[c].next)
            emit(em, c);
        return;
    case NODE_ALTERNATE: {
        // Each branch but the last: a split to the next branch, the branch,
        // and a jump to the end; the jumps are patched once the end is known.
        int32_t pending = -1;  // chain of jumps to the end through .arg
        for (int32_t c = n.child; c >= 0; c = em.ps->nodes[c].next) {
            if (em.ps->nodes[c].next < 0) {
                emit(em, c);
                break;
            }
            int32_t split = em.at;
            put(em, RX_SPLIT);
            emit(em, c);
            put(em, RX_JUMP, pending);
            pending = em.at - 1;
            em.code[split].jump = em.at - split;
        }
        while (pending >= 0) {
            int32_t previous = em.code[pending].arg;
            em.code[pending].arg = 0;
            em.code[pending].jump = em.at - pending;
            pending = previous;
        }
        return;
    }
    case NODE_REPEAT:
        emit_repeat(em, n);
        return;
    }
}

// A byte every match of node at must contain, or -1.
int32_t needed_byte_of(const parser &ps, int32_t at)
{
    const node &n = ps.nodes[at];
    switch (n.kind) {
    case NODE_CHAR:
        return n.a;
    case NODE_GROUP:
        return needed_byte_of(ps, n.child);
    case NODE_REPEAT:
        return n.a >= 1 ? needed_byte_of(ps, n.child) : -1;
    case NODE_CONCAT:
        for (int32_t c = n.child; c >= 0; c = ps.nodes[c].next) {
            int32_t b = needed_byte_of(ps, c);
            if (b >= 0)
                return b;
        }
        return -1;
    case NODE_ALTERNATE: {
        int32_t b = needed_byte_of(ps, n.child);
        for (int32_t c = ps.nodes[n.child].next; c >= 0 && b >= 0; c = ps.nodes[c].next)
            if (needed_byte_of(ps, c) != b)
                b = -1;
        return b;
    }
    default:
        return -1;
    }
}

// A byte every match must start with, or -1.
int32_t first_byte_of(const regex_instr *code)
{
    while (code->op == RX_SAVE)
        ++code;
    if (code->op == RX_CHAR && code->loops == 0)
        return code->arg;
    return -1;
}

// Splits the bytes into classes that every instruction, and the newline,
// treat alike.
void classify_bytes(regex_program &prog)
{
    uint8_t *cls = prog.byte_class;
    for (unsigned b = 0; b < 256; ++b)
        cls[b] = b == '\n' ? 1 : 0;
    int count = 2;
    for (int32_t i = 0; i < prog.count && count < 256; ++i) {
        const regex_instr &in = prog.code[i];
        if (in.op != RX_CHAR && in.op != RX_FOLD && in.op != RX_SET)
            continue;
        int16_t renamed[256][2];
        for (auto &r : renamed)
            r[0] = r[1] = -1;
        int next = 0;
        for (unsigned b = 0; b < 256; ++b) {
            int side = regex_consumes(prog, in, static_cast<unsigned char>(b)) ? 1 : 0;
            if (renamed[cls[b]][side] < 0)
                renamed[cls[b]][side] = static_cast<int16_t>(next++);
            cls[b] = static_cast<uint8_t>(renamed[cls[b]][side]);
        }
        count = next;
    }
    prog.classes = count;
}

int build_program(regex_t *preg, const parser &ps, int32_t root, int cflags)
{
    int32_t body = size_of(ps, root);
    if (body >= TOO_BIG - 1)
        return REG_ESPACE;
    int32_t count = body + 1;
    size_t n = static_cast<size_t>(count);
    size_t header = regex_round_up(sizeof(regex_program));
    size_t code_bytes = regex_round_up(n * sizeof(regex_instr));
    size_t set_bytes = regex_round_up(ps.set_count * sizeof(regex_set));
    unsigned char *block = static_cast<unsigned char *>(malloc(header + code_bytes + set_bytes));
    if (block == nullptr)
        return REG_ESPACE;
    regex_program *prog = reinterpret_cast<regex_program *>(block);
    prog->code = reinterpret_cast<regex_instr *>(block + header);
    prog->sets = reinterpret_cast<regex_set *>(block + header + code_bytes);

    emitter em = {&ps, prog->code, 0, 0};
    emit(em, root);
    put(em, RX_MATCH);
    memcpy(prog->sets, ps.sets, ps.set_count * sizeof(regex_set));
    prog->cflags = cflags;
    prog->count = count;
    prog->groups = ps.groups;
    prog->loop_regs = em.loop_regs;
    prog->first_byte = (cflags & REG_ICASE) ? -1 : first_byte_of(prog->code);
    prog->needed_byte = needed_byte_of(ps, root);
    prog->serial = ++regex_serial;
    classify_bytes(*prog);
    prog->backrefs = ps.backrefs;
    preg->re_nsub = static_cast<size_t>(ps.groups);
    preg->__re_program = prog;
    return 0;
}

}  // namespace

}  // namespace libc

extern "C" {

[[gnu::weak]] int regcomp(regex_t *preg, const char *pattern, int cflags)
{
    using namespace libc;
    // A failed compilation leaves a pattern regexec refuses with REG_BADPAT.
    preg->__re_program = nullptr;
    size_t length = strlen(pattern);
    // Every byte of the pattern makes at most one node besides the branch
    // and group nodes, which need at most three per byte; every bracket
    // expression takes at least two bytes.  Long patterns are parsed in the
    // working memory regexec also uses.
    size_t node_capacity = 3 * length + 4;
    size_t set_capacity = length / 2 + 1;
    node local_nodes[LOCAL_NODES];
    regex_set local_sets[LOCAL_SETS];
    node *nodes = local_nodes;
    regex_set *sets = local_sets;
    if (node_capacity > LOCAL_NODES || set_capacity > LOCAL_SETS) {
        if (length > SIZE_MAX / 64)
            return REG_ESPACE;
        size_t node_bytes = regex_round_up(node_capacity * sizeof(node));
        unsigned char *work = regex_work_memory(node_bytes + set_capacity * sizeof(regex_set));
        if (work == nullptr)
            return REG_ESPACE;
        regex_automaton_owner = 0;
        nodes = reinterpret_cast<node *>(work);
        sets = reinterpret_cast<regex_set *>(work + node_bytes);
    } else {
        node_capacity = LOCAL_NODES;
        set_capacity = LOCAL_SETS;
    }
    parser ps = {reinterpret_cast<const unsigned char *>(pattern),
                 (cflags & REG_EXTENDED) != 0,
                 (cflags & REG_ICASE) != 0,
                 (cflags & REG_NEWLINE) != 0,
                 nodes, 0, node_capacity, sets, 0, set_capacity, 0, 0, 0, 0, false};
    int32_t root = parse_alternation(ps);
    int result = ps.error;
    if (result == 0 && *ps.p != '\0')
        result = REG_EPAREN;
    if (result == 0 && root < 0)
        result = REG_ESPACE;
    if (result == 0)
        result = build_program(preg, ps, root, cflags);
    return result;
}

[[gnu::weak]] void regfree(regex_t *preg)
{
    libc::regex_program *prog = static_cast<libc::regex_program *>(preg->__re_program);
    if (prog == nullptr)
        return;
    free(prog);
    preg->__re_program = nullptr;
}

}  // extern "C"
