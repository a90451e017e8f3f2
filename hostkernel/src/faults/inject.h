// Fault rules: which calls to change and how (--inject, HK_TEST_INJECT).
#ifndef HK_INJECT_H
#define HK_INJECT_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hk {

enum class Action : uint8_t {
    None,    // a delay alone
    Error,   // value = error number; the call is not carried out
    Retval,  // value = the result; the call is not carried out
    Max,     // value = most bytes read/write transfers
    Eof,     // value = file offset where reads end
    Byte,    // value = file offset, value2 = the byte read back there
    Size,    // value = st_size stat/fstat report
    Clobber, // value = index in CLOBBER_REGISTERS; the call is carried out,
             // then that register goes back with every bit flipped
};

// The callee-saved registers a clobber= rule can spoil (a fault for
// testing probes of the trap's register promise).
inline constexpr const char *CLOBBER_REGISTERS[] = {"rbx", "rbp", "r12", "r13", "r14", "r15"};

// Occurrence k (from 1) is selected when first <= k <= last and
// (k - first) % step == 0.
struct When {
    long first = 1;
    long last = INT64_MAX;
    long step = 1;
};

struct Rule {
    std::string text;
    std::vector<long> calls;   // empty: every call
    Action action = Action::None;
    long value = 0;
    long value2 = 0;
    long delay_enter_us = 0;
    long delay_exit_us = 0;
    When when;
    bool has_path = false;
    std::string path;
    bool has_fd = false;
    long fd = 0;
    bool has_offset = false;
    long offset = 0;
    long seen = 0;             // matching calls counted so far
};

// Parses one rule; on failure returns false with the reason in `error`.
bool parse_rule(std::string_view spec, Rule &rule, std::string &error);

// What the engine knows about a call before it is carried out.
struct CallFacts {
    long number = 0;
    bool has_fd = false;
    long fd = -1;
    const char *path = nullptr;    // the guest path (or the descriptor's)
    const char *path2 = nullptr;   // renameat's second path
    bool has_position = false;     // read/write on a seekable descriptor
    long position = 0;
    long count = 0;                // read/write byte count
};

struct Decision {
    Action action = Action::None;
    long value = 0;
    long value2 = 0;
    long delay_enter_us = 0;
    long delay_exit_us = 0;
    bool selected = false;         // some rule selected the call
};

class FaultEngine {
public:
    void add(Rule rule) { rules_.push_back(std::move(rule)); }
    void clear() { rules_.clear(); }
    bool empty() const { return rules_.empty(); }
    size_t size() const { return rules_.size(); }
    // Whether any rule on this call needs the file position.
    bool wants_position(long number) const;
    // Counts the call for every rule it matches and decides its fate.
    Decision decide(const CallFacts &facts);

private:
    std::vector<Rule> rules_;
};

}  // namespace hk

#endif
