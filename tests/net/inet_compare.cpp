// Randomised comparison of the library's address text and byte-order
// functions with the host C library's: inet_aton, inet_addr and
// inet_network on generated texts (digits, dots, prefixes, white space and
// stray characters) and on valid addresses written every way; inet_pton
// of both families on mutated texts; inet_ntop of both families, and
// inet_ntoa, on random addresses (with runs of zero groups and the
// IPv4-mapped and -compatible forms); the byte-order functions and macros
// on random values.
//
//   inet_compare HOSTKERNEL GUEST [CASES [SEED]]
#include <arpa/inet.h>
#include <byteswap.h>
#include <endian.h>
#include <stdio.h>
#include <string.h>

#include <random>
#include <string>
#include <vector>

#include "tests/net/byte_order_results.h"
#include "tests/harness/host_compare.h"

namespace {

using host_compare::hex;

struct test_case {
    std::string op;
    std::string arg;
};

std::string word(uint64_t v, int bytes)
{
    std::string b;
    for (int i = 0; i < bytes; ++i)
        b += static_cast<char>(v >> (8 * (bytes - 1 - i)));
    return hex(b);
}

std::string raw(const void *p, size_t n) { return hex(std::string(static_cast<const char *>(p), n)); }

std::string host_answer(const test_case &c)
{
    const char *arg = c.arg.c_str();
    if (c.op == "aton") {
        in_addr a = {0x5a5a5a5a};
        int r = inet_aton(arg, &a);
        return std::to_string(r) + " " + raw(&a.s_addr, 4);
    }
    if (c.op == "addr") {
        in_addr_t v = inet_addr(arg);
        return raw(&v, 4);
    }
    if (c.op == "network")
        return word(inet_network(arg), 4);
    if (c.op == "pton4" || c.op == "pton6") {
        unsigned char bytes[16];
        memset(bytes, 0x5a, sizeof bytes);
        int r = inet_pton(c.op[4] == '4' ? AF_INET : AF_INET6, arg, bytes);
        return std::to_string(r) + " " + raw(bytes, c.op[4] == '4' ? 4 : 16);
    }
    if (c.op == "ntoa") {
        in_addr a;
        memcpy(&a, c.arg.data(), 4);
        return inet_ntoa(a);
    }
    if (c.op == "ntop4" || c.op == "ntop6") {
        char text[INET6_ADDRSTRLEN];
        const char *r = inet_ntop(c.op[4] == '4' ? AF_INET : AF_INET6, c.arg.data(), text, sizeof text);
        return r == nullptr ? "(null)" : r;
    }
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v = v << 8 | static_cast<unsigned char>(c.arg[i]);
    uint64_t results[] = BYTE_ORDER_RESULTS(v);
    std::string s;
    for (uint64_t r : results)
        s += word(r, 8) + " ";
    return s;
}

class generator {
  public:
    explicit generator(uint64_t seed) : rng_(seed) {}

    test_case next()
    {
        static const char *const TEXT_OPS[] = {"aton", "addr", "network", "pton4", "pton6"};
        switch (pick(0, 9)) {
        case 0: return {"ntoa", bytes(4)};
        case 1: return {"ntop4", bytes(4)};
        case 2: return {"ntop6", ipv6_bytes()};
        case 3: return {"order", bytes(8)};
        case 4: return {"pton6", ipv6_text()};
        case 5: case 6: return {TEXT_OPS[pick(0, 3)], ipv4_text()};
        default: return {TEXT_OPS[pick(0, 4)], noise()};
        }
    }

  private:
    long pick(long low, long high) { return std::uniform_int_distribution<long>(low, high)(rng_); }

    std::string bytes(int n)
    {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += static_cast<char>(pick(0, 255));
        return s;
    }

    // Random bytes, often with runs of zero groups or an IPv4 ending.
    std::string ipv6_bytes()
    {
        std::string b = bytes(16);
        for (int g = 0; g < 8; ++g)
            if (pick(0, 2) == 0)
                b[2 * g] = b[2 * g + 1] = 0;
        long shape = pick(0, 5);
        if (shape <= 1) {
            for (int i = 0; i < 10; ++i)
                b[i] = 0;
            b[10] = b[11] = static_cast<char>(shape == 0 ? 0xff : 0);
        }
        return b;
    }

    // An IPv4 address as one to four parts, in decimal, octal or hex, with
    // now and then a leading zero, a part too large or a stray ending.
    std::string ipv4_text()
    {
        long parts = pick(1, 4);
        std::string s;
        for (long i = 0; i < parts; ++i) {
            if (i > 0)
                s += '.';
            unsigned long v = pick(0, 9) == 0 ? static_cast<unsigned long>(pick(0, 0xffffffffL)) : pick(0, 300);
            char buf[32];
            switch (pick(0, 5)) {
            case 0: snprintf(buf, sizeof buf, "0%lo", v); break;
            case 1: snprintf(buf, sizeof buf, "0x%lx", v); break;
            case 2: snprintf(buf, sizeof buf, "0X%lX", v); break;
            default: snprintf(buf, sizeof buf, "%lu", v); break;
            }
            s += buf;
        }
        static const char *const ENDS[] = {"", "", "", "", " ", " junk", ".", "x", "\t1", "8"};
        return s + ENDS[pick(0, 9)];
    }

    std::string ipv6_text()
    {
        std::string b = ipv6_bytes();
        char text[INET6_ADDRSTRLEN];
        inet_ntop(AF_INET6, b.data(), text, sizeof text);
        std::string s = text;
        switch (pick(0, 7)) {
        case 0: {
            // Every group written out, some with leading zeros.
            s.clear();
            for (int g = 0; g < 8; ++g) {
                char buf[8];
                snprintf(buf, sizeof buf, pick(0, 1) ? "%04x" : "%x",
                         (static_cast<unsigned char>(b[2 * g]) << 8) | static_cast<unsigned char>(b[2 * g + 1]));
                s += (g ? ":" : "") + std::string(buf);
            }
            break;
        }
        case 1:
            for (char &ch : s)
                ch = static_cast<char>(toupper(ch));
            break;
        case 2: s.insert(static_cast<size_t>(pick(0, s.size())), 1, "0:.x%g"[pick(0, 5)]); break;
        case 3: if (!s.empty()) s.erase(static_cast<size_t>(pick(0, s.size() - 1)), 1); break;
        case 4: s += ":" + std::to_string(pick(1, 255)) + "." + std::to_string(pick(0, 300)) + ".1.2"; break;
        case 5: s = "::" + s; break;
        }
        return s;
    }

    std::string noise()
    {
        static const char CHARS[] = "0123456789....::xXaAfF g-+";
        std::string s;
        long n = pick(0, 14);
        for (long i = 0; i < n; ++i)
            s += CHARS[pick(0, sizeof CHARS - 2)];
        return s;
    }

    std::mt19937_64 rng_;
};

}  // namespace

int main(int argc, char **argv)
{
    host_compare::options o;
    if (!host_compare::read_options(argc, argv, "CASES", 100000, 0x1e7a11ULL, &o))
        return 2;
    generator g(o.seed);
    std::vector<test_case> cases;
    std::vector<std::string> wanted;
    std::string input;
    for (long i = 0; i < o.count; ++i) {
        test_case c = g.next();
        cases.push_back(c);
        wanted.push_back(host_answer(c));
        input += c.op + "\t" + hex(c.arg) + "\n";
    }
    host_compare::guest_run run;
    if (!host_compare::run_guest(o.hostkernel, o.guest, input, "inet_compare", &run))
        return 1;
    host_compare::tally t;
    host_compare::compare_answers(
        run.output, cases.size(), [&](size_t i) -> const std::string & { return wanted[i]; },
        [](size_t, const std::string &, const std::string &) { return false; },
        [&](size_t i, const std::string &got, const std::string &want) {
            printf("MISMATCH %s \"%s\": got \"%s\", host \"%s\"\n", cases[i].op.c_str(),
                   host_compare::printable(cases[i].arg).c_str(), got.c_str(), want.c_str());
        },
        &t);
    printf("inet_compare: %ld cases, %ld compared, %ld mismatches (seed %#llx)\n", o.count, t.compared,
           t.mismatches, static_cast<unsigned long long>(o.seed));
    return host_compare::guest_succeeded(run) && t.compared == o.count && t.mismatches == 0 ? 0 : 1;
}
