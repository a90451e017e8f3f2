// Randomised comparison of the library's calendar functions with the host
// C library's, in the C locale with TZ=UTC: localtime_r, strftime (every
// conversion, E and O modifiers, widths on the year conversions, sizes
// that cut the text), asctime_r and timegm on seconds from far before 1970
// to years beyond int, and mktime on fields out of their ranges.
//
//   time_compare HOSTKERNEL GUEST [CASES [SEED]]
//
// Conversions where the host departs from POSIX.1-2024 are left out of the
// comparison and checked by table in strftime_test.cpp: %C and %F for
// years 0 to 999 (and %F for years past 9999 or before 0), the '+' flag,
// and every conversion that shows the year when the year is beyond
// INT_MAX.  The line format is described in compare_guest.cpp.
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

#include <climits>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/harness/host_compare.h"
#include "tests/time/tm_fields.h"

namespace {

constexpr long OUTPUT_MAX = 512;

using host_compare::hex;
using host_compare::printable;

std::string fields_text(const struct tm &tm)
{
    char text[160];
    snprintf(text, sizeof text, "%d %d %d %d %d %d %d %d %d", tm.tm_sec, tm.tm_min, tm.tm_hour,
             tm.tm_mday, tm.tm_mon, tm.tm_year, tm.tm_wday, tm.tm_yday, tm.tm_isdst);
    return text;
}

struct test_case {
    std::string line;      // what the guest gets
    std::string expected;  // what the host answers
};

class generator {
  public:
    explicit generator(uint64_t seed) : rng_(seed) {}

    test_case next() { return pick(0, 4) == 0 ? mktime_case() : seconds_case(); }

  private:
    long pick(long low, long high)
    {
        return std::uniform_int_distribution<long>(low, high)(rng_);
    }

    time_t utc(long year, int mon, int mday, int hour, int min, int sec)
    {
        struct tm tm = tm_of(year, mon, mday, hour, min, sec);
        return timegm(&tm);
    }

    time_t seconds()
    {
        static const time_t anchors[] = {0,
                                         -1,
                                         1,
                                         -2208988800,           // 1900-01-01
                                         -2208988801,
                                         951782400,             // 2000-02-29
                                         2147483647,
                                         2147483648,            // 2038-01-19 03:14:08
                                         4107542400,            // 2100-02-28... 2100-03-01
                                         253402300799,          // 9999-12-31 23:59:59
                                         253402300800,          // 10000-01-01
                                         -62135596800,          // 0001-01-01
                                         -62135596801,          // year 0
                                         67768036191676799,     // the last second of year INT_MAX + 1900
                                         67768036191676800,
                                         -67768040609740800,    // the first second of year INT_MIN + 1900
                                         -67768040609740801};
        switch (pick(0, 6)) {
        case 0: return anchors[pick(0, sizeof anchors / sizeof anchors[0] - 1)];
        case 1: {  // around a new year, where the ISO weeks change years
            long year = pick(0, 3) == 0 ? pick(-600, 999) : pick(1000, 9999);
            return utc(year, 0, static_cast<int>(pick(-9, 10)), static_cast<int>(pick(0, 23)),
                       static_cast<int>(pick(0, 59)), static_cast<int>(pick(0, 59)));
        }
        case 2: {  // leap days
            long year = pick(-100, 2600) * 4;
            return utc(year, 1, static_cast<int>(pick(28, 30)), static_cast<int>(pick(0, 23)), 0,
                       0);
        }
        case 3: return pick(-(1L << 56), 1L << 56);
        default: return pick(-(1L << 37), 1L << 37);
        }
    }

    bool plain_century_agrees(long year) { return year < 0 || year >= 1000; }

    std::string conversion(long year)
    {
        static const char *always[] = {
            "a", "A", "b", "B", "c", "d", "D", "e", "g", "h", "H", "I", "j", "m", "M", "n",
            "p", "r", "R", "s", "S", "t", "T", "u", "U", "V", "w", "W", "x", "X", "y", "Y",
            "z", "Z", "%", "G", "Ec", "Ex", "EX", "Ey", "EY", "Od", "Oe", "OH", "OI", "Om",
            "OM", "OS", "Ou", "OU", "OV", "Ow", "OW", "Oy"};
        // The host adds 1900 to tm_year in an int, which overflows here.
        static const char *without_year[] = {"a", "A", "b", "B", "d", "e", "H", "I", "j", "m",
                                             "M", "n", "p", "R", "S", "t", "T", "u", "U", "w",
                                             "W", "X", "z", "Z", "%"};
        if (year > INT_MAX)
            return "%" + std::string(without_year[pick(0, sizeof without_year / sizeof without_year[0] - 1)]);
        switch (pick(0, 9)) {
        case 0: {
            const char *flag = pick(0, 1) == 0 ? "0" : "";
            const char *letter = pick(0, 1) == 0 ? "Y" : "G";
            return "%" + std::string(flag) + std::to_string(pick(0, 12)) + letter;
        }
        case 1:
            if (plain_century_agrees(year))
                return pick(0, 1) == 0 ? "%C" : "%EC";
            return "%" + std::string(pick(0, 1) == 0 ? "0" : "") + std::to_string(pick(2, 8)) + "C";
        case 2:
            if (year >= 1000 && year <= 9999)
                return "%F";
            if (year >= 0)
                return "%0" + std::to_string(pick(10, 16)) + "F";
            return "%Y";
        default: return "%" + std::string(always[pick(0, sizeof always / sizeof always[0] - 1)]);
        }
    }

    std::string literal()
    {
        std::string s;
        for (long n = pick(0, 3); n > 0; --n) {
            char c = static_cast<char>(pick(' ', '~'));
            s += c == '%' ? '.' : c;
        }
        return s;
    }

    test_case seconds_case()
    {
        time_t t = seconds();
        struct tm tm = {};
        bool have = localtime_r(&t, &tm) != nullptr;
        long year = have ? 1900L + tm.tm_year : 1970;
        std::string format = literal();
        for (long n = pick(1, 4); n > 0; --n)
            format += conversion(year) + literal();

        char out[OUTPUT_MAX + 1];
        size_t full = have ? strftime(out, OUTPUT_MAX, format.c_str(), &tm) : 0;
        long size = OUTPUT_MAX;
        long cut = pick(0, 5);
        if (cut == 0)
            size = static_cast<long>(full);
        else if (cut == 1)
            size = static_cast<long>(full) + 1;
        else if (cut == 2)
            size = pick(0, static_cast<long>(full) + 1);

        test_case c;
        c.line = "S\t" + std::to_string(t) + "\t" + std::to_string(size) + "\t" + hex(format);
        if (!have) {
            c.expected = "-";
            return c;
        }
        size_t count = strftime(out, static_cast<size_t>(size), format.c_str(), &tm);
        c.expected = fields_text(tm) + "\t" + std::to_string(count) + "\t" +
                     hex(std::string(out, count)) + "\t";
        char text[64];
        c.expected += asctime_r(&tm, text) != nullptr ? hex(text) : "-";
        struct tm copy = tm;
        c.expected += "\t" + std::to_string(timegm(&copy));
        return c;
    }

    test_case mktime_case()
    {
        long v[7];
        v[0] = pick(0, 9) == 0 ? pick(-2147483647 - 1, 2147483647) : pick(-3000, 9000);
        v[1] = pick(-40, 40);
        v[2] = pick(-500, 500);
        v[3] = pick(-100, 100);
        v[4] = pick(-3000, 3000);
        v[5] = pick(0, 9) == 0 ? pick(-2147483647 - 1, 2147483647) : pick(-100000, 100000);
        v[6] = pick(-1, 0);
        struct tm tm = mktime_case_fields(v);
        test_case c;
        c.line = "M";
        for (long x : v)
            c.line += "\t" + std::to_string(x);
        time_t result = mktime(&tm);
        c.expected = std::to_string(result) + "\t" + fields_text(tm);
        return c;
    }

    std::mt19937_64 rng_;
};

}  // namespace

int main(int argc, char **argv)
{
    host_compare::options o;
    if (!host_compare::read_options(argc, argv, "CASES", 20000, 20250101, &o))
        return 2;
    setenv("TZ", "UTC", 1);
    tzset();

    generator gen(o.seed);
    std::vector<test_case> cases;
    std::string input;
    for (long i = 0; i < o.count; ++i) {
        cases.push_back(gen.next());
        input += cases.back().line + "\n";
    }

    host_compare::guest_run run;
    if (!host_compare::run_guest(o.hostkernel, o.guest, input, "time_compare", &run))
        return 2;

    host_compare::tally t;
    host_compare::compare_answers(
        run.output, cases.size(), [&](size_t i) -> const std::string & { return cases[i].expected; },
        [&](size_t i, const std::string &got, const std::string &want) {
            const test_case &c = cases[i];
            std::string shown = c.line;
            size_t format_at = c.line[0] == 'S' ? c.line.rfind('\t') : std::string::npos;
            if (format_at != std::string::npos) {
                std::string format;
                std::string h = c.line.substr(format_at + 1);
                for (size_t k = 0; k + 1 < h.size(); k += 2)
                    format += static_cast<char>(std::stoi(h.substr(k, 2), nullptr, 16));
                shown = c.line.substr(0, format_at) + "\t\"" + printable(format) + "\"";
            }
            printf("MISMATCH %s\n  library: %s\n  host:    %s\n", shown.c_str(), got.c_str(),
                   want.c_str());
        },
        &t);
    return host_compare::comparison_result(t.compared, o.count, t.mismatches, run);
}
