// Answers the cases inet_compare sends on standard input, one a line:
// an operation name, a tab and its argument in hexadecimal (a text, or the
// bytes of an address or a number).
#include <arpa/inet.h>
#include <byteswap.h>
#include <endian.h>
#include <string.h>

#include "tests/net/byte_order_results.h"
#include "tests/harness/compare_guest.h"

using namespace compare_guest;

namespace {

void put_text(const char *s)
{
    while (*s != '\0')
        put(*s++);
}

void put_word(uint64_t v, int bytes)
{
    char b[8];
    for (int i = 0; i < bytes; ++i)
        b[i] = static_cast<char>(v >> (8 * (bytes - 1 - i)));
    put_hex(b, static_cast<size_t>(bytes));
}

bool same(const char *a, const char *b) { return strcmp(a, b) == 0; }

bool answer(char *line)
{
    char *fields[2] = {};
    if (split_fields(line, fields, 2) != 2)
        return false;
    const char *op = fields[0];
    size_t length = strlen(fields[1]) / 2;
    if (!decode_hex(fields[1]))
        return false;
    const char *arg = fields[1];
    unsigned char bytes[16];
    if (same(op, "aton")) {
        in_addr a = {0x5a5a5a5a};
        int r = inet_aton(arg, &a);
        put_decimal(r);
        put(' ');
        put_hex(reinterpret_cast<const char *>(&a.s_addr), 4);
    } else if (same(op, "addr")) {
        in_addr_t v = inet_addr(arg);
        put_hex(reinterpret_cast<const char *>(&v), 4);
    } else if (same(op, "network")) {
        put_word(inet_network(arg), 4);
    } else if (same(op, "pton4") || same(op, "pton6")) {
        memset(bytes, 0x5a, sizeof bytes);
        int r = inet_pton(op[4] == '4' ? AF_INET : AF_INET6, arg, bytes);
        put_decimal(r);
        put(' ');
        put_hex(reinterpret_cast<const char *>(bytes), op[4] == '4' ? 4 : 16);
    } else if (same(op, "ntop4") || same(op, "ntop6") || same(op, "ntoa")) {
        char text[INET6_ADDRSTRLEN];
        if (same(op, "ntoa")) {
            in_addr a;
            memcpy(&a, arg, 4);
            put_text(inet_ntoa(a));
        } else {
            const char *r = inet_ntop(op[4] == '4' ? AF_INET : AF_INET6, arg, text, sizeof text);
            put_text(r == nullptr ? "(null)" : r);
        }
    } else if (same(op, "order") && length == 8) {
        uint64_t v = 0;
        for (int i = 0; i < 8; ++i)
            v = v << 8 | static_cast<unsigned char>(arg[i]);
        uint64_t results[] = BYTE_ORDER_RESULTS(v);
        for (uint64_t r : results) {
            put_word(r, 8);
            put(' ');
        }
    } else {
        return false;
    }
    return true;
}

}  // namespace

int main() { return answer_lines(answer, delivery::batched); }
