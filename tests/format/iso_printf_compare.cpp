// Randomised comparison of the ISO layer's snprintf with the host C
// library's over the whole of C's printf grammar (see iso_cases.h): both
// sides generate the same cases from the seed, the guest answers one hash
// per batch, and a batch whose hash differs is run again case by case to
// show what differs.
//
//   iso_printf_compare HOSTKERNEL GUEST [CASES [SEED]]
//
// With OSLIBC_WIDE_LONG_DOUBLES=1 in the environment the long doubles
// also spread over every exponent and the subnormals (slow: by hand).
#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <thread>
#include <vector>

#include "tests/format/iso_cases.h"
#include "tests/harness/host_compare.h"

namespace {

using host_compare::hex;
using host_compare::printable;

std::string describe(const iso_cases::test_case &c)
{
    char text[512];
    std::string value;
    switch (c.kind) {
    case iso_cases::ARG_INT:
    case iso_cases::ARG_LONG:
    case iso_cases::ARG_POINTER:
        snprintf(text, sizeof text, "%lld", static_cast<long long>(c.integer));
        value = text;
        break;
    case iso_cases::ARG_DOUBLE:
        snprintf(text, sizeof text, "%a (bits %016llx)", c.real,
                 static_cast<unsigned long long>(__builtin_bit_cast(uint64_t, c.real)));
        value = text;
        break;
    case iso_cases::ARG_LONG_DOUBLE: {
        unsigned char b[10];
        __builtin_memcpy(b, &c.long_real, 10);
        snprintf(text, sizeof text, "%La (bytes %02x%02x %02x%02x%02x%02x%02x%02x%02x%02x)",
                 c.long_real, b[9], b[8], b[7], b[6], b[5], b[4], b[3], b[2], b[1], b[0]);
        value = text;
        break;
    }
    case iso_cases::ARG_STRING:
        value = c.null_text ? "null" : "\"" + printable(c.text) + "\"";
        break;
    default:
        value = c.null_text ? "null" : "(wide text)";
        break;
    }
    std::string stars;
    for (int i = 0; i < c.star_count; ++i)
        stars += " *" + std::to_string(c.stars[i]);
    snprintf(text, sizeof text, "format \"%s\" size %zu rounding %d%s value %s",
             printable(c.format).c_str(), c.size, c.rounding, stars.c_str(), value.c_str());
    return text;
}

// The guest's per-case line: "INDEX RESULT HEX STORED".
std::string host_line(long index, const iso_cases::test_case &c, std::vector<char> &out)
{
    long long stored;
    int r = iso_cases::run_case(c, out.data(), &stored);
    size_t n = r < 0 || c.size == 0 ? 0 : static_cast<size_t>(r) < c.size ? r + 1 : c.size;
    return std::to_string(index) + " " + std::to_string(r) + " " +
           hex(std::string(out.data(), n)) + " " + std::to_string(stored);
}

std::string shown(const std::string &line)
{
    // The hex field as text again.
    size_t a = line.find(' ');
    size_t b = line.find(' ', a + 1);
    size_t c = line.find(' ', b + 1);
    std::string bytes;
    std::string h = line.substr(b + 1, c - b - 1);
    for (size_t i = 0; i + 1 < h.size(); i += 2)
        bytes += static_cast<char>(strtol(h.substr(i, 2).c_str(), nullptr, 16));
    return "result " + line.substr(a + 1, b - a - 1) + " \"" + printable(bytes) + "\" %n " +
           line.substr(c + 1);
}

// Where the case's directive starts: its '%', passing "%%"s.
size_t directive_start(const std::string &f)
{
    size_t at = 0;
    for (;;) {
        at = f.find('%', at);
        if (at == std::string::npos || f[at + 1] != '%')
            return at;
        at += 2;
    }
}

// Where the host and C17 differ, C17 wins.  The one difference known:
// with '#', a 'g' or 'G' value whose rounding carries it into the exponent
// style (99.8 with "%#.2g": the rounded exponent 2 equals P) must keep P - 1
// digits after the point ("1.0e+02"), but the host drops one ("1.e+02").
// The case is known when the library's text is exactly what the host
// itself prints for the same value in the 'e' style with precision P - 1,
// whose exponent is P.
bool known_difference(const iso_cases::test_case &c, const std::string &library_line,
                      std::vector<char> &out)
{
    std::string f = c.format;
    size_t at = directive_start(f);
    if (at == std::string::npos)
        return false;
    auto is_digit = [&](size_t i) { return i < f.size() && f[i] >= '0' && f[i] <= '9'; };
    size_t q = f.find_first_not_of("-+ #0'I", at + 1);
    if (f.substr(at, q - at).find('#') == std::string::npos)
        return false;
    int stars_before = 0;
    if (f[q] == '*') {
        ++q;
        stars_before = 1;
    }
    while (is_digit(q))
        ++q;
    size_t width_end = q;
    long precision = 6;
    bool star_precision = false;
    if (f[q] == '.') {
        ++q;
        if (f[q] == '*') {
            star_precision = true;
            precision = c.stars[stars_before];
            ++q;
        } else {
            precision = atol(f.c_str() + q);
            while (is_digit(q))
                ++q;
        }
    }
    size_t length_start = q;
    while (q < f.size() && std::string("hljztLq").find(f[q]) != std::string::npos)
        ++q;
    if (q >= f.size() || (f[q] != 'g' && f[q] != 'G'))
        return false;
    if (precision < 0)
        precision = 6;
    if (precision == 0)
        precision = 1;
    std::string e_format = f.substr(0, width_end) + "." + std::to_string(precision - 1) +
                           f.substr(length_start, q - length_start) + (f[q] == 'g' ? "e" : "E") +
                           f.substr(q + 1);
    iso_cases::test_case e = c;
    snprintf(e.format, sizeof e.format, "%s", e_format.c_str());
    if (star_precision)
        e.star_count -= 1;
    std::string e_line = host_line(0, e, out);
    // The exponent of that text must be P: the carry case.
    std::string exponent = "e+" + std::to_string(precision < 10 ? 0 : precision / 10) +
                           std::to_string(precision % 10);
    std::string upper = exponent;
    upper[0] = 'E';
    std::string shown_e = shown(e_line);
    if (shown_e.find(exponent) == std::string::npos && shown_e.find(upper) == std::string::npos)
        return false;
    return library_line.substr(library_line.find(' ')) == e_line.substr(e_line.find(' '));
}

// The other: with numbered arguments ("%2$0*1$f") and a negative width
// argument, the host left-justifies but pads with '0' after the text;
// C17 and POSIX make a negative width the '-' flag, which overrides '0'
// (spaces after the text), as the host itself does without numbers.  The
// case is known when the library's answer is the host's for the same
// directive without its numbers.
bool known_numbered_width(const iso_cases::test_case &c, const std::string &library_line,
                          std::vector<char> &out)
{
    std::string f = c.format;
    size_t at = directive_start(f);
    if (at == std::string::npos)
        return false;
    bool negative = false;
    for (int i = 0; i < c.star_count; ++i)
        negative = negative || c.stars[i] < 0;
    if (f.find('$', at) == std::string::npos || !negative)
        return false;
    // Drop "digits$" behind the '%' and behind each '*' of the directive.
    std::string plain = f.substr(0, at + 1);
    size_t i = at + 1;
    bool directive = true;
    while (i < f.size()) {
        if (directive && (f[i - 1] == '%' || f[i - 1] == '*') && f[i] >= '1' && f[i] <= '9') {
            size_t j = i;
            while (j < f.size() && f[j] >= '0' && f[j] <= '9')
                ++j;
            if (j < f.size() && f[j] == '$') {
                i = j + 1;
                continue;
            }
        }
        if (std::string("diouxXfFeEgGaAcspn").find(f[i]) != std::string::npos)
            directive = false;
        plain += f[i++];
    }
    std::string zero_flag = f.substr(at, f.find_first_not_of("-+ #0'I123456789$", at + 1) - at);
    if (zero_flag.find('0') == std::string::npos)
        return false;
    iso_cases::test_case p = c;
    snprintf(p.format, sizeof p.format, "%s", plain.c_str());
    std::string plain_line = host_line(0, p, out);
    return library_line.substr(library_line.find(' ')) == plain_line.substr(plain_line.find(' '));
}

// And: a pseudo-denormal (x87 exponent field 0 with the integer bit set)
// is, to the processor, the value its mantissa gives at the exponent of
// the smallest normals; the host's %La prints it so, but its decimal
// conversions drop the integer bit.  The case is known when the library's
// answer is the host's for the same value encoded as a normal number.
bool known_pseudo_denormal(const iso_cases::test_case &c, const std::string &library_line,
                           std::vector<char> &out)
{
    if (c.kind != iso_cases::ARG_LONG_DOUBLE)
        return false;
    unsigned char bytes[16] = {};
    __builtin_memcpy(bytes, &c.long_real, 10);
    if ((bytes[8] | (bytes[9] & 0x7f)) != 0 || (bytes[7] & 0x80) == 0)
        return false;
    bytes[8] = 1;  // the same value as a normal number
    iso_cases::test_case normal = c;
    __builtin_memcpy(&normal.long_real, bytes, 10);
    std::string normal_line = host_line(0, normal, out);
    return library_line.substr(library_line.find(' ')) == normal_line.substr(normal_line.find(' '));
}

}  // namespace

int main(int argc, char **argv)
{
    host_compare::options o;
    if (!host_compare::read_options(argc, argv, "CASES", 1000000, 20270104, &o))
        return 2;

    host_compare::guest_run run;
    const char *wide_setting = getenv("OSLIBC_WIDE_LONG_DOUBLES");
    bool wide = wide_setting != nullptr && wide_setting[0] == '1';
    std::string input = std::to_string(o.seed) + " " + std::to_string(o.count) + " " +
                        (wide ? "1" : "0") + "\n";
    bool started = false;
    std::thread guest([&] {
        started = host_compare::run_guest(o.hostkernel, o.guest, input, "iso_printf_compare",
                                          &run);
    });

    // The host's hashes, batch by batch, while the guest runs.
    std::vector<char> out(iso_cases::OUTPUT_MAX);
    std::vector<std::string> hashes;
    iso_cases::generator g = {o.seed};
    uint64_t batch_hash = 0;
    for (long i = 0; i < o.count; ++i) {
        iso_cases::test_case c = iso_cases::make_case(g, wide);
        long long stored;
        int r = iso_cases::run_case(c, out.data(), &stored);
        batch_hash = (batch_hash ^ iso_cases::answer_hash(r, out.data(), c.size, stored)) *
                     0x100000001b3ULL;
        if ((i + 1) % iso_cases::BATCH == 0 || i + 1 == o.count) {
            char text[32];
            snprintf(text, sizeof text, "%llx", static_cast<unsigned long long>(batch_hash));
            hashes.push_back(text);
            batch_hash = 0;
        }
    }
    guest.join();
    if (!started)
        return 2;

    size_t pos = 0;
    std::string line;
    long compared = 0;
    long mismatched_batches = 0;
    long shown_cases = 0;
    long known_general = 0;
    long known_width = 0;
    long known_pseudo = 0;
    for (size_t b = 0; b < hashes.size(); ++b) {
        if (!host_compare::next_line(run.output, &pos, &line))
            break;
        long cases_in_batch = std::min<long>(iso_cases::BATCH, o.count - long(b) * iso_cases::BATCH);
        compared += cases_in_batch;
        if (line == hashes[b])
            continue;
        if (mismatched_batches >= 50) {
            ++mismatched_batches;
            continue;
        }
        // Again, case by case.
        host_compare::guest_run detail;
        std::string again = input.substr(0, input.size() - 1) + " " + std::to_string(b) + "\n";
        if (!host_compare::run_guest(o.hostkernel, o.guest, again, "iso_printf_compare", &detail))
            return 2;
        iso_cases::generator g2 = {o.seed};
        size_t dpos = 0;
        std::string got;
        bool unexplained = false;
        for (long i = 0; i < long(b + 1) * iso_cases::BATCH && i < o.count; ++i) {
            iso_cases::test_case c = iso_cases::make_case(g2, wide);
            if (i < long(b) * iso_cases::BATCH)
                continue;
            if (!host_compare::next_line(detail.output, &dpos, &got))
                break;
            std::string want = host_line(i, c, out);
            if (got == want)
                continue;
            if (known_difference(c, got, out)) {
                if (known_general++ == 0)
                    printf("KNOWN case %ld: %s\n  library: %s\n  host:    %s\n  (C17: '#' "
                           "keeps P - 1 digits after the point when rounding carries a 'g' "
                           "value into the exponent style; the host drops one)\n",
                           i, describe(c).c_str(), shown(got).c_str(), shown(want).c_str());
                continue;
            }
            if (known_pseudo_denormal(c, got, out)) {
                if (known_pseudo++ == 0)
                    printf("KNOWN case %ld: %s\n  library: %s\n  host:    %s\n  (a "
                           "pseudo-denormal is its mantissa at the smallest normals' exponent, "
                           "as the host's own %%La shows; its decimal forms drop the integer "
                           "bit)\n",
                           i, describe(c).c_str(), shown(got).c_str(), shown(want).c_str());
                continue;
            }
            if (known_numbered_width(c, got, out)) {
                if (known_width++ == 0)
                    printf("KNOWN case %ld: %s\n  library: %s\n  host:    %s\n  (C17 and "
                           "POSIX: a negative '*' width is the '-' flag, which overrides '0'; "
                           "with numbered arguments the host pads with '0' after the text)\n",
                           i, describe(c).c_str(), shown(got).c_str(), shown(want).c_str());
                continue;
            }
            unexplained = true;
            if (shown_cases++ >= 20)
                continue;
            printf("MISMATCH case %ld: %s\n  library: %s\n  host:    %s\n", i, describe(c).c_str(),
                   shown(got).c_str(), shown(want).c_str());
        }
        if (unexplained)
            ++mismatched_batches;
    }
    printf("%ld of %ld cases compared (seed %llu), %ld batches of %ld differ; known faults of "
           "the host: %ld %%#g carries, %ld numbered negative widths, %ld pseudo-denormals; "
           "guest status %d\n",
           compared, o.count, static_cast<unsigned long long>(o.seed), mismatched_batches,
           iso_cases::BATCH, known_general, known_width, known_pseudo,
           WIFEXITED(run.status) ? WEXITSTATUS(run.status) : -1);
    return compared == o.count && mismatched_batches == 0 && host_compare::guest_succeeded(run)
               ? 0
               : 1;
}
