// strace-like lines for the calls a program makes.
#ifndef HK_TRACE_H
#define HK_TRACE_H

#include <sys/types.h>

#include <cstddef>
#include <string_view>

namespace hk {

// A line built without allocating; text past the capacity is dropped.
class LineBuf {
public:
    void put(char c)
    {
        if (size_ < sizeof text_ - 1)
            text_[size_++] = c;
    }
    void put(std::string_view s)
    {
        for (char c : s)
            put(c);
    }
    void dec(long v);
    void udec(unsigned long v);
    void hex(unsigned long v);    // 0x1f
    void octal(unsigned long v);  // 0644, 000
    // "..." with strace's escapes; `more` adds ... after the closing quote.
    void quoted(const unsigned char *bytes, size_t length, bool more);
    // Ends the line with '\n', in place of the last byte when full.
    void end_line()
    {
        if (size_ == sizeof text_ - 1)
            --size_;
        text_[size_++] = '\n';
    }
    void clear() { size_ = 0; }
    const char *data() const { return text_; }
    size_t size() const { return size_; }
    std::string_view view() const { return {text_, size_}; }

private:
    char text_[16384];
    size_t size_ = 0;
};

// Bytes of a buffer shown before "...".
constexpr size_t TRACE_STRING_LIMIT = 32;

// Everything a line shows about one call.
struct TracedCall {
    long number = 0;
    long args[6] = {};
    long result = 0;
    bool injected = false;
    bool delayed = false;
    bool no_result = false;   // exit, and a cancellation that ended the process
    const char *note = nullptr;  // extra text after the result, e.g. "(cancelled)"
    pid_t pid_prefix = 0;     // non-zero: the line starts with [pid N]
};

// Builds the line (with its newline) for `call`.  Memory the call names is
// read through the safe guest copies.
void format_call(LineBuf &line, const TracedCall &call);

// Pieces used by format_call, exposed for the tests.
void put_open_flags(LineBuf &line, long flags);
void put_result(LineBuf &line, long result);

}  // namespace hk

#endif
