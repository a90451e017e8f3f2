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
    RX_MARK,      // an iteration of a loop begins: loop register reg = position
    RX_LOOP_STAR, // an iteration of a star ends: back to +jump if it consumed anything,
                  // else on at +1 if it was the loop's first
    RX_LOOP_PLUS, // an iteration of a plus ends: +jump or +1 if it consumed anything,
                  // else +1 if it was the loop's first
    RX_LOOP_ENTER,   // a loop is entered: register reg + 1 = position
    RX_REPEAT_OPEN,  // a repetition begins
    RX_REPEAT_CLOSE, // a repetition ends
    RX_COPY_OPEN,    // an iteration written out as a copy begins: register reg = position
    RX_COPY_CLOSE,   // it ends; when it consumed nothing, arg COPY_ANY goes on at +1,
                     // COPY_NONEMPTY nowhere and COPY_FIRST at +jump (the repetition's end)
    RX_MATCH,
};

// How an iteration written out as a copy may end empty.
enum regex_copy_rule : int32_t { COPY_ANY, COPY_NONEMPTY, COPY_FIRST };

// Whether the instruction only notes the position and goes on at +1 for
// every engine.
inline bool regex_only_notes(regex_op op)
{
    return op == RX_SAVE || op == RX_MARK || op == RX_LOOP_ENTER || op == RX_REPEAT_OPEN || op == RX_COPY_OPEN;
}

// Whether the instruction opens a subpattern (a group, a repetition or an
// iteration), and whether it closes one.
inline bool regex_opens(regex_op op, int32_t arg)
{
    return (op == RX_SAVE && (arg & 1) == 0) || op == RX_MARK || op == RX_REPEAT_OPEN || op == RX_COPY_OPEN;
}
inline bool regex_closes(regex_op op, int32_t arg)
{
    return (op == RX_SAVE && (arg & 1) != 0) || op == RX_LOOP_STAR || op == RX_LOOP_PLUS ||
           op == RX_REPEAT_CLOSE || op == RX_COPY_CLOSE;
}

struct regex_instr {
    regex_op op;
    // For the consuming instructions: also a loop over itself, so that
    // one instruction stands for a starred single-byte matcher.
    uint8_t loops;
    uint16_t reg;   // loop register of RX_MARK, RX_COPY_ and the RX_LOOP_ instructions
    int32_t arg;
    int32_t jump;
    // Of an instruction that opens a subpattern: the subpattern's number in
    // the pattern's order (a repetition's iterations share one, the next
    // after the repetition's).
    int32_t sub;
};

// One bracket set: a bit per byte.
struct regex_set {
    uint32_t bits[8];
};

struct regex_program {
    int cflags;
    int32_t count;        // instructions
    int32_t groups;       // subexpressions
    int32_t loop_regs;    // loop registers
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
