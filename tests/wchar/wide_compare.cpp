// Compares this library's C.UTF-8 locale with the host C library's, under
// hostkernel:
//   - every code point through the isw* classes, towupper, towlower and
//     wcwidth.  Where the host differs it must be for a reason listed
//     below: a code point its older Unicode leaves unassigned (then the
//     Unicode Character Database's UnicodeData.txt must list it), a
//     property Unicode 15.0 gave a character, or one of the host's own
//     width choices;
//   - COUNT random byte strings, valid and invalid UTF-8 (truncated,
//     overlong, surrogates, above U+10FFFF, stray bytes), through mbrtowc
//     whole and a byte at a time.  The answers must equal those of a
//     reference built here from the definition (the set of every prefix
//     of every scalar value's encoding); the host may differ only where it
//     is the one that strays from it (it accepts values above U+10FFFF,
//     and answers -2 for beginnings no character has).
//
//   wide_compare HOSTKERNEL GUEST [COUNT [SEED]]
#include <locale.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "tests/harness/host_compare.h"
#include "tests/wchar/wide_answers.h"

namespace {

using host_compare::next_random;

constexpr uint32_t LAST_CODE_POINT = 0x10FFFF;
constexpr uint32_t PER_LINE = 128;

struct appender {
    std::string *out;
    void operator()(char c) const { *out += c; }
};

// ---- the properties ----

struct known_range {
    uint32_t first, last;
    const char *reason;
};

// Where Unicode 15.0 (the tables') and the host's data differ for
// characters the host knows.
const known_range KNOWN_RANGES[] = {
    {0x0C04, 0x0C04, "Alphabetic since Unicode 15.0"},
    {0x0F82, 0x0F83, "Alphabetic since Unicode 15.0"},
    {0x11080, 0x11081, "Alphabetic since Unicode 15.0"},
    {0x10FC, 0x10FC, "Lowercase since Unicode 15.0"},
    {0xA7F2, 0xA7F4, "Lowercase since Unicode 15.0"},
    {0xAB69, 0xAB69, "Lowercase since Unicode 15.0"},
    {0x3248, 0x324F, "the host makes these East Asian Ambiguous characters wide"},
    {0x4DC0, 0x4DFF, "the host makes these East Asian Neutral characters wide"},
};

const char *known_reason(uint32_t c)
{
    for (const known_range &r : KNOWN_RANGES)
        if (c >= r.first && c <= r.last)
            return r.reason;
    return nullptr;
}

// The code points UnicodeData.txt assigns (ranges given by First/Last
// lines included); empty when the file cannot be read.
std::vector<bool> assigned_code_points()
{
    std::vector<bool> assigned;
    FILE *f = fopen("/usr/share/unicode/UnicodeData.txt", "r");
    if (f == nullptr)
        return assigned;
    assigned.assign(LAST_CODE_POINT + 1, false);
    char line[512];
    uint32_t range_first = 0;
    while (fgets(line, sizeof line, f) != nullptr) {
        uint32_t c = static_cast<uint32_t>(strtoul(line, nullptr, 16));
        if (c > LAST_CODE_POINT)
            continue;
        if (strstr(line, ", First>") != nullptr) {
            range_first = c;
            continue;
        }
        if (strstr(line, ", Last>") != nullptr) {
            for (uint32_t x = range_first; x <= c; ++x)
                assigned[x] = true;
            continue;
        }
        assigned[c] = true;
    }
    fclose(f);
    return assigned;
}

std::vector<std::string> split_tokens(const std::string &line)
{
    std::vector<std::string> tokens;
    size_t start = 0;
    for (size_t i = 0; i <= line.size(); ++i) {
        if (i == line.size() || line[i] == ' ') {
            if (i > start)
                tokens.push_back(line.substr(start, i - start));
            start = i + 1;
        }
    }
    return tokens;
}

std::string no_character_token(uint32_t c)
{
    char text[64];
    snprintf(text, sizeof text, "0,%x,%x,-1", c, c);
    return text;
}

// ---- UTF-8 by its definition ----

// Every prefix of every scalar value's encoding, as (length << 32 | bytes).
std::vector<uint64_t> utf8_prefixes;
std::set<uint64_t> utf8_complete;

uint64_t key_of(const unsigned char *s, size_t n)
{
    uint64_t key = uint64_t(n) << 32;
    for (size_t i = 0; i < n; ++i)
        key |= uint64_t(s[i]) << (8 * (3 - i));
    return key;
}

void build_reference()
{
    for (uint32_t c = 0; c <= LAST_CODE_POINT; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        std::string encoded;
        host_compare::append_utf8(encoded, c);
        auto *bytes = reinterpret_cast<const unsigned char *>(encoded.data());
        size_t n = encoded.size();
        for (size_t k = 1; k <= n; ++k)
            utf8_prefixes.push_back(key_of(bytes, k));
        utf8_complete.insert(key_of(bytes, n));
    }
    std::sort(utf8_prefixes.begin(), utf8_prefixes.end());
    utf8_prefixes.erase(std::unique(utf8_prefixes.begin(), utf8_prefixes.end()), utf8_prefixes.end());
}

bool is_prefix(const unsigned char *s, size_t n)
{
    return std::binary_search(utf8_prefixes.begin(), utf8_prefixes.end(), key_of(s, n));
}

uint32_t value_of(const unsigned char *s, size_t n)
{
    if (n == 1)
        return s[0];
    uint32_t v = s[0] & (0xFF >> (n + 1));
    for (size_t i = 1; i < n; ++i)
        v = (v << 6) | (s[i] & 0x3F);
    return v;
}

// mbrtowc as the definition has it, with held the bytes a state keeps:
// the bytes of s taken to complete a character, -2 (all of them kept) or
// -1 (held emptied).
size_t reference_mbrtowc(std::vector<unsigned char> &held, const unsigned char *s, size_t n, wchar_t *wc)
{
    size_t before = held.size();
    for (size_t i = 0; i < n && held.size() < 4; ++i) {
        held.push_back(s[i]);
        if (!is_prefix(held.data(), held.size())) {
            held.clear();
            return static_cast<size_t>(-1);
        }
        if (utf8_complete.count(key_of(held.data(), held.size())) != 0) {
            *wc = static_cast<wchar_t>(value_of(held.data(), held.size()));
            size_t used = held.size() - before;
            held.clear();
            return *wc == 0 ? 0 : used;
        }
    }
    return static_cast<size_t>(-2);
}

// wide_answers::decodings over the reference.
std::string reference_decodings(const std::string &bytes)
{
    std::string out;
    appender put{&out};
    auto *s = reinterpret_cast<const unsigned char *>(bytes.data());
    size_t n = bytes.size();
    std::vector<unsigned char> held;
    for (size_t pos = 0; pos < n;) {
        wchar_t wc = 0;
        size_t r = reference_mbrtowc(held, s + pos, n - pos, &wc);
        wide_answers::put_result(put, r, wc);
        if (r == static_cast<size_t>(-2))
            break;
        pos += r == static_cast<size_t>(-1) ? 1 : r == 0 ? 1 : r;
        held.clear();
    }
    out += "| ";
    held.clear();
    for (size_t i = 0; i < n; ++i) {
        wchar_t wc = 0;
        size_t r = reference_mbrtowc(held, s + i, 1, &wc);
        wide_answers::put_result(put, r, wc);
    }
    return out;
}

// A few characters' worth of bytes: whole sequences of each length, cut
// ones, overlong forms, surrogates, values above U+10FFFF, stray bytes.
std::string random_bytes(uint64_t &x)
{
    std::string s;
    int pieces = 1 + static_cast<int>(next_random(x) % 4);
    for (int p = 0; p < pieces; ++p) {
        uint64_t r = next_random(x);
        uint32_t c;
        switch (r % 9) {
        case 0: c = 0x20 + uint32_t(r >> 8) % 0x60; break;
        case 1: c = 0x80 + uint32_t(r >> 8) % 0x780; break;
        case 2: c = 0x800 + uint32_t(r >> 8) % 0xF800; break;
        case 3: c = 0x10000 + uint32_t(r >> 8) % 0x100000; break;
        case 4: c = 0xD800 + uint32_t(r >> 8) % 0x800; break;             // surrogate
        case 5: c = 0x110000 + uint32_t(r >> 8) % 0xEF0000; break;        // above U+10FFFF
        case 6: c = uint32_t(r >> 8) % 0x800; break;                      // overlong below
        default: c = 0; break;
        }
        unsigned char b[4];
        size_t n;
        int overlong = (r % 9 == 6) ? 1 : 0;
        if (r % 9 >= 7) {
            // Stray bytes: continuations, impossible leads, a lone lead.
            static const unsigned char strays[] = {0x80, 0xBF, 0xC0, 0xC1, 0xC2, 0xE0, 0xED,
                                                   0xF0, 0xF4, 0xF5, 0xF8, 0xFE, 0xFF, 0x00};
            s += static_cast<char>(strays[(r >> 8) % sizeof strays]);
            continue;
        }
        if (c < 0x80 && !overlong) {
            b[0] = static_cast<unsigned char>(c);
            n = 1;
        } else if (c < 0x800 && !(overlong && c >= 0x40 && (r >> 40) % 2 == 0)) {
            if (overlong) {  // three bytes for a two-byte value
                b[0] = 0xE0;
                b[1] = static_cast<unsigned char>(0x80 | (c >> 6));
                b[2] = static_cast<unsigned char>(0x80 | (c & 0x3F));
                n = 3;
            } else {
                b[0] = static_cast<unsigned char>(0xC0 | (c >> 6));
                b[1] = static_cast<unsigned char>(0x80 | (c & 0x3F));
                n = 2;
            }
        } else if (c < 0x10000 && !overlong) {
            b[0] = static_cast<unsigned char>(0xE0 | (c >> 12));
            b[1] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
            b[2] = static_cast<unsigned char>(0x80 | (c & 0x3F));
            n = 3;
        } else if (!overlong) {
            b[0] = static_cast<unsigned char>(0xF0 | ((c >> 18) & 0x07));
            b[1] = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
            b[2] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
            b[3] = static_cast<unsigned char>(0x80 | (c & 0x3F));
            if (c > 0x1FFFFF)
                b[0] = 0xF7;
            n = 4;
        } else {  // four bytes for a small value
            b[0] = 0xF0;
            b[1] = 0x80;
            b[2] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
            b[3] = static_cast<unsigned char>(0x80 | (c & 0x3F));
            n = 4;
        }
        if ((r >> 50) % 5 == 0 && n > 1)
            n -= 1 + (r >> 53) % (n - 1);  // cut short
        s.append(reinterpret_cast<const char *>(b), n);
    }
    return s;
}

}  // namespace

int main(int argc, char **argv)
{
    host_compare::options o;
    if (!host_compare::read_options(argc, argv, "COUNT", 20000, 0x2545F4914F6CDD1Dull, &o))
        return 2;
    if (setlocale(LC_ALL, "C.UTF-8") == nullptr) {
        fprintf(stderr, "wide_compare: the host has no C.UTF-8 locale\n");
        return 2;
    }
    build_reference();

    std::string input;
    std::vector<std::string> host_answers;
    std::vector<std::string> reference_answers;  // empty for the properties
    std::vector<std::string> byte_cases;
    for (uint32_t first = 0; first <= LAST_CODE_POINT; first += PER_LINE) {
        char line[64];
        snprintf(line, sizeof line, "p\t%x\t%u\n", first, PER_LINE);
        input += line;
        std::string answer;
        appender put{&answer};
        wide_answers::properties(put, first, PER_LINE);
        host_answers.push_back(answer);
        reference_answers.push_back("");
        byte_cases.push_back("");
    }
    uint64_t x = o.seed;
    for (long i = 0; i < o.count; ++i) {
        std::string bytes = random_bytes(x);
        input += "m\t" + host_compare::hex(bytes) + "\n";
        std::string answer;
        appender put{&answer};
        wide_answers::decodings(put, bytes.data(), bytes.size());
        host_answers.push_back(answer);
        reference_answers.push_back(reference_decodings(bytes));
        byte_cases.push_back(bytes);
    }

    host_compare::guest_run run;
    if (!host_compare::run_guest(o.hostkernel, o.guest, input, "wide_compare", &run))
        return 1;

    std::vector<bool> assigned = assigned_code_points();
    long newer = 0;
    long rule_differences = 0;
    long host_strays = 0;
    host_compare::tally t;
    size_t cases = host_answers.size();
    host_compare::compare_answers(
        run.output, cases, [&](size_t i) -> const std::string & { return host_answers[i]; },
        [&](size_t i, const std::string &got, const std::string &wanted) {
            if (!reference_answers[i].empty()) {
                // mbrtowc: the library must be the reference; the host strays.
                if (got != reference_answers[i])
                    return false;
                ++host_strays;
                return true;
            }
            std::vector<std::string> g = split_tokens(got);
            std::vector<std::string> w = split_tokens(wanted);
            if (g.size() != w.size())
                return false;
            uint32_t first = static_cast<uint32_t>(i) * PER_LINE;
            for (size_t k = 0; k < g.size(); ++k) {
                if (g[k] == w[k])
                    continue;
                uint32_t c = first + static_cast<uint32_t>(k);
                if (w[k] == no_character_token(c) && (assigned.empty() || assigned[c])) {
                    ++newer;
                    continue;
                }
                if (known_reason(c) != nullptr) {
                    ++rule_differences;
                    continue;
                }
                fprintf(stderr, "U+%04X: library %s, host %s\n", c, g[k].c_str(), w[k].c_str());
                return false;
            }
            return true;
        },
        [&](size_t i, const std::string &got, const std::string &wanted) {
            if (reference_answers[i].empty())
                printf("properties from U+%04zX differ\n", i * PER_LINE);
            else
                printf("bytes %s: library %s\n  host      %s\n  reference %s\n",
                       host_compare::printable(byte_cases[i]).c_str(), got.c_str(), wanted.c_str(),
                       reference_answers[i].c_str());
        },
        &t);
    printf("code points new since the host's Unicode (in UnicodeData.txt%s): %ld; "
           "characters whose Unicode 15.0 properties or host width differ: %ld; "
           "byte strings where the host strays from UTF-8's definition: %ld\n",
           assigned.empty() ? ", not read" : "", newer, rule_differences, host_strays);
    return host_compare::comparison_result(t.compared, static_cast<long>(cases), t.mismatches, run);
}
