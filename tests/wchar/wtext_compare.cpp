// Compares this library's wide printf forms by its own rules (the guest
// links no layer) with the host C library's, both in C.UTF-8, where C
// fixes the result: %s, %ls and %lc with the '-' flag, digit widths and
// precisions, over text beyond ASCII, whose widths and precisions C counts
// in wide characters.  The engine's own choices elsewhere (null texts,
// negative '*' precisions, flags C leaves undefined for text) are not
// generated.
#include <locale.h>
#include <stdio.h>
#include <string>
#include <vector>

#include "tests/harness/host_compare.h"
#include "tests/wchar/wformat_answers.h"

namespace {

using host_compare::next_random;

const char *const WORDS[] = {"plain", "\xc3\xa9t\xc3\xa9", "\xe2\x82\xac" "5", "\xf0\x9f\x98\x80!", "a b", "",
                             "x\xce\xb1\xce\xb2\xce\xb3y", "\xc3\xa0\xc3\xa9\xc3\xbc\xe2\x82\xac\xf0\x9f\x98\x85"};
const char *const LITERALS[] = {"", "=", "\xc3\xa9:", " \xe2\x82\xac ", "[\xf0\x9f\x98\x80]"};

struct one_case {
    std::string line;
    std::string answer;
};

std::string text_case(uint64_t &x)
{
    const char kinds[] = "sSc";
    char kind = kinds[next_random(x) % 3];
    std::string directive = "%";
    if (next_random(x) % 3 == 0)
        directive += "-";
    if (next_random(x) % 3 != 0)
        directive += std::to_string(next_random(x) % 13);
    if (kind != 'c' && next_random(x) % 2 == 0)
        directive += "." + std::to_string(next_random(x) % 9);
    directive += kind == 's' ? "s" : kind == 'S' ? "ls" : "lc";
    std::string argument = WORDS[next_random(x) % (kind == 'c' ? 4 : 8)];
    std::string format = std::string(LITERALS[next_random(x) % 5]) + directive + LITERALS[next_random(x) % 5];
    return std::string("p\t") + host_compare::hex(format) + "\t" + kind + "\t" + host_compare::hex(argument);
}

// The host's answer to a case line, as the guest's (hexadecimal).
std::string host_answer(const std::string &line)
{
    std::vector<std::string> f = host_compare::split_tabs(line);
    char answer[4096];
    wformat_answers::print(host_compare::unhex(f[1]).c_str(), f[2][0], host_compare::unhex(f[3]).c_str(), answer, sizeof answer);
    return host_compare::hex(answer);
}

}  // namespace

int main(int argc, char **argv)
{
    host_compare::options o;
    if (!host_compare::read_options(argc, argv, "COUNT", 3000, 0x9E3779B97F4A7C15ull, &o))
        return 2;
    if (setlocale(LC_ALL, "C.UTF-8") == nullptr) {
        fprintf(stderr, "wtext_compare: the host has no C.UTF-8 locale\n");
        return 2;
    }
    std::vector<one_case> cases;
    uint64_t x = o.seed;
    for (long i = 0; i < o.count; ++i) {
        one_case c;
        c.line = text_case(x);
        c.answer = host_answer(c.line);
        cases.push_back(c);
    }
    std::string input;
    for (const one_case &c : cases)
        input += c.line + "\n";
    host_compare::guest_run run;
    if (!host_compare::run_guest(o.hostkernel, o.guest, input, "wtext_compare", &run))
        return 1;
    host_compare::tally t;
    host_compare::compare_answers(
        run.output, cases.size(), [&](size_t i) -> const std::string & { return cases[i].answer; },
        [&](size_t i, const std::string &got, const std::string &wanted) {
            printf("%s\n  library %s\n  host    %s\n", cases[i].line.c_str(),
                   host_compare::printable(host_compare::unhex(got)).c_str(), host_compare::printable(host_compare::unhex(wanted)).c_str());
        },
        &t);
    return host_compare::comparison_result(t.compared, static_cast<long>(cases.size()), t.mismatches, run);
}
