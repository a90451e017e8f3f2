// The compiled form of a regular expression: a program for a nondeterministic
// automaton, one instruction per state, with every jump relative to the
// instruction that holds it (so a piece of code can be copied for an
// interval).  The program and its bracket sets share one block from malloc.
#ifndef LIBC_REGEX_PROGRAM_H
#define LIBC_REGEX_PROGRAM_H

#include <ctype.h>
#include <stddef.h>
#include <stdint.h>

namespace libc {

// Instructions, and what each does with the position it is reached at.
enum regex_op : uint8_t {
    RX_CHAR,      // consume the byte arg
    RX_FOLD,      // consume arg or its other case
    RX_ANY,       // consume any byte
    RX_ANY_NL,    // consume any byte but a newline
    RX_SET,       // consume a byte of bracket set arg
    RX_SPLIT,     // go on at +1 and at +jump
    RX_JUMP,      // go on at +jump
    RX_SAVE,      // subexpression boundary arg: 2n starts group n, 2n+1 ends it;
                  // a start also clears the jump groups nested in group n
    RX_BOL,       // beginning of line
    RX_EOL,       // end of line
    RX_BACKREF,   // consume again what group arg matched
    RX_MARK,      // loop register arg = position (an iteration begins)
    RX_LOOP_STAR, // after an iteration of a star: back to +jump if it consumed anything
    RX_LOOP_PLUS, // after an iteration of a plus: +jump or +1 if it consumed anything
    RX_MATCH,
};

struct regex_instr {
    regex_op op;
    // For the consuming instructions: also a loop over itself, so that
    // one instruction stands for a starred single-byte matcher.
    uint8_t loops;
    uint16_t reg;   // loop register of RX_MARK and the RX_LOOP_ instructions
    int32_t arg;
    int32_t jump;
};

// One bracket set: a bit per byte.
struct regex_set {
    uint32_t bits[8];
};

struct regex_program {
    int cflags;
    int32_t count;        // instructions
    int32_t groups;       // subexpressions
    int32_t loop_regs;    // loop registers (used by the back-reference search)
    int32_t first_byte;   // a byte every match starts with, or -1
    int32_t needed_byte;  // a byte every match contains, or -1
    bool backrefs;
    uint32_t serial;      // tells this pattern's cached automaton states from others'
    int32_t classes;      // bytes no instruction tells apart share a class
    uint8_t byte_class[256];
    regex_instr *code;
    regex_set *sets;
};

// The serial number of the latest compiled pattern.
extern uint32_t regex_serial;

// Limits of one compiled pattern.
constexpr int32_t REGEX_MAX_INSTRUCTIONS = 4096;
constexpr int REGEX_MAX_NESTING = 128;

// The block of working memory that regcomp's parser and regexec share: at
// least size bytes, replaced by a larger block from malloc only when it is
// too small; null when malloc fails.
unsigned char *regex_work_memory(size_t size);
// The serial of the pattern whose automaton states the block holds, or 0;
// whoever writes the block for anything else sets it to 0.
extern uint32_t regex_automaton_owner;

// n rounded up to a multiple of 16, so that each part of a block carved
// into several stays aligned.
inline size_t regex_round_up(size_t n) { return (n + 15) & ~static_cast<size_t>(15); }

inline bool regex_set_has(const regex_set &set, unsigned char c)
{
    return (set.bits[c >> 5] >> (c & 31)) & 1u;
}

// Whether the consuming instruction in takes the byte c.
inline bool regex_consumes(const regex_program &prog, const regex_instr &in, unsigned char c)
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

}  // namespace libc

#endif
