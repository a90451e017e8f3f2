// Writes the host C library's answers for generated inputs as a header
// the guest test host_reference_test.cpp checks the library against:
//   - strverscmp: the sign for pairs of version-like strings, both a fixed
//     set of tricky tokens in every order and random pairs that share a
//     prefix (so the difference falls inside digit runs);
//   - stpncpy: the returned offset and the 16 bytes of a '#'-filled buffer
//     for random sources (high bytes included) and limits;
//   - strsignal: the text for every number from -3 to 70 and the extremes.
//
//   host_reference OUTPUT [SEED]
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "tests/harness/host_compare.h"

namespace {

constexpr size_t STPNCPY_BUFFER = 16;

using host_compare::octal_literal;

int sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

class generator {
  public:
    explicit generator(uint64_t seed) : rng_(seed) {}

    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }

    // Digits, zeros above all, and the separators versions use.
    char version_character()
    {
        static const char pool[] = "0000001112599aab.-~\xe9";
        return pool[pick(0, static_cast<int>(sizeof pool) - 2)];
    }

    std::string version_string(int max_length)
    {
        std::string s;
        int n = pick(0, max_length);
        for (int i = 0; i < n; ++i)
            s += version_character();
        return s;
    }

    // A copy of s with one character replaced, inserted, removed or a tail
    // added, somewhere after a shared prefix.
    std::string mutate(const std::string &s)
    {
        std::string t = s;
        int at = t.empty() ? 0 : pick(0, static_cast<int>(t.size()));
        switch (pick(0, 3)) {
        case 0:
            if (at < static_cast<int>(t.size())) {
                t[static_cast<size_t>(at)] = version_character();
                break;
            }
            [[fallthrough]];
        case 1:
            t.insert(static_cast<size_t>(at), 1, version_character());
            break;
        case 2:
            if (at < static_cast<int>(t.size()))
                t.erase(static_cast<size_t>(at), 1);
            break;
        default:
            t += version_string(3);
            break;
        }
        return t;
    }

    std::string any_bytes(int max_length)
    {
        std::string s;
        int n = pick(0, max_length);
        for (int i = 0; i < n; ++i)
            s += static_cast<char>(pick(1, 255));
        return s;
    }

  private:
    std::mt19937_64 rng_;
};

const char *const TOKENS[] = {
    "",     "0",    "00",    "000",   "01",   "010",  "09",    "1",     "9",     "10",
    "99",   "100",  "a",     "a0",    "a00",  "a01",  "a1",    "a1b",   "a10",   "a9",
    "0a",   "00a",  "1.2",   "1.10",  "1.02", "1.002", "1.2.3", "1.2a", "1.2-1", "1.0",
    "2.6.9", "2.6.10", "x-0.9", "x-0.10", "001", "0010", "1a1", "1a01", "10a", "9a",
};

void write_verscmp(FILE *out, generator &gen)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const char *a : TOKENS)
        for (const char *b : TOKENS)
            pairs.emplace_back(a, b);
    for (int i = 0; i < 4000; ++i) {
        std::string a = gen.version_string(8);
        std::string b = gen.pick(0, 3) == 0 ? gen.version_string(8) : gen.mutate(a);
        pairs.emplace_back(a, b);
    }
    std::fprintf(out, "constexpr verscmp_row VERSCMP_ROWS[] = {\n");
    for (const auto &[a, b] : pairs)
        std::fprintf(out, "    {%s, %s, %d},\n", octal_literal(a).c_str(), octal_literal(b).c_str(),
                     sign(strverscmp(a.c_str(), b.c_str())));
    std::fprintf(out, "};\n\n");
}

void write_stpncpy(FILE *out, generator &gen)
{
    std::fprintf(out, "constexpr stpncpy_row STPNCPY_ROWS[] = {\n");
    for (int i = 0; i < 1000; ++i) {
        std::string src = gen.any_bytes(10);
        size_t n = static_cast<size_t>(gen.pick(0, static_cast<int>(STPNCPY_BUFFER) - 2));
        char buf[STPNCPY_BUFFER];
        std::memset(buf, '#', sizeof buf);
        char *end = stpncpy(buf, src.c_str(), n);
        std::fprintf(out, "    {%s, %zu, %td, %s},\n", octal_literal(src).c_str(), n, end - buf,
                     octal_literal(std::string(buf, sizeof buf)).c_str());
    }
    std::fprintf(out, "};\n\n");
}

void write_strsignal(FILE *out)
{
    std::vector<int> numbers = {INT_MIN, INT_MIN + 1, -1000, 1000, INT_MAX};
    for (int sig = -3; sig <= 70; ++sig)
        numbers.push_back(sig);
    std::fprintf(out, "constexpr strsignal_row STRSIGNAL_ROWS[] = {\n");
    for (int sig : numbers) {
        // INT_MIN written as an expression: its magnitude is no int literal.
        std::string number = sig == INT_MIN ? "-2147483647 - 1" : std::to_string(sig);
        std::fprintf(out, "    {%s, %s},\n", number.c_str(), octal_literal(strsignal(sig)).c_str());
    }
    std::fprintf(out, "};\n");
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: host_reference OUTPUT [SEED]\n");
        return 2;
    }
    uint64_t seed = argc == 3 ? std::strtoull(argv[2], nullptr, 0) : 0x5EED5EEDu;
    FILE *out = std::fopen(argv[1], "w");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    generator gen(seed);
    std::fprintf(out,
                 "// Generated by host_reference from the host C library; do not edit.\n"
                 "#include <stddef.h>\n\n"
                 "namespace host_reference {\n\n"
                 "struct verscmp_row {\n    const char *a;\n    const char *b;\n    int sign;\n};\n\n"
                 "struct stpncpy_row {\n    const char *src;\n    size_t n;\n    long end;\n"
                 "    const char *buffer;  // %zu bytes afterwards\n};\n\n"
                 "struct strsignal_row {\n    int sig;\n    const char *text;\n};\n\n",
                 STPNCPY_BUFFER);
    write_verscmp(out, gen);
    write_stpncpy(out, gen);
    write_strsignal(out);
    std::fprintf(out, "\n}  // namespace host_reference\n");
    if (std::fclose(out) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
