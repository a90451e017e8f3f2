// regcomp and regfree: the pattern is parsed into a tree of nodes, the
// tree's program size is worked out, and the program is emitted into one
// block from malloc that also holds the bracket sets.  The parser recurses once per level of
// parentheses, and no deeper than REGEX_MAX_NESTING levels.
#include <ctype.h>
#include <limits.h>
#include <regex.h>
#include <stdlib.h>
#include <string.h>
#include <wctype.h>

#include "libc/locale/multibyte.h"
#include "libc/regex/bracket.h"
#include "libc/regex/program.h"
#include "libc/wctype/properties.h"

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
    NODE_WIDE,     // a: trie of a set of multibyte characters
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

// In the UTF-8 locale a set of characters is matched byte by byte: a trie
// of its characters' UTF-8 sequences, each edge a set of bytes leading to
// the next node (or ending the character), identical nodes stored once.
// Every character is within one of the 64-code-point blocks that end
// in one continuation byte, so a set is held as a bit per code point and
// read a block (a 64-bit word) at a time.
constexpr int32_t TRIE_END = -1;   // an edge that ends the character
constexpr int32_t TRIE_NONE = -2;  // no node: the set is empty below here
constexpr int MAX_EDGES = 64;      // a node's edges: one per distinct child
constexpr size_t TRIE_CAPACITY = 1024;

struct trie_edge {
    int32_t set;    // index of its bytes among the bracket sets
    int32_t child;  // a node, or TRIE_END
};

struct trie_node {
    int32_t first;  // its edges, in order
    int32_t count;
};

// A set of characters as the pattern gives it: ranges (single characters
// among them), classes, and what applies to the whole.
struct wide_range {
    uint32_t low, high;
};

struct wide_set {
    uint16_t classes;
    bool any;         // every character
    bool icase;       // also a character whose other case is in the set
    bool negate;      // the complement of the above
    bool no_newline;  // never a newline
};

struct parser {
    const unsigned char *p;
    bool extended;
    bool icase;
    bool newline;
    bool utf8;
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
    // The UTF-8 locale's: the set being built, and the tries.
    wide_set wide;
    wide_range *wide_ranges;
    size_t wide_range_count;
    uint16_t empty_block;  // the property block of code points that are no character
    trie_node *trie_nodes;
    size_t trie_node_count;
    trie_edge *trie_edges;
    size_t trie_edge_count;
    size_t trie_capacity;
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

// Adds child after *last, the last of parent's children so far (-1 for
// none).
void append_child(parser &ps, int32_t parent, int32_t *last, int32_t child)
{
    if (*last < 0)
        ps.nodes[parent].child = child;
    else
        ps.nodes[*last].next = child;
    *last = child;
}

bool is_simple(const node &n)
{
    return n.kind == NODE_CHAR || n.kind == NODE_FOLD || n.kind == NODE_ANY || n.kind == NODE_SET;
}

// ---- sets of multibyte characters ----

void wide_begin(parser &ps)
{
    ps.wide = {};
    ps.wide_range_count = 0;
}

void wide_add_range(parser &ps, uint32_t low, uint32_t high)
{
    ps.wide_ranges[ps.wide_range_count++] = {low, high};
}

void wide_add(parser &ps, uint32_t c) { wide_add_range(ps, c, c); }

bool wide_base_has(const parser &ps, uint32_t c)
{
    if (has_class(c, ps.wide.classes, true))
        return true;
    for (size_t i = 0; i < ps.wide_range_count; ++i)
        if (ps.wide_ranges[i].low <= c && c <= ps.wide_ranges[i].high)
            return true;
    return false;
}

// The characters of the set being built among the 64 code points from
// 64 * w, a bit each.
uint64_t wide_word(const parser &ps, size_t w)
{
    const wide_set &set = ps.wide;
    uint64_t bits = 0;
    uint32_t first = static_cast<uint32_t>(w * 64), last = first + 63;
    if (set.any) {
        bits = ~uint64_t(0);
    } else if ((set.classes == 0 && !set.icase) || PROPERTY_BLOCK_OF[first / PROPERTY_BLOCK] == ps.empty_block) {
        // No class and no case mapping tells these code points apart.
        for (size_t i = 0; i < ps.wide_range_count; ++i) {
            uint32_t low = ps.wide_ranges[i].low, high = ps.wide_ranges[i].high;
            if (high < first || low > last)
                continue;
            low = low < first ? first : low;
            high = high > last ? last : high;
            for (uint32_t c = low; c <= high; ++c)
                bits |= uint64_t(1) << (c - first);
        }
    } else {
        for (uint32_t c = first; c <= last; ++c) {
            bool in = wide_base_has(ps, c) ||
                      (set.icase && (wide_base_has(ps, lower_case_of(c, true)) ||
                                     wide_base_has(ps, upper_case_of(c, true))));
            if (in)
                bits |= uint64_t(1) << (c - first);
        }
    }
    if (set.negate)
        bits = ~bits;
    if (w == 0) {
        bits &= ~uint64_t(1);  // the terminating NUL is never part of a subject
        if (set.no_newline)
            bits &= ~(uint64_t(1) << '\n');
    }
    return bits;
}

// The edges of a node being built: bytes that lead to the same child
// share one edge.
struct edge_list {
    regex_set sets[MAX_EDGES];
    int32_t children[MAX_EDGES];
    int count;
};

void set_add(regex_set &set, unsigned c) { set.bits[c >> 5] |= 1u << (c & 31); }

void edge_add(edge_list &list, unsigned byte, int32_t child)
{
    for (int i = 0; i < list.count; ++i) {
        if (list.children[i] == child) {
            set_add(list.sets[i], byte);
            return;
        }
    }
    list.sets[list.count] = {};
    set_add(list.sets[list.count], byte);
    list.children[list.count++] = child;
}

bool same_node(const parser &ps, const trie_node &n, const edge_list &list)
{
    if (n.count != list.count)
        return false;
    for (int i = 0; i < list.count; ++i) {
        const trie_edge &e = ps.trie_edges[n.first + i];
        if (e.child != list.children[i] || memcmp(&ps.sets[e.set], &list.sets[i], sizeof(regex_set)) != 0)
            return false;
    }
    return true;
}

// The node of list's edges, stored once; TRIE_NONE for no edges or, with
// the error set, when there is no room.
int32_t trie_intern(parser &ps, const edge_list &list)
{
    if (list.count == 0 || ps.error != 0)
        return TRIE_NONE;
    for (size_t i = 0; i < ps.trie_node_count; ++i)
        if (same_node(ps, ps.trie_nodes[i], list))
            return static_cast<int32_t>(i);
    size_t count = static_cast<size_t>(list.count);
    if (ps.trie_node_count == ps.trie_capacity || ps.trie_edge_count + count > ps.trie_capacity ||
        ps.set_count + count > ps.set_capacity) {
        ps.error = REG_ESPACE;
        return TRIE_NONE;
    }
    ps.trie_nodes[ps.trie_node_count] = {static_cast<int32_t>(ps.trie_edge_count), list.count};
    for (int i = 0; i < list.count; ++i) {
        ps.sets[ps.set_count] = list.sets[i];
        ps.trie_edges[ps.trie_edge_count++] = {static_cast<int32_t>(ps.set_count++), list.children[i]};
    }
    return static_cast<int32_t>(ps.trie_node_count++);
}

// The node of a character's last byte for the block of 64 code points
// word holds.
int32_t trie_last_byte(parser &ps, uint64_t word)
{
    edge_list list;
    list.count = 0;
    for (unsigned i = 0; i < 64; ++i)
        if ((word >> i) & 1u)
            edge_add(list, 0x80 + i, TRIE_END);
    return trie_intern(ps, list);
}

// The continuations after a lead byte, whose characters' blocks begin at
// word base: second (and for a four-byte lead third) bytes, then the last.
int32_t trie_after_lead(parser &ps, unsigned lead, size_t base, int bytes_left)
{
    edge_list list;
    list.count = 0;
    for (unsigned b = 0x80; b <= 0xBF; ++b) {
        if (bytes_left == 3 && !utf8_second_byte_fits(static_cast<unsigned char>(lead), static_cast<unsigned char>(b)))
            continue;
        if (bytes_left == 2 && lead != 0 && !utf8_second_byte_fits(static_cast<unsigned char>(lead), static_cast<unsigned char>(b)))
            continue;
        int32_t child;
        if (bytes_left == 3) {
            child = trie_after_lead(ps, 0, base + (b & 0x3F) * 64, 2);
        } else {
            uint64_t word = wide_word(ps, base + (b & 0x3F));
            child = word == 0 ? TRIE_NONE : trie_last_byte(ps, word);
        }
        if (child != TRIE_NONE)
            edge_add(list, b, child);
    }
    return trie_intern(ps, list);
}

// The trie of the characters in ps.wide.
int32_t wide_trie(parser &ps)
{
    edge_list top;
    top.count = 0;
    for (size_t w = 0; w < 2; ++w) {
        uint64_t word = wide_word(ps, w);
        for (unsigned i = 0; i < 64; ++i)
            if ((word >> i) & 1u)
                edge_add(top, static_cast<unsigned>(w * 64 + i), TRIE_END);
    }
    for (unsigned lead = 0xC2; lead <= 0xF4; ++lead) {
        int length = utf8_sequence_length(static_cast<unsigned char>(lead));
        int32_t child;
        if (length == 2) {
            uint64_t word = wide_word(ps, lead & 0x1F);
            child = word == 0 ? TRIE_NONE : trie_last_byte(ps, word);
        } else if (length == 3) {
            child = trie_after_lead(ps, lead, (lead & 0x0Fu) * 64, 2);
        } else {
            child = trie_after_lead(ps, lead, (lead & 0x07u) * 64 * 64, 3);
        }
        if (child != TRIE_NONE)
            edge_add(top, lead, child);
    }
    return trie_intern(ps, top);
}

// The node that matches a character of the set being built: a bracket
// set when all are single bytes, else a trie.
int32_t wide_set_node(parser &ps)
{
    int32_t trie = wide_trie(ps);
    if (trie < 0) {
        // An empty set matches nothing, like an empty byte set.
        if (ps.error != 0 || ps.set_count == ps.set_capacity) {
            ps.error = ps.error != 0 ? ps.error : REG_ESPACE;
            return -1;
        }
        ps.sets[ps.set_count] = {};
        return new_node(ps, NODE_SET, static_cast<int32_t>(ps.set_count++));
    }
    const trie_node &top = ps.trie_nodes[trie];
    const trie_edge &first = ps.trie_edges[top.first];
    if (top.count == 1 && first.child == TRIE_END)
        return new_node(ps, NODE_SET, first.set);
    return new_node(ps, NODE_WIDE, trie);
}

// '.' in the UTF-8 locale: any character (but a newline under REG_NEWLINE).
int32_t wide_any(parser &ps)
{
    wide_begin(ps);
    ps.wide.any = true;
    ps.wide.no_newline = ps.newline;
    return wide_set_node(ps);
}

// A character of the UTF-8 pattern at ps.p, stepped over: its value, or
// -1 (nothing stepped over) when the bytes there are no character.
int32_t take_wide_char(parser &ps)
{
    size_t available = 0;
    while (available < 4 && ps.p[available] != '\0')
        ++available;
    uint32_t c;
    size_t n = utf8_decode(ps.p, available, &c);
    if (n == DECODE_INVALID || n == DECODE_INCOMPLETE)
        return -1;
    ps.p += n;
    return static_cast<int32_t>(c);
}

// ---- bracket expressions ----
//
// In the C locale a bracket expression is a set of bytes; in the UTF-8
// locale a set of characters, built in ps.wide.

struct bracket_build {
    regex_set *set;  // the C locale's
};

void bracket_add_range(parser &ps, bracket_build &b, uint32_t low, uint32_t high)
{
    if (ps.utf8) {
        wide_add_range(ps, low, high);
        return;
    }
    for (uint32_t c = low; c <= high; ++c)
        set_add(*b.set, c);
}

// Adds the class named by the length bytes at name; false with the error
// set when there is none.
bool bracket_add_class(parser &ps, bracket_build &b, const unsigned char *name, size_t length)
{
    const char *text = reinterpret_cast<const char *>(name);
    if (!ps.utf8) {
        class_test test = find_class(text, length);
        if (test == nullptr) {
            ps.error = REG_ECTYPE;
            return false;
        }
        for (unsigned c = 1; c < 256; ++c)
            if (test(static_cast<int>(c)))
                set_add(*b.set, c);
        return true;
    }
    char buffer[16];
    wctype_t type = 0;
    if (length < sizeof buffer) {
        memcpy(buffer, text, length);
        buffer[length] = '\0';
        type = wctype(buffer);
    }
    if (type == 0) {
        ps.error = REG_ECTYPE;
        return false;
    }
    ps.wide.classes |= static_cast<uint16_t>(type);
    return true;
}

// One character of a bracket expression at ps.p, stepped over: a byte in
// the C locale, a character in the UTF-8 one; -2 with the error set when
// the bytes there are no character.
int32_t bracket_char(parser &ps)
{
    if (!ps.utf8)
        return *ps.p++;
    int32_t c = take_wide_char(ps);
    if (c < 0) {
        ps.error = REG_ECOLLATE;
        return -2;
    }
    return c;
}

// One bracket element after "[x" with x one of ':', '=', '.': adds a class,
// or gives the single character an equivalence class or collating symbol
// names.  Returns the character, -1 for a class, or -2 on error.
int32_t bracket_special(parser &ps, bracket_build &b, unsigned char mark)
{
    const unsigned char *text = ps.p;
    const unsigned char *close = find_closer(text, mark);
    if (close == nullptr) {
        ps.error = REG_EBRACK;
        return -2;
    }
    size_t length = static_cast<size_t>(close - text);
    ps.p = close + 2;
    if (mark == ':')
        return bracket_add_class(ps, b, text, length) ? -1 : -2;
    const unsigned char *after = ps.p;
    ps.p = text;
    int32_t c = length == 0 ? -2 : bracket_char(ps);
    bool one = ps.p == close;
    ps.p = after;
    if (c < 0 || !one) {
        ps.error = REG_ECOLLATE;
        return -2;
    }
    return c;
}

// The node of the finished set: either case of each member under
// REG_ICASE, the complement for a '^'.
int32_t bracket_node(parser &ps, bracket_build &b, bool negate)
{
    if (ps.utf8) {
        ps.wide.icase = ps.icase;
        ps.wide.negate = negate;
        ps.wide.no_newline = negate && ps.newline;
        return wide_set_node(ps);
    }
    regex_set &set = *b.set;
    if (ps.icase) {
        for (unsigned c = 'A'; c <= 'Z'; ++c) {
            if (regex_set_has(set, static_cast<unsigned char>(c)) ||
                regex_set_has(set, static_cast<unsigned char>(c + 32))) {
                set_add(set, c);
                set_add(set, c + 32);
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

// Parses a bracket expression after its '['; the index of its set node.
int32_t parse_bracket(parser &ps)
{
    if (ps.set_count == ps.set_capacity) {
        ps.error = REG_ESPACE;
        return -1;
    }
    bracket_build b = {&ps.sets[ps.set_count]};
    *b.set = {};
    if (ps.utf8)
        wide_begin(ps);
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
        int32_t low;
        bool range_ok = true;
        if (c == '[' && (ps.p[1] == ':' || ps.p[1] == '=' || ps.p[1] == '.')) {
            unsigned char mark = ps.p[1];
            ps.p += 2;
            low = bracket_special(ps, b, mark);
            range_ok = mark == '.';
        } else {
            low = bracket_char(ps);
        }
        if (low == -2)
            return -1;
        if (ps.p[0] == '-' && ps.p[1] != ']' && ps.p[1] != '\0') {
            if (!range_ok || low < 0) {
                ps.error = REG_ERANGE;
                return -1;
            }
            ++ps.p;
            int32_t high;
            if (ps.p[0] == '[' && ps.p[1] == '.') {
                ps.p += 2;
                high = bracket_special(ps, b, '.');
            } else if (ps.p[0] == '[' && (ps.p[1] == ':' || ps.p[1] == '=')) {
                ps.error = REG_ERANGE;
                return -1;
            } else {
                high = bracket_char(ps);
            }
            if (high == -2)
                return -1;
            if (high < low) {
                ps.error = REG_ERANGE;
                return -1;
            }
            bracket_add_range(ps, b, static_cast<uint32_t>(low), static_cast<uint32_t>(high));
            // A range's end starts no second range.
            if (ps.p[0] == '-' && ps.p[1] != ']') {
                ps.error = REG_ERANGE;
                return -1;
            }
        } else if (low >= 0) {
            bracket_add_range(ps, b, static_cast<uint32_t>(low), static_cast<uint32_t>(low));
        }
    }
    ++ps.p;  // the closing ']'
    return bracket_node(ps, b, negate);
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

// A character of the UTF-8 pattern beyond ASCII, whose first byte at
// ps.p - 1 was taken: its bytes in sequence, or under REG_ICASE a set of
// it and its other cases.  An invalid byte stands for itself.
int32_t wide_literal(parser &ps)
{
    --ps.p;
    int32_t c = take_wide_char(ps);
    if (c < 0)
        return new_node(ps, NODE_CHAR, *ps.p++);
    uint32_t u = static_cast<uint32_t>(c);
    if (ps.icase && (lower_case_of(u, true) != u || upper_case_of(u, true) != u)) {
        wide_begin(ps);
        wide_add(ps, u);
        ps.wide.icase = true;
        return wide_set_node(ps);
    }
    char bytes[4];
    int length = utf8_encode(u, bytes);
    int32_t sequence = new_node(ps, NODE_CONCAT);
    int32_t last = -1;
    for (int i = 0; i < length && sequence >= 0; ++i) {
        int32_t byte = new_node(ps, NODE_CHAR, static_cast<unsigned char>(bytes[i]));
        if (byte < 0)
            return -1;
        append_child(ps, sequence, &last, byte);
    }
    return sequence;
}

int32_t literal(parser &ps, unsigned char c)
{
    if (ps.utf8 && c >= 0x80)
        return wide_literal(ps);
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
        return ps.utf8 ? wide_any(ps) : new_node(ps, NODE_ANY);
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
        append_child(ps, branch, &last, atom);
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

// The code of a trie: its edges as the branches of an alternation, each
// its byte set and then its child's code.
int32_t trie_size(const parser &ps, int32_t id)
{
    const trie_node &n = ps.trie_nodes[id];
    int32_t total = 0;
    for (int32_t i = 0; i < n.count; ++i) {
        const trie_edge &e = ps.trie_edges[n.first + i];
        int32_t edge = capped_add(1, e.child >= 0 ? trie_size(ps, e.child) : 0);
        total = capped_add(total, capped_add(edge, i + 1 < n.count ? 2 : 0));
    }
    return total;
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
        // Between its opening and closing, a repetition of one byte is the
        // byte's copies (or an instruction looping over itself) and a split
        // before each optional one; another is its iterations, each between
        // its own opening and closing.
        int32_t optional = n.b == -1 ? 0 : n.b - n.a;
        if (is_simple(ps.nodes[n.child]))
            return capped_add(capped_add(n.a, n.b == -1 ? 3 : 2), capped_times(2, optional));
        int32_t body = size_of(ps, n.child);
        if (n.b == -1 && n.a == 0)
            return capped_add(body, 6);
        if (n.b == -1)
            return capped_add(capped_times(capped_add(body, 2), n.a - 1), capped_add(body, 5));
        return capped_add(capped_add(capped_times(capped_add(body, 2), n.a), capped_times(capped_add(body, 3), optional)), 2);
    }
    case NODE_WIDE:
        return trie_size(ps, n.a);
    default:
        return 1;
    }
}

struct emitter {
    const parser *ps;
    regex_instr *code;
    int32_t at;
    int32_t loop_regs;
    int32_t subs;  // subpatterns numbered so far
};

void put(emitter &em, regex_op op, int32_t arg = 0, int32_t jump = 0, uint16_t reg = 0, uint8_t loops = 0,
         int32_t sub = 0)
{
    em.code[em.at++] = {op, loops, reg, arg, jump, sub};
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

// One iteration written out: its opening, the body (whose subpatterns get
// the numbers from first_inner on, as in every iteration), its closing.
void emit_iteration(emitter &em, int32_t child, uint16_t reg, int32_t iteration, int32_t first_inner,
                    regex_copy_rule rule, int32_t end)
{
    put(em, RX_COPY_OPEN, 0, 0, reg, 0, iteration);
    em.subs = first_inner;
    emit(em, child);
    put(em, RX_COPY_CLOSE, rule, rule == COPY_FIRST ? end - em.at : 0, reg);
}

// count iterations that may be empty: the first written out, the rest
// copied from it.
void emit_iteration_copies(emitter &em, int32_t child, uint16_t reg, int32_t iteration, int32_t first_inner,
                           int32_t count)
{
    if (count <= 0)
        return;
    int32_t begin = em.at;
    emit_iteration(em, child, reg, iteration, first_inner, COPY_ANY, 0);
    int32_t length = em.at - begin;
    for (int32_t i = 1; i < count; ++i) {
        memcpy(em.code + em.at, em.code + begin, static_cast<size_t>(length) * sizeof(regex_instr));
        em.at += length;
    }
}

// An iteration beyond the minimum may be empty only when it is the first
// of all (it is then the last): a loop's instructions check it against
// the position the loop was entered at, a copy is told by its rule.
void emit_repeat(emitter &em, const node &n)
{
    const node &body = em.ps->nodes[n.child];
    put(em, RX_REPEAT_OPEN, 0, 0, 0, 0, em.subs++);
    int32_t optional = n.b == -1 ? 0 : n.b - n.a;
    if (is_simple(body)) {
        // Iterations of one byte each tell nothing apart but their number.
        emit_copies(em, n.child, n.a);
        if (n.b == -1)
            emit_simple(em, body, 1);
        int32_t end = em.at + 2 * optional;
        for (int32_t i = 0; i < optional; ++i) {
            put(em, RX_SPLIT, 0, end - em.at);
            emit_simple(em, body, 0);
        }
        put(em, RX_REPEAT_CLOSE);
        return;
    }
    int32_t iteration = em.subs++;
    int32_t first_inner = em.subs;
    int32_t last_inner = first_inner;
    uint16_t reg = static_cast<uint16_t>(em.loop_regs);
    em.loop_regs += n.b == -1 ? 2 : 1;
    auto body_done = [&em, &last_inner] {
        if (em.subs > last_inner)
            last_inner = em.subs;
    };
    if (n.b == -1) {
        emit_iteration_copies(em, n.child, reg, iteration, first_inner, n.a - 1);
        body_done();
        put(em, RX_LOOP_ENTER, 0, 0, reg);
        int32_t split = em.at;
        if (n.a == 0)
            put(em, RX_SPLIT);
        int32_t head = em.at;
        put(em, RX_MARK, 0, 0, reg, 0, iteration);
        em.subs = first_inner;
        emit(em, n.child);
        body_done();
        if (n.a == 0) {
            put(em, RX_LOOP_STAR, 0, split - em.at, reg);
            em.code[split].jump = em.at - split;
        } else {
            put(em, RX_LOOP_PLUS, 0, head - em.at, reg);
        }
    } else {
        emit_iteration_copies(em, n.child, reg, iteration, first_inner, n.a);
        body_done();
        int32_t body_size = size_of(*em.ps, n.child);
        int32_t end = em.at + optional * (body_size + 3);
        for (int32_t i = 0; i < optional; ++i) {
            put(em, RX_SPLIT, 0, end - em.at);
            regex_copy_rule rule = n.a == 0 && i == 0 ? COPY_FIRST : COPY_NONEMPTY;
            emit_iteration(em, n.child, reg, iteration, first_inner, rule, end);
            body_done();
        }
    }
    em.subs = last_inner;
    put(em, RX_REPEAT_CLOSE);
}

// Each branch but the last: a split to the next branch, the branch, and a
// jump to the end; the jumps are chained through .arg and patched here
// once the end is known.
void patch_jumps(emitter &em, int32_t pending)
{
    while (pending >= 0) {
        int32_t previous = em.code[pending].arg;
        em.code[pending].arg = 0;
        em.code[pending].jump = em.at - pending;
        pending = previous;
    }
}

void emit_trie(emitter &em, int32_t id)
{
    const trie_node &n = em.ps->trie_nodes[id];
    int32_t pending = -1;
    for (int32_t i = 0; i < n.count; ++i) {
        const trie_edge &e = em.ps->trie_edges[n.first + i];
        bool last = i + 1 == n.count;
        int32_t split = em.at;
        if (!last)
            put(em, RX_SPLIT);
        put(em, RX_SET, e.set);
        if (e.child >= 0)
            emit_trie(em, e.child);
        if (!last) {
            put(em, RX_JUMP, pending);
            pending = em.at - 1;
            em.code[split].jump = em.at - split;
        }
    }
    patch_jumps(em, pending);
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
        put(em, RX_SAVE, 2 * n.a, n.b, 0, 0, em.subs++);
        emit(em, n.child);
        put(em, RX_SAVE, 2 * n.a + 1);
        return;
    case NODE_CONCAT:
        for (int32_t c = n.child; c >= 0; c = em.ps->nodes[c].next)
            emit(em, c);
        return;
    case NODE_ALTERNATE: {
        int32_t pending = -1;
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
        patch_jumps(em, pending);
        return;
    }
    case NODE_REPEAT:
        emit_repeat(em, n);
        return;
    case NODE_WIDE:
        emit_trie(em, n.a);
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
    while (regex_only_notes(code->op))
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

// Whether a pattern reads differently when its characters are UTF-8
// ones: when it has a '.', a bracket or a byte beyond ASCII.
bool needs_characters(const char *pattern)
{
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(pattern); *p != '\0'; ++p)
        if (*p == '.' || *p == '[' || *p >= 0x80)
            return true;
    return false;
}

// The property block of the code points that are no character, whose
// classes and cases need not be looked up one by one (a plane that holds
// no character has it).
uint16_t empty_property_block()
{
    constexpr uint32_t UNASSIGNED = 0x50000;
    uint16_t block = PROPERTY_BLOCK_OF[UNASSIGNED / PROPERTY_BLOCK];
    for (uint32_t i = 0; i < PROPERTY_BLOCK; ++i)
        if (PROPERTY_INDEX[block * PROPERTY_BLOCK + i] != 0)
            return UINT16_MAX;
    return block;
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

    emitter em = {&ps, prog->code, 0, 0, 0};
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
    // In the UTF-8 locale (which changes nothing for a pattern of ASCII
    // without '.' or brackets) a character may take a node per byte
    // besides its own; a set is built from ranges, at most one per byte,
    // into tries of at most TRIE_CAPACITY nodes, edges and bracket sets.
    bool utf8 = current_locale_is_utf8() && needs_characters(pattern);
    size_t node_capacity = (utf8 ? 4 : 3) * length + 4;
    size_t set_capacity = length / 2 + 1;
    size_t trie_capacity = utf8 ? TRIE_CAPACITY : 0;
    size_t range_capacity = utf8 ? length + 1 : 0;
    set_capacity += trie_capacity;
    node local_nodes[LOCAL_NODES];
    regex_set local_sets[LOCAL_SETS];
    node *nodes = local_nodes;
    regex_set *sets = local_sets;
    wide_range *ranges = nullptr;
    trie_node *trie_nodes = nullptr;
    trie_edge *trie_edges = nullptr;
    if (node_capacity > LOCAL_NODES || set_capacity > LOCAL_SETS) {
        if (length > SIZE_MAX / 64)
            return REG_ESPACE;
        size_t node_bytes = regex_round_up(node_capacity * sizeof(node));
        size_t set_bytes = regex_round_up(set_capacity * sizeof(regex_set));
        size_t range_bytes = regex_round_up(range_capacity * sizeof(wide_range));
        size_t trie_bytes = regex_round_up(trie_capacity * sizeof(trie_node));
        unsigned char *work = regex_work_memory(node_bytes + set_bytes + range_bytes + 2 * trie_bytes);
        if (work == nullptr)
            return REG_ESPACE;
        regex_automaton_owner = 0;
        nodes = reinterpret_cast<node *>(work);
        work += node_bytes;
        sets = reinterpret_cast<regex_set *>(work);
        work += set_bytes;
        ranges = reinterpret_cast<wide_range *>(work);
        work += range_bytes;
        trie_nodes = reinterpret_cast<trie_node *>(work);
        trie_edges = reinterpret_cast<trie_edge *>(work + trie_bytes);
    } else {
        node_capacity = LOCAL_NODES;
        set_capacity = LOCAL_SETS;
    }
    parser ps = {reinterpret_cast<const unsigned char *>(pattern),
                 (cflags & REG_EXTENDED) != 0,
                 (cflags & REG_ICASE) != 0,
                 (cflags & REG_NEWLINE) != 0,
                 utf8,
                 nodes, 0, node_capacity, sets, 0, set_capacity, 0, 0, 0, 0, false,
                 {}, ranges, 0, empty_property_block(),
                 trie_nodes, 0, trie_edges, 0, trie_capacity};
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
