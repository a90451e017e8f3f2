// hostkernel's state while a program runs, and the dispatcher that carries
// out its calls, whichever way they were caught.
#ifndef HK_KERNEL_H
#define HK_KERNEL_H

#include "faults/inject.h"
#include "options/options.h"
#include "calls/path_map.h"
#include "trace/summary.h"

#include "hostkernel/test_calls.h"

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace hk {

// Calls kept for HK_TEST_LOG_READ; later calls are counted but not kept.
constexpr size_t CALL_LOG_CAPACITY = size_t{1} << 20;
// Limits on what test-only calls can pile up.
constexpr size_t MAX_FAULT_RULES = 4096;
constexpr size_t MAX_QUEUED_CALLS = 65536;
constexpr long MAX_GUARD_BUFFER_BYTES = 64L * 1024 * 1024;   // all guard buffers together

// The OS's call numbers that hostkernel keeps tables by: every number of
// the call table lies below it.
constexpr long HOST_CALL_LIMIT = 512;
constexpr size_t TALLY_SLOTS = HOST_CALL_LIMIT + 64;

struct KernelState {
    std::string program;              // PROGRAM as given, for messages
    std::vector<std::string> rerun_options;  // options execve passes on
    char **host_environ = nullptr;    // hostkernel's own environment
    char *self_name = nullptr;        // hostkernel's argv[0]

    PathMap paths;
    FaultEngine faults;

    bool tracing = false;
    int trace_fd = -1;
    int message_fd = -1;              // hostkernel's own stderr
    bool pid_prefix = false;

    // --trace-summary: the calls counted so far, by number below
    // HOST_CALL_LIMIT; other numbers in the slots after those, the last
    // one taking every number that finds no slot of its own.
    bool summary = false;
    CallTally tallies[TALLY_SLOTS];

    bool test_calls = false;
    hk_call_record *log = nullptr;
    size_t log_count = 0;

    // Set by carry_out when a clobber= rule selected the call: the
    // CLOBBER_REGISTERS index to spoil on the way back, else -1.
    int clobber_on_return = -1;

    std::deque<std::pair<uint64_t, uint64_t>> queued_calls;
    bool cancel_pending = false;
    int cancel_state = 0;             // 0 enabled, 1 disabled

    uint64_t guest_low = 0, guest_high = 0;
    std::vector<int> own_fds;
    // What catching the calls must redo in a forked child, set by
    // whatever catches them (null when nothing is to be redone).
    void (*after_fork_in_child)() = nullptr;

    std::vector<std::string> fd_paths;  // guest descriptor -> guest path
    bool track_fd_paths = false;        // rules exist or may be added
};

extern KernelState kernel;

// Writes one line of hostkernel's own on its stderr.
void say(const std::string &line);

// Carries out call `number` with `args` for the program; returns the value
// for rax.  `at` is the address of the trapping instruction.
long carry_out(long number, const long args[6], uint64_t at);

// Set while a call is carried out: the address of its int 0x80 (read by
// the signal handlers, to report a fault inside hostkernel).
extern volatile uint64_t servicing_at;

// What both a trapped and a direct call go through: carry_out, with the
// call's address kept for a signal that ends the program meanwhile.
long dispatch(long number, const long args[6], uint64_t at);
// Calls that map one-to-one onto a Linux call (getpid, getppid, the ids;
// read, write, close, lseek, fsync, fdatasync on a descriptor that is not
// hostkernel's own), which, while nothing observes the calls, the host
// call alone carries out.  By the OS's number below HOST_CALL_LIMIT: the
// Linux number, with HOST_CALL_CHECKS_FD when the first argument is a
// descriptor; -1 for every other call (and every number from
// HOST_CALL_LIMIT on).
constexpr int32_t HOST_CALL_CHECKS_FD = 0x10000;
int32_t host_call(long number);
// At most this many of hostkernel's own descriptors are checked that way;
// with more, the descriptor calls take the whole path.
constexpr int HOST_CALL_OWN_FDS = 4;
// Whether anything observes the calls: a trace, the call log (test calls),
// a fault rule.  Known once the program is loaded, and fixed from then on
// (rules are added only through the test calls).
bool calls_observed();

// --trace-summary's table of the calls counted so far, written where the
// trace goes (hostkernel's stderr without a trace file).  Allocates
// nothing, so a signal that ends the program may write it.
void write_call_summary();

// The CLOBBER_REGISTERS index a clobber= rule chose for the call just
// carried out (-1 for none); taking it clears it.
int take_clobber_register();

// A clobber= rule's fault, after dispatch: the callee-saved register it
// chose comes back with every bit flipped.  `slots[i]` is where
// CLOBBER_REGISTERS[i] is kept among `registers`.
template <typename Word>
void apply_clobber(Word *registers, const int (&slots)[std::size(CLOBBER_REGISTERS)])
{
    int index = take_clobber_register();
    if (index >= 0 && static_cast<size_t>(index) < std::size(slots))
        registers[slots[index]] = ~registers[slots[index]];
}

}  // namespace hk

#endif
