// The guest side of a comparison with the host C library: a program for
// the OS, run under hostkernel, that reads one case a line on standard
// input and answers each with one line on standard output.  Fields are
// split by tabs and texts travel in hexadecimal.  Reading and answering use
// read and write directly, so nothing but the functions under test formats
// anything.  (Unlike the test harness, this runs on the library.)
#ifndef TESTS_HARNESS_COMPARE_GUEST_H
#define TESTS_HARNESS_COMPARE_GUEST_H

#include <stddef.h>
#include <string.h>
#include <unistd.h>

namespace compare_guest {

constexpr size_t LINE_MAX_BYTES = 4096;
constexpr size_t REPLY_MAX = 4096;

inline constinit char input[LINE_MAX_BYTES * 2] = {};
inline constinit size_t input_fill = 0;
inline constinit char reply[REPLY_MAX] = {};
inline constinit size_t reply_len = 0;

// The answer being built; what does not fit is dropped.
inline void put(char c)
{
    if (reply_len < sizeof reply)
        reply[reply_len++] = c;
}

inline void put_decimal(long v)
{
    unsigned long m = v < 0 ? 0 - static_cast<unsigned long>(v) : static_cast<unsigned long>(v);
    char reversed[24];
    int n = 0;
    do {
        reversed[n++] = static_cast<char>('0' + m % 10);
        m /= 10;
    } while (m != 0);
    if (v < 0)
        put('-');
    while (n > 0)
        put(reversed[--n]);
}

inline void put_hex(const char *bytes, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        unsigned char b = static_cast<unsigned char>(bytes[i]);
        put("0123456789abcdef"[b >> 4]);
        put("0123456789abcdef"[b & 15]);
    }
}

inline int hex_value(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Decodes hex text in place into bytes followed by a NUL; false if malformed.
inline bool decode_hex(char *text)
{
    char *out = text;
    for (char *p = text; *p != '\0'; p += 2) {
        int high = hex_value(p[0]);
        int low = high < 0 ? -1 : hex_value(p[1]);
        if (low < 0)
            return false;
        *out++ = static_cast<char>(high * 16 + low);
    }
    *out = '\0';
    return true;
}

inline bool parse_long(const char *text, long *out)
{
    bool negative = *text == '-';
    if (negative)
        ++text;
    if (*text == '\0')
        return false;
    unsigned long v = 0;
    for (; *text != '\0'; ++text) {
        if (*text < '0' || *text > '9')
            return false;
        v = v * 10 + static_cast<unsigned long>(*text - '0');
    }
    *out = static_cast<long>(negative ? 0 - v : v);
    return true;
}

// Splits at tabs: fields[i] point into line, which is cut up.  -1 when
// there are more than max_fields.
inline int split_fields(char *line, char **fields, int max_fields)
{
    int n = 0;
    fields[n++] = line;
    for (char *p = line; *p != '\0'; ++p) {
        if (*p == '\t') {
            *p = '\0';
            if (n == max_fields)
                return -1;
            fields[n++] = p + 1;
        }
    }
    return n;
}

// How the answers leave: a write a line, or gathered into large writes,
// for a guest that answers so many lines that a write each would spend
// the run in the gate.
enum class delivery { each_line, batched };

constexpr size_t BATCH_MAX = 1 << 16;
inline constinit char batch[BATCH_MAX] = {};
inline constinit size_t batch_fill = 0;

inline bool write_all(const char *bytes, size_t n)
{
    for (size_t done = 0; done < n;) {
        ssize_t w = write(1, bytes + done, n - done);
        if (w <= 0)
            return false;
        done += static_cast<size_t>(w);
    }
    return true;
}

inline bool flush_batch()
{
    if (!write_all(batch, batch_fill))
        return false;
    batch_fill = 0;
    return true;
}

// The reply to one line: what answer puts, or "bad" when it returns false,
// and a newline.
inline void build_reply(bool (*answer)(char *line), char *line)
{
    reply_len = 0;
    if (!answer(line)) {
        reply_len = 0;
        put('b');
        put('a');
        put('d');
    }
    put('\n');
}

// False when the reply cannot be written.
inline bool send_reply(delivery how)
{
    if (how == delivery::each_line)
        return write_all(reply, reply_len);
    if (batch_fill + reply_len > BATCH_MAX && !flush_batch())
        return false;
    memcpy(batch + batch_fill, reply, reply_len);
    batch_fill += reply_len;
    return true;
}

// Answers every line of standard input; main's status: 0, 3 when an
// answer cannot be written, or 2 after a failed read, a last line without
// its newline or a line too long.
inline int answer_lines(bool (*answer)(char *line), delivery how = delivery::each_line)
{
    for (;;) {
        ssize_t got = read(0, input + input_fill, sizeof input - 1 - input_fill);
        if (got < 0)
            return 2;
        input_fill += static_cast<size_t>(got);
        size_t start = 0;
        for (size_t i = 0; i < input_fill; ++i) {
            if (input[i] == '\n') {
                input[i] = '\0';
                build_reply(answer, input + start);
                if (!send_reply(how))
                    return 3;
                start = i + 1;
            }
        }
        for (size_t i = start; i < input_fill; ++i)
            input[i - start] = input[i];
        input_fill -= start;
        if (got == 0)
            return input_fill == 0 && (how == delivery::each_line || flush_batch()) ? 0 : 2;
        if (input_fill == sizeof input - 1)
            return 2;
    }
}

}  // namespace compare_guest

#endif
