// Compares this library's wide printf and scanf forms under C's rules
// (the guest links the iso layer) with the host C library's, both in
// C.UTF-8, on COUNT generated formats of each: one directive with random
// flags, width and precision amid text beyond ASCII, with integer, string,
// wide-string, wide-character and floating arguments; and scans of
// generated input for %d, %s, %ls, %lc, %[ and %l[ (sets of multibyte
// characters, ranges among them) with and without widths, with
// %n after them.
//
// One difference is the host's fault: %Nlc with fewer than N characters
// left, where the host assigns the short item and C makes it a matching
// failure (a prefix of a matching sequence is not one), as this library
// does.
//
//   wformat_compare HOSTKERNEL GUEST [COUNT [SEED]]
#include <locale.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "tests/harness/host_compare.h"
#include "tests/wchar/wformat_answers.h"

namespace {

using host_compare::next_random;

const char *const WORDS[] = {"plain", "\xc3\xa9t\xc3\xa9", "\xe2\x82\xac" "5", "\xf0\x9f\x98\x80!", "a b", "",
                             "x\xce\xb1\xce\xb2\xce\xb3y", "12345678901234", "\xc3\xa0\xc3\xa9\xc3\xbc]-",
                             "\xf0\x9f\x98\x85\xf0\x9f\x98\x90\xcf\x89"};
const char *const LITERALS[] = {"", "=", "\xc3\xa9:", " \xe2\x82\xac ", "[\xf0\x9f\x98\x80]"};

struct one_case {
    std::string line;    // for the guest
    std::string answer;  // the host's
    bool short_item;     // %Nlc with fewer than N characters left
};

size_t characters_of(const std::string &s, bool skip_space)
{
    size_t n = 0;
    size_t i = 0;
    if (skip_space)
        while (i < s.size() && s[i] == ' ')
            ++i;
    for (; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80)
            ++n;
    return n;
}

std::string print_case(uint64_t &x)
{
    uint64_t r = next_random(x);
    const char kinds[] = "iiisSScf";
    char kind = kinds[r % 8];
    std::string directive = "%";
    for (const char *f = "-+ #0"; *f != '\0'; ++f)
        if ((next_random(x) % 4) == 0)
            directive += *f;
    bool width = next_random(x) % 2 == 0;
    bool precision = next_random(x) % 3 == 0;
    if (width)
        directive += std::to_string(next_random(x) % 13);
    if (precision)
        directive += "." + std::to_string(next_random(x) % 11);
    std::string argument;
    switch (kind) {
    case 'i': {
        const char conversions[] = "dixXou";
        directive += conversions[next_random(x) % 6];
        argument = std::to_string(static_cast<int>(next_random(x) % 200001) - 100000);
        break;
    }
    case 's': directive += "s"; argument = WORDS[next_random(x) % 8]; break;
    case 'S': directive += "ls"; argument = WORDS[next_random(x) % 8]; break;
    case 'c':
        directive += "lc";
        argument = WORDS[next_random(x) % 4];
        if (argument.empty())
            argument = "q";
        break;
    default: {
        const char conversions[] = "feEgG";
        directive += conversions[next_random(x) % 5];
        char number[64];
        snprintf(number, sizeof number, "%.17g", (static_cast<double>(next_random(x) % 2000001) - 1e6) / 997.0);
        argument = number;
        break;
    }
    }
    std::string format = std::string(LITERALS[next_random(x) % 5]) + directive + LITERALS[next_random(x) % 5];
    return std::string("p\t") + host_compare::hex(format) + "\t" + kind + "\t" + host_compare::hex(argument);
}

// Sets of characters for %[ and %l[: ranges of multibyte characters,
// inverted sets, ']' first and '-' last.
const char *const SETS[] = {"\xc3\xa0-\xc3\xa9", "^\xc3\xa9 ", "a-z\xc3\xa9", "\xce\xb1-\xcf\x89x",
                            "]\xc3\xa9-", "\xf0\x9f\x98\x80-\xf0\x9f\x98\x8f!", "^\xe2\x82\xac",
                            "\xc3\xa0-\xc3\xbf\xe2\x82\xac0-9"};

std::string scan_case(uint64_t &x, bool *short_item)
{
    uint64_t r = next_random(x);
    const char kinds[] = "isScbB";
    char kind = kinds[r % 6];
    std::string width = next_random(x) % 2 == 0 ? std::to_string(1 + next_random(x) % 4) : "";
    std::string format = (next_random(x) % 2 == 0 ? " %" : "%") + width;
    if (kind == 'b' || kind == 'B') {
        format += std::string(kind == 'B' ? "l[" : "[") + SETS[next_random(x) % 8] + "]";
        kind = kind == 'B' ? 'S' : 's';
    } else {
        format += kind == 'i' ? "d" : kind == 's' ? "s" : kind == 'S' ? "ls" : "lc";
    }
    format += "%n";
    std::string input;
    int pieces = 1 + static_cast<int>(next_random(x) % 3);
    for (int i = 0; i < pieces; ++i) {
        uint64_t p = next_random(x);
        if (p % 3 == 0)
            input += std::to_string(static_cast<int>(p % 20001) - 10000);
        else
            input += WORDS[(p >> 8) % 10];
        if ((p >> 16) % 2 == 0)
            input += " ";
    }
    if (kind == 'c' && width.empty()) {
        format = format.substr(0, format.size() - 4) + "3lc%n";
        width = "3";
    }
    *short_item = kind == 'c' && characters_of(input, format[0] == ' ') < std::stoul(width);
    return std::string("s\t") + host_compare::hex(input) + "\t" + host_compare::hex(format) + "\t" + kind;
}

// The host's answer to a case line, as the guest's (hexadecimal).
std::string host_answer(const std::string &line)
{
    std::vector<std::string> f = host_compare::split_tabs(line);
    char answer[4096];
    if (f[0] == "p")
        wformat_answers::print(host_compare::unhex(f[1]).c_str(), f[2][0], host_compare::unhex(f[3]).c_str(), answer, sizeof answer);
    else
        wformat_answers::scan(host_compare::unhex(f[1]).c_str(), host_compare::unhex(f[2]).c_str(), f[3][0], answer, sizeof answer);
    return host_compare::hex(answer);
}

}  // namespace

int main(int argc, char **argv)
{
    host_compare::options o;
    if (!host_compare::read_options(argc, argv, "COUNT", 3000, 0xD1B54A32D192ED03ull, &o))
        return 2;
    if (setlocale(LC_ALL, "C.UTF-8") == nullptr) {
        fprintf(stderr, "wformat_compare: the host has no C.UTF-8 locale\n");
        return 2;
    }
    std::vector<one_case> cases;
    uint64_t x = o.seed;
    for (long i = 0; i < o.count; ++i) {
        for (int which = 0; which < 2; ++which) {
            one_case c;
            c.short_item = false;
            c.line = which == 0 ? print_case(x) : scan_case(x, &c.short_item);
            c.answer = host_answer(c.line);
            cases.push_back(c);
        }
    }
    std::string input;
    for (const one_case &c : cases)
        input += c.line + "\n";
    host_compare::guest_run run;
    if (!host_compare::run_guest(o.hostkernel, o.guest, input, "wformat_compare", &run))
        return 1;
    host_compare::tally t;
    host_compare::compare_answers(
        run.output, cases.size(), [&](size_t i) -> const std::string & { return cases[i].answer; },
        [&](size_t i, const std::string &got, const std::string &) {
            return cases[i].short_item && got == host_compare::hex("0 -1 ");
        },
        [&](size_t i, const std::string &got, const std::string &wanted) {
            printf("%s\n  library %s\n  host    %s\n", cases[i].line.c_str(),
                   host_compare::printable(host_compare::unhex(got)).c_str(), host_compare::printable(host_compare::unhex(wanted)).c_str());
        },
        &t);
    printf("%ld short %%lc items the host assigns\n", t.known);
    return host_compare::comparison_result(t.compared, static_cast<long>(cases.size()), t.mismatches, run);
}
