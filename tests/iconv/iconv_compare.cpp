// Compares this library's iconv with the host C library's under
// hostkernel, on COUNT generated texts: each converted from UTF-8 to every
// codeset and back (the host's output fed to both sides), corrupted UTF-8
// (stray, overlong, surrogate and cut sequences) and outputs too small,
// so that results, errors, the input consumed and the bytes written are
// compared at every kind of stop.  One difference is the library's
// choice: where ASCII or ISO-8859-1 lacks a character the host fails with
// EILSEQ, and this library converts it to "?" and counts it, as POSIX
// lets an implementation do.  Two are the host's faults, where the
// library follows RFC 3629: from UTF-8 to UTF-8 the host passes sequences
// above U+10FFFF through, and it reports a last byte that no character
// begins with (F5 ... FF) as EINVAL, an incomplete character, instead of
// EILSEQ.
//
//   iconv_compare HOSTKERNEL GUEST [COUNT [SEED]]
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "tests/harness/host_compare.h"
#include "tests/iconv/iconv_answers.h"

namespace {

using host_compare::append_utf8;
using host_compare::next_random;

const char *const UNICODE_SETS[] = {"UTF-8",    "UTF-16",   "UTF-16LE", "UTF-16BE", "UTF-32",
                                    "UTF-32LE", "UTF-32BE", "WCHAR_T"};
const char *const BYTE_SETS[] = {"ASCII", "ISO-8859-1"};

// Up to 12 characters from ASCII, Latin-1, the BMP and beyond it.
std::string random_text(uint64_t &x)
{
    std::string t;
    int n = 1 + static_cast<int>(next_random(x) % 12);
    for (int i = 0; i < n; ++i) {
        uint64_t r = next_random(x);
        uint32_t c;
        switch (r % 5) {
        case 0: c = 0x20 + uint32_t(r >> 8) % 0x5F; break;
        case 1: c = 0xA0 + uint32_t(r >> 8) % 0x60; break;
        case 2: c = 0x100 + uint32_t(r >> 8) % 0xD700; break;
        case 3: c = 0xE000 + uint32_t(r >> 8) % 0x2000; break;
        default: c = 0x10000 + uint32_t(r >> 8) % 0x100000; break;
        }
        append_utf8(t, c);
    }
    return t;
}

std::string corrupt(std::string t, uint64_t &x)
{
    static const char *const BAD[] = {"\x80", "\xc0\xaf", "\xe0\x80\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80",
                                      "\xf5", "\xff", "\xc3"};
    uint64_t r = next_random(x);
    size_t at = t.empty() ? 0 : (r >> 8) % (t.size() + 1);
    if (r % 3 == 0)
        return t.substr(0, t.size() - (t.empty() ? 0 : 1));  // maybe cut inside the last character
    return t.insert(at, BAD[(r >> 20) % (sizeof BAD / sizeof BAD[0])]);
}

struct one_case {
    std::string to, from, input;
    size_t room;
    std::string host_line;
    iconv_answers::answer host;
};

std::string answer_line(const iconv_answers::answer &a)
{
    return std::to_string(a.result) + " " + iconv_answers::error_name(a.error) + " " +
           std::to_string(a.in_used) + " " + host_compare::hex(std::string(a.out, a.out_used));
}

// Whether the bytes at s begin a sequence of a value above U+10FFFF
// (F4 90 and up, F5 to F7): RFC 3629 has none.
bool above_unicode(const std::string &s, size_t at)
{
    if (at >= s.size())
        return false;
    auto lead = static_cast<unsigned char>(s[at]);
    auto next = at + 1 < s.size() ? static_cast<unsigned char>(s[at + 1]) : 0;
    return (lead == 0xF4 && next >= 0x90) || (lead >= 0xF5 && lead <= 0xF7);
}

// Whether the byte at s is one no UTF-8 character begins with.
bool begins_nothing(const std::string &s, size_t at)
{
    if (at >= s.size())
        return false;
    auto lead = static_cast<unsigned char>(s[at]);
    return (lead >= 0x80 && lead < 0xC2) || lead >= 0xF5;
}

struct guest_answer {
    std::string error;
    size_t in_used;
};

guest_answer parse_answer(const std::string &line)
{
    guest_answer a = {"", 0};
    size_t first = line.find(' ');
    size_t second = first == std::string::npos ? first : line.find(' ', first + 1);
    if (second == std::string::npos)
        return a;
    a.error = line.substr(first + 1, second - first - 1);
    a.in_used = strtoul(line.c_str() + second + 1, nullptr, 10);
    return a;
}

bool is_byte_set(const std::string &name)
{
    for (const char *b : BYTE_SETS)
        if (name == b)
            return true;
    return false;
}

}  // namespace

int main(int argc, char **argv)
{
    host_compare::options o;
    if (!host_compare::read_options(argc, argv, "COUNT", 1500, 0x9E3779B97F4A7C15ull, &o))
        return 2;
    std::vector<one_case> cases;
    auto add = [&](const std::string &to, const std::string &from, const std::string &input, size_t room) {
        one_case c{to, from, input, room, "", {}};
        if (!iconv_answers::convert(to.c_str(), from.c_str(), input.data(), input.size(), room, &c.host))
            return;
        c.host_line = answer_line(c.host);
        cases.push_back(c);
    };
    uint64_t x = o.seed;
    for (long i = 0; i < o.count; ++i) {
        std::string text = random_text(x);
        for (const char *set : UNICODE_SETS) {
            add(set, "UTF-8", text, iconv_answers::OUTPUT_MAX);
            // Back: the host's own bytes in that codeset, to UTF-8.
            iconv_answers::answer there;
            if (iconv_answers::convert(set, "UTF-8", text.data(), text.size(), iconv_answers::OUTPUT_MAX, &there))
                add("UTF-8", set, std::string(there.out, there.out_used), iconv_answers::OUTPUT_MAX);
            // Too little room, at a random point.
            add(set, "UTF-8", text, next_random(x) % (4 * text.size() + 4));
        }
        for (const char *set : BYTE_SETS)
            add(set, "UTF-8", text, iconv_answers::OUTPUT_MAX);
        std::string bad = corrupt(text, x);
        add("UTF-16LE", "UTF-8", bad, iconv_answers::OUTPUT_MAX);
        add("UTF-8", "UTF-8", bad, iconv_answers::OUTPUT_MAX);
    }

    std::string input;
    for (const one_case &c : cases)
        input += c.to + "\t" + c.from + "\t" + host_compare::hex(c.input) + "\t" + std::to_string(c.room) + "\n";
    host_compare::guest_run run;
    if (!host_compare::run_guest(o.hostkernel, o.guest, input, "iconv_compare", &run))
        return 1;

    long target_lacks = 0;
    long host_faults = 0;
    host_compare::tally t;
    host_compare::compare_answers(
        run.output, cases.size(), [&](size_t i) -> const std::string & { return cases[i].host_line; },
        [&](size_t i, const std::string &got, const std::string &) {
            const one_case &c = cases[i];
            guest_answer g = parse_answer(got);
            // The target lacks a character: the host stops with EILSEQ at
            // it, this library converts it and counts it.
            if (is_byte_set(c.to) && c.host.error == EILSEQ && got.rfind("-1 ", 0) != 0 &&
                got.compare(0, 2, "0 ") != 0) {
                ++target_lacks;
                return true;
            }
            if (g.error == "EILSEQ" && c.from == "UTF-8" && c.to == "UTF-8" && c.host.error == 0 &&
                above_unicode(c.input, g.in_used)) {
                ++host_faults;
                return true;
            }
            if (g.error == "EILSEQ" && c.host.error == EINVAL && g.in_used == c.host.in_used &&
                begins_nothing(c.input, g.in_used)) {
                ++host_faults;
                return true;
            }
            return false;
        },
        [&](size_t i, const std::string &got, const std::string &wanted) {
            const one_case &c = cases[i];
            printf("%s -> %s of %s (room %zu): library %s, host %s\n", c.from.c_str(), c.to.c_str(),
                   host_compare::printable(c.input).c_str(), c.room, got.c_str(), wanted.c_str());
        },
        &t);
    printf("%ld conversions where ASCII or ISO-8859-1 lacks a character (host EILSEQ, library a counted "
           "stand-in); %ld where the host strays from RFC 3629\n",
           target_lacks, host_faults);
    return host_compare::comparison_result(t.compared, static_cast<long>(cases.size()), t.mismatches, run);
}
