// Command-line options: POSIX getopt and the GNU long forms.  Options are
// taken strictly in order; the first operand ends them (nothing is moved).
#include <getopt.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

extern "C" {
[[gnu::weak]] constinit char *optarg = nullptr;
[[gnu::weak]] constinit int optind = 1;
[[gnu::weak]] constinit int opterr = 1;
[[gnu::weak]] constinit int optopt = 0;
}

namespace libc {

namespace {

// Where a group of options such as "-abc" was left.  It is taken up again
// only while optind and argv are what they were, so a caller that moves
// optind (to 0, to 1, anywhere) or passes a new vector starts afresh.
struct option_cluster {
    char *const *argv;
    int index;
    const char *next;
};

constinit option_cluster cluster = {};

// What the leading characters of optstring ask for.
struct option_rules {
    const char *letters;       // optstring after its prefix
    bool operands_as_options;  // '-': each operand is returned as option 1
    bool quiet;                // ':': no messages, ':' for a missing argument
    bool has_colon;            // anywhere in optstring
};

enum : int { NO_LONG_MATCH = -2 };

option_rules read_rules(const char *optstring)
{
    option_rules rules = {optstring, false, false, false};
    for (const char *p = optstring; *p != '\0'; ++p) {
        if (*p == ':')
            rules.has_colon = true;
    }
    if (*rules.letters == '+' || *rules.letters == '-') {
        rules.operands_as_options = *rules.letters == '-';
        ++rules.letters;
    }
    if (*rules.letters == ':') {
        rules.quiet = true;
        ++rules.letters;
    }
    return rules;
}

// The letter's place in optstring, or null; ':' is never an option.
const char *find_letter(const option_rules &rules, char c)
{
    if (c == ':' || c == '\0')
        return nullptr;
    return strchr(rules.letters, c);
}

// Whether getopt_long_only may read "-c..." as short options: c is a
// letter of optstring, or a ':' that optstring holds, which then reads as
// an invalid option.
bool short_candidate(const option_rules &rules, char c)
{
    return find_letter(rules, c) != nullptr || (c == ':' && rules.has_colon);
}

// Whether name begins with the first n bytes of text, none of them a NUL.
bool name_starts_with(const char *name, const char *text, size_t n)
{
    return strncmp(name, text, n) == 0;
}

const char *program_of(char *const argv[]) { return argv[0] != nullptr ? argv[0] : ""; }

void remember_cluster(char *const argv[], const char *next)
{
    if (next != nullptr && *next != '\0')
        cluster = {argv, optind, next};
    else
        cluster = {};
}

// One letter of a cluster; next points at it and optind at its element.
int short_option(int argc, char *const argv[], const option_rules &rules, const char *next,
                 bool messages)
{
    char letter = *next++;
    const char *entry = find_letter(rules, letter);
    bool element_done = *next == '\0';
    if (entry == nullptr) {
        optopt = static_cast<unsigned char>(letter);
        if (element_done)
            ++optind;
        remember_cluster(argv, element_done ? nullptr : next);
        if (messages)
            dprintf(2, "%s: invalid option -- '%c'\n", program_of(argv), letter);
        return '?';
    }
    int result = static_cast<unsigned char>(letter);
    if (entry[1] != ':') {
        if (element_done)
            ++optind;
        remember_cluster(argv, element_done ? nullptr : next);
        return result;
    }
    remember_cluster(argv, nullptr);
    bool optional = entry[2] == ':';
    if (!element_done) {
        optarg = const_cast<char *>(next);
        ++optind;
        return result;
    }
    if (optional) {
        ++optind;
        return result;
    }
    // The argument is the next element; without one optind still moves by
    // two, so it ends up past argc.
    optind += 2;
    if (optind - 1 < argc && argv[optind - 1] != nullptr) {
        optarg = argv[optind - 1];
        return result;
    }
    optopt = result;
    if (messages)
        dprintf(2, "%s: option requires an argument -- '%c'\n", program_of(argv), letter);
    return rules.quiet ? ':' : '?';
}

// Two table entries a prefix may choose between without ambiguity.
bool same_effect(const option &a, const option &b)
{
    return a.has_arg == b.has_arg && a.flag == b.flag && a.val == b.val;
}

void report_ambiguity(char *const argv[], const char *dashes, const char *text,
                      const option *longopts, size_t length)
{
    dprintf(2, "%s: option '%s%s' is ambiguous; possibilities:", program_of(argv), dashes, text);
    for (const option *o = longopts; o->name != nullptr; ++o) {
        if (name_starts_with(o->name, text, length))
            dprintf(2, " '%s%s'", dashes, o->name);
    }
    dprintf(2, "\n");
}

// text is the element after its dashes; optind points at the element.
// NO_LONG_MATCH when nothing matches and the caller may read the element
// as short options instead.
int long_option(int argc, char *const argv[], const option_rules &rules, const char *dashes,
                const char *text, const option *longopts, int *longindex, bool long_only,
                bool may_be_short, bool messages)
{
    size_t length = strcspn(text, "=");
    int exact = -1, first = -1;
    bool ambiguous = false;
    for (int i = 0; longopts[i].name != nullptr; ++i) {
        if (!name_starts_with(longopts[i].name, text, length))
            continue;
        if (strlen(longopts[i].name) == length) {
            exact = i;
            break;
        }
        if (first < 0)
            first = i;
        else if (long_only || !same_effect(longopts[first], longopts[i]))
            ambiguous = true;
    }
    if (exact < 0 && first < 0 && may_be_short)
        return NO_LONG_MATCH;
    remember_cluster(argv, nullptr);
    ++optind;
    if (exact < 0 && ambiguous) {
        optopt = 0;
        if (messages)
            report_ambiguity(argv, dashes, text, longopts, length);
        return '?';
    }
    if (exact < 0 && first < 0) {
        optopt = 0;
        if (messages)
            dprintf(2, "%s: unrecognized option '%s%s'\n", program_of(argv), dashes, text);
        return '?';
    }
    int chosen = exact >= 0 ? exact : first;
    const option &found = longopts[chosen];
    if (text[length] == '=') {
        if (found.has_arg == no_argument) {
            optopt = found.val;
            if (messages)
                dprintf(2, "%s: option '%s%s' doesn't allow an argument\n", program_of(argv),
                        dashes, found.name);
            return '?';
        }
        optarg = const_cast<char *>(text + length + 1);
    } else if (found.has_arg == required_argument) {
        if (optind >= argc || argv[optind] == nullptr) {
            optopt = found.val;
            if (messages)
                dprintf(2, "%s: option '%s%s' requires an argument\n", program_of(argv), dashes,
                        found.name);
            return rules.quiet ? ':' : '?';
        }
        optarg = argv[optind++];
    }
    if (longindex != nullptr)
        *longindex = chosen;
    if (found.flag != nullptr) {
        *found.flag = found.val;
        return 0;
    }
    return found.val;
}

int scan_options(int argc, char *const argv[], const char *optstring, const option *longopts,
                 int *longindex, bool long_only)
{
    optarg = nullptr;
    if (optind <= 0) {
        optind = 1;
        cluster = {};
    }
    option_rules rules = read_rules(optstring != nullptr ? optstring : "");
    bool messages = opterr != 0 && !rules.quiet;
    if (cluster.next != nullptr && cluster.argv == argv && cluster.index == optind)
        return short_option(argc, argv, rules, cluster.next, messages);
    cluster = {};
    if (argv == nullptr || optind >= argc || argv[optind] == nullptr)
        return -1;
    const char *element = argv[optind];
    if (element[0] != '-' || element[1] == '\0') {
        if (!rules.operands_as_options)
            return -1;
        optarg = const_cast<char *>(element);
        ++optind;
        return 1;
    }
    if (element[1] == '-' && element[2] == '\0') {
        ++optind;
        return -1;
    }
    if (longopts != nullptr && element[1] == '-')
        return long_option(argc, argv, rules, "--", element + 2, longopts, longindex, long_only,
                           false, messages);
    if (longopts != nullptr && long_only &&
        (element[2] != '\0' || !short_candidate(rules, element[1]))) {
        int result = long_option(argc, argv, rules, "-", element + 1, longopts, longindex, true,
                                 short_candidate(rules, element[1]), messages);
        if (result != NO_LONG_MATCH)
            return result;
    }
    return short_option(argc, argv, rules, element + 1, messages);
}

}  // namespace

}  // namespace libc

using namespace libc;

[[gnu::weak]] int getopt(int argc, char *const argv[], const char *optstring)
{
    return scan_options(argc, argv, optstring, nullptr, nullptr, false);
}

[[gnu::weak]] int getopt_long(int argc, char *const argv[], const char *optstring,
                              const struct option *longopts, int *longindex)
{
    return scan_options(argc, argv, optstring, longopts, longindex, false);
}

[[gnu::weak]] int getopt_long_only(int argc, char *const argv[], const char *optstring,
                                   const struct option *longopts, int *longindex)
{
    return scan_options(argc, argv, optstring, longopts, longindex, true);
}
