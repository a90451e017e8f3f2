// Randomised comparison of the library's strptime with the host C
// library's in the C locale with TZ=UTC: formats of random conversions
// (every POSIX one, with E and O modifiers, and %F %g %G %k %l %s %u %V %z)
// and literal separators; texts written by the host's strftime from a
// random time with the same format, then often mutated (a character
// changed, dropped or added, white space added, case changed).  The
// answer is where the scan stopped and every field of the record, or only
// the failure (the record is then unspecified).
//
// POSIX says a modifier the locale has no alternative for leaves the
// conversion as it is, so in the C locale %Ey is %y, %OS is %S and so on.
// The host's modifiers are faulty there (it fails every %Ey and any format
// with a second modifier or a composite conversion after one, reads %Ey
// and %Oy as other years), so the answer a case is compared with is the
// host's for its format without the modifiers; how many cases that
// changes is counted.  Other faults of the host are put down as such: it
// accepts %S up to 61, where POSIX gives [00,60]; for a week number that
// puts the day outside the year (tm_yday negative or past its last day)
// it reads outside its month table, giving a stray tm_mon and tm_mday; and
// its weekdays are wrong for years before 1.
//
//   strptime_compare HOSTKERNEL GUEST [CASES [SEED]]
#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <random>
#include <string>
#include <vector>

#include "tests/harness/host_compare.h"

namespace {

using host_compare::hex;

struct test_case {
    std::string format;
    std::string text;
};

std::string host_answer(const test_case &c)
{
    struct tm tm = {1, 2, 3, 4, 5, 106, 6, 7, 0, 8, nullptr};
    const char *end = strptime(c.text.c_str(), c.format.c_str(), &tm);
    if (end == nullptr)
        return "-1";
    std::string s = std::to_string(end - c.text.c_str());
    long values[] = {tm.tm_sec, tm.tm_min, tm.tm_hour, tm.tm_mday, tm.tm_mon,
                     tm.tm_year, tm.tm_wday, tm.tm_yday, tm.tm_gmtoff};
    for (long v : values)
        s += " " + std::to_string(v);
    return s;
}

class generator {
  public:
    explicit generator(uint64_t seed) : rng_(seed) {}

    test_case next()
    {
        static const char *const CONVERSIONS[] = {
            "%a", "%A", "%b", "%B", "%h", "%c", "%C", "%d", "%e", "%D", "%H", "%I", "%j", "%m",
            "%M", "%n", "%t", "%p", "%r", "%R", "%S", "%T", "%U", "%W", "%w", "%x", "%X", "%y",
            "%Y", "%%", "%Ec", "%EC", "%Ex", "%EX", "%Ey", "%EY", "%Od", "%Oe", "%OH", "%OI",
            "%Om", "%OM", "%OS", "%OU", "%Ow", "%OW", "%Oy", "%F", "%g", "%G", "%k", "%l",
            "%s", "%u", "%V", "%z"};
        static const char *const SEPARATORS[] = {"", " ", "-", ":", "/", ", ", "  ", "T", "x"};
        test_case c;
        long n = pick(1, 5);
        for (long i = 0; i < n; ++i) {
            if (i > 0)
                c.format += SEPARATORS[pick(0, 8)];
            c.format += CONVERSIONS[pick(0, sizeof CONVERSIONS / sizeof CONVERSIONS[0] - 1)];
        }
        struct tm tm = {};
        time_t t = static_cast<time_t>(pick(-2208988800L, 4102444800L));
        gmtime_r(&t, &tm);
        if (pick(0, 9) == 0)
            tm.tm_sec = 60;
        char text[256];
        size_t length = strftime(text, sizeof text, c.format.c_str(), &tm);
        c.text.assign(text, length);
        mutate(c.text);
        return c;
    }

  private:
    long pick(long low, long high) { return std::uniform_int_distribution<long>(low, high)(rng_); }

    void mutate(std::string &s)
    {
        static const char CHARS[] = "0123456789 :-/+aApPmMJ%\t";
        switch (pick(0, 7)) {
        case 0:
            if (!s.empty())
                s[pick(0, s.size() - 1)] = CHARS[pick(0, sizeof CHARS - 2)];
            break;
        case 1:
            if (!s.empty())
                s.erase(pick(0, s.size() - 1), 1);
            break;
        case 2: s.insert(pick(0, s.size()), 1, CHARS[pick(0, sizeof CHARS - 2)]); break;
        case 3: s = " " + s + "  tail"; break;
        case 4:
            for (char &ch : s)
                ch = static_cast<char>(pick(0, 1) ? toupper(ch) : tolower(ch));
            break;
        }
    }

    std::mt19937_64 rng_;
};

// The format without its E and O modifiers.
std::string without_modifiers(const std::string &format)
{
    std::string plain;
    for (size_t i = 0; i < format.size(); ++i) {
        plain += format[i];
        if (format[i] == '%' && i + 1 < format.size()) {
            if ((format[i + 1] == 'E' || format[i + 1] == 'O') && i + 2 < format.size())
                ++i;
            plain += format[++i];
        }
    }
    return plain;
}

// One of the host's faults above explains the difference.
bool known_host_fault(const test_case &c, const std::string &got, const std::string &wanted)
{
    if (got == "-1" && c.text.find("61") != std::string::npos)
        return true;
    long f[10] = {};
    if (sscanf(wanted.c_str(), "%ld %ld %ld %ld %ld %ld %ld %ld %ld %ld", &f[0], &f[1], &f[2], &f[3], &f[4],
               &f[5], &f[6], &f[7], &f[8], &f[9]) != 10)
        return false;
    long year = f[6] + 1900;
    long days = (year % 4 == 0 && (year % 100 != 0 || year % 400 == 0)) ? 366 : 365;
    return f[8] < 0 || f[8] >= days || year < 1;
}

}  // namespace

int main(int argc, char **argv)
{
    host_compare::options o;
    if (!host_compare::read_options(argc, argv, "CASES", 100000, 0x5717eULL, &o))
        return 2;
    setenv("TZ", "UTC", 1);
    tzset();
    generator g(o.seed);
    std::vector<test_case> cases;
    std::vector<std::string> wanted;
    long modifier_faults = 0;
    std::string input;
    for (long i = 0; i < o.count; ++i) {
        test_case c = g.next();
        if (c.text.find('\n') != std::string::npos || c.text.find('\0') != std::string::npos)
            continue;
        cases.push_back(c);
        test_case plain = {without_modifiers(c.format), c.text};
        wanted.push_back(host_answer(plain));
        if (wanted.back() != host_answer(c))
            ++modifier_faults;
        input += hex(c.format) + "\t" + hex(c.text) + "\n";
    }
    host_compare::guest_run run;
    if (!host_compare::run_guest(o.hostkernel, o.guest, input, "strptime_compare", &run))
        return 1;
    host_compare::tally t;
    host_compare::compare_answers(
        run.output, cases.size(), [&](size_t i) -> const std::string & { return wanted[i]; },
        [&](size_t i, const std::string &got, const std::string &want) { return known_host_fault(cases[i], got, want); },
        [&](size_t i, const std::string &got, const std::string &want) {
            printf("MISMATCH format \"%s\" text \"%s\": got \"%s\", host \"%s\"\n", cases[i].format.c_str(),
                   host_compare::printable(cases[i].text).c_str(), got.c_str(), want.c_str());
        },
        &t);
    printf("strptime_compare: %zu cases, %ld compared, %ld mismatches, %ld the host's other faults, %ld where "
           "the host's modifiers are faulty (seed %#llx)\n",
           cases.size(), t.compared, t.mismatches, t.known, modifier_faults, static_cast<unsigned long long>(o.seed));
    return host_compare::guest_succeeded(run) && t.compared == static_cast<long>(cases.size()) && t.mismatches == 0
               ? 0
               : 1;
}
