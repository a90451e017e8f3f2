// The library's side of iso_printf_compare: reads "SEED COUNT WIDE [BATCH]" on
// standard input, runs the cases of iso_cases.h through the ISO snprintf
// and answers one hash per batch of iso_cases::BATCH cases, or, when a
// batch number is given, one line per case of that batch: the result, the
// bytes stored in hexadecimal and the count %n stored.
#include <stddef.h>
#include <stdint.h>
#include <unistd.h>

#include "tests/format/iso_cases.h"

namespace {

constinit char line[256] = {};
constinit char output[iso_cases::OUTPUT_MAX] = {};
constinit char reply[2 * iso_cases::OUTPUT_MAX + 64] = {};
constinit size_t reply_len = 0;

void flush_reply()
{
    size_t done = 0;
    while (done < reply_len) {
        ssize_t n = write(1, reply + done, reply_len - done);
        if (n <= 0)
            break;
        done += static_cast<size_t>(n);
    }
    reply_len = 0;
}

void put(char c)
{
    if (reply_len == sizeof reply)
        flush_reply();
    reply[reply_len++] = c;
}

void put_unsigned(uint64_t v, int base)
{
    char digits[24];
    int n = 0;
    do {
        digits[n++] = "0123456789abcdef"[v % base];
        v /= base;
    } while (v != 0);
    while (n > 0)
        put(digits[--n]);
}

void put_signed(long long v)
{
    if (v < 0) {
        put('-');
        put_unsigned(0 - static_cast<uint64_t>(v), 10);
    } else {
        put_unsigned(static_cast<uint64_t>(v), 10);
    }
}

bool read_number(const char *&p, long long &v)
{
    while (*p == ' ')
        ++p;
    if (*p < '0' || *p > '9')
        return false;
    v = 0;
    while (*p >= '0' && *p <= '9')
        v = v * 10 + (*p++ - '0');
    return true;
}

}  // namespace

int main()
{
    ssize_t got = read(0, line, sizeof line - 1);
    if (got <= 0)
        return 2;
    const char *p = line;
    long long seed, count, wide, detail = -1;
    if (!read_number(p, seed) || !read_number(p, count) || !read_number(p, wide))
        return 2;
    if (!read_number(p, detail))
        detail = -1;

    iso_cases::generator g = {static_cast<uint64_t>(seed)};
    uint64_t batch_hash = 0;
    for (long long i = 0; i < count; ++i) {
        iso_cases::test_case c = iso_cases::make_case(g, wide != 0);
        long long batch = i / iso_cases::BATCH;
        if (detail >= 0 && batch != detail)
            continue;
        if (detail >= 0) {
            put_signed(i);
            put(' ');
            flush_reply();
        }
        long long stored;
        int r = iso_cases::run_case(c, output, &stored);
        uint64_t h = iso_cases::answer_hash(r, output, c.size, stored);
        if (detail >= 0) {
            put_signed(r);
            put(' ');
            size_t n = r < 0 || c.size == 0 ? 0
                       : static_cast<size_t>(r) < c.size ? static_cast<size_t>(r) + 1 : c.size;
            for (size_t k = 0; k < n; ++k) {
                unsigned char b = static_cast<unsigned char>(output[k]);
                put("0123456789abcdef"[b >> 4]);
                put("0123456789abcdef"[b & 15]);
            }
            put(' ');
            put_signed(stored);
            put('\n');
            flush_reply();  // so a case that crashes shows where
            continue;
        }
        batch_hash = (batch_hash ^ h) * 0x100000001b3ULL;
        if ((i + 1) % iso_cases::BATCH == 0 || i + 1 == count) {
            put_unsigned(static_cast<uint64_t>(batch_hash), 16);
            put('\n');
            batch_hash = 0;
        }
    }
    flush_reply();
    return 0;
}
