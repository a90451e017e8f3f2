// --trace-summary: a table of the calls a program made, as a call
// tracer's -c gives it.
#ifndef HK_SUMMARY_H
#define HK_SUMMARY_H

#include <cstddef>
#include <cstdint>

namespace hk {

// What was counted for one call number.
struct CallTally {
    long number = 0;
    uint64_t calls = 0;
    uint64_t errors = 0;       // results in -4095..-1
    uint64_t nanoseconds = 0;  // spent carrying the calls out
};

// Writes the table into out (at most cap bytes, NUL included) and returns
// its length: a heading, one line per call with calls (most time first;
// then most calls; then by name), a total line:
//   % time     seconds  usecs/call     calls    errors call
//   ------ ----------- ----------- --------- --------- ----------------
//    75.00    0.000300          30        10         2 write
// Every line starts with `prefix` (the trace's "[pid N] ", or "").
// Sorts `tallies` in place; allocates nothing, so that it can run while a
// signal ends the program.
size_t format_call_summary(CallTally *tallies, size_t count, const char *prefix, char *out, size_t cap);

}  // namespace hk

#endif
