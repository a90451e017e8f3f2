// getopt, getopt_long and getopt_long_only over tables of argument vectors.
// Each row's transcript lists every call until -1: the result (a letter,
// or its number), "=optarg" when optarg is set, "!optopt" for '?' and ':',
// "#longindex" when one was stored, and "@optind" after the call.
#include <fcntl.h>
#include <getopt.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

#include "tests/getopt/compare_options.h"
#include "tests/harness/harness.h"

namespace {

constexpr int MAX_ARGS = 8;

enum mode { SHORT, LONG, LONG_ONLY };

constinit int gamble_flag = 0;

const option long_table[] = {
    {"alpha", no_argument, nullptr, 'A'},
    {"beta", required_argument, nullptr, 'B'},
    {"gamma", optional_argument, nullptr, 'G'},
    {"gamble", no_argument, &gamble_flag, 7},
    {"gam", no_argument, nullptr, 'M'},
    {"dup", no_argument, nullptr, 'U'},
    {"dupe", no_argument, nullptr, 'U'},
    {nullptr, 0, nullptr, 0},
};

struct row {
    const char *label;
    mode how;
    const char *optstring;
    int argc;  // -1: the whole vector
    const char *args[MAX_ARGS];
    const char *transcript;
    const char *messages;  // what reached descriptor 2
};

// Descriptor 2 goes to a file for the duration of a capture.
constinit int saved_stderr = -1;
constexpr const char CAPTURE_PATH[] = "/tmp/getopt_stderr";

void capture_begin()
{
    saved_stderr = dup(2);
    int fd = open(CAPTURE_PATH, O_RDWR | O_CREAT | O_TRUNC, 0600);
    dup2(fd, 2);
    close(fd);
}

// Ends the capture and returns what was written, NUL-terminated.
const char *capture_end(char *buf, size_t size)
{
    long n = pread(2, buf, size - 1, 0);
    buf[n > 0 ? n : 0] = '\0';
    dup2(saved_stderr, 2);
    close(saved_stderr);
    return buf;
}

// Runs one row from a fresh start and writes its transcript, each call's
// entry led by a space.
void run_row(const row &r, char *out, size_t size)
{
    char *argv[MAX_ARGS + 1] = {};
    int argc = 0;
    while (argc < MAX_ARGS && r.args[argc] != nullptr) {
        argv[argc] = const_cast<char *>(r.args[argc]);
        ++argc;
    }
    if (r.argc >= 0)
        argc = r.argc;
    out[0] = '\0';
    optind = 0;
    gamble_flag = 0;
    for (int calls = 0; calls < 12; ++calls) {
        int index = -1;
        int result = r.how == SHORT ? getopt(argc, argv, r.optstring)
                     : r.how == LONG
                         ? getopt_long(argc, argv, r.optstring, long_table, &index)
                         : getopt_long_only(argc, argv, r.optstring, long_table, &index);
        compare_getopt::describe_call(out, size, result, index, gamble_flag, "");
        if (result == -1)
            return;
    }
}

void check_rows(const row *rows, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const row &r = rows[i];
        th::set_case(r.label);
        char transcript[512];
        char messages[512];
        capture_begin();
        run_row(r, transcript, sizeof transcript);
        capture_end(messages, sizeof messages);
        CHECK_STR(transcript + 1, r.transcript);
        CHECK_STR(messages, r.messages);
    }
}

}  // namespace

// Must stay the first case: the values a program starts with.
TEST(state_starts_with_optind_and_opterr_one)
{
    CHECK_EQ(optind, 1);
    CHECK_EQ(opterr, 1);
    CHECK_EQ(optopt, 0);
    CHECK(optarg == nullptr);
    char *argv[] = {const_cast<char *>("p"), const_cast<char *>("-a"), nullptr};
    CHECK_EQ(getopt(2, argv, "a"), 'a');
    CHECK_EQ(optind, 2);
}

TEST(getopt_follows_the_posix_rules)
{
    // '?' is 63 and ':' 58 in the optopt column.
    static const row rows[] = {
        {"separate", SHORT, "ab:", -1, {"p", "-a", "-b", "x", "file"}, "a@2 b=x@4 -1@4", ""},
        {"grouped", SHORT, "ab:", -1, {"p", "-abx", "f"}, "a@1 b=x@2 -1@2", ""},
        {"argument is a letter", SHORT, "ab:", -1, {"p", "-ba"}, "b=a@2 -1@2", ""},
        {"argument looks like an option", SHORT, "b:", -1, {"p", "-b", "--"}, "b=--@3 -1@3", ""},
        {"double dash ends", SHORT, "ab:", -1, {"p", "-a", "--", "-b"}, "a@2 -1@3", ""},
        {"lone dash is an operand", SHORT, "a", -1, {"p", "-", "-a"}, "-1@1", ""},
        {"operand ends, nothing moves", SHORT, "a", -1, {"p", "file", "-a"}, "-1@1", ""},
        {"no arguments", SHORT, "a", -1, {"p"}, "-1@1", ""},
        {"argc is the bound", SHORT, "ab", 2, {"p", "-a", "-b"}, "a@2 -1@2", ""},
        {"invalid", SHORT, "ab:", -1, {"p", "-x"}, "?!120@2 -1@2",
         "p: invalid option -- 'x'\n"},
        {"colon is never an option", SHORT, "a:", -1, {"p", "-:"}, "?!58@2 -1@2",
         "p: invalid option -- ':'\n"},
        {"invalid inside a group", SHORT, ":ab:", -1, {"p", "-axb", "v"},
         "a@1 ?!120@1 b=v@3 -1@3", ""},
        // Without its argument the option moves optind by two, past argc.
        {"missing argument", SHORT, "ab:", -1, {"./bin/p", "-a", "-b"}, "a@2 ?!98@4 -1@4",
         "./bin/p: option requires an argument -- 'b'\n"},
        {"missing argument, quiet", SHORT, ":ab:", -1, {"p", "-a", "-b"}, "a@2 :!98@4 -1@4", ""},
        {"quiet invalid", SHORT, ":a", -1, {"p", "-y"}, "?!121@2 -1@2", ""},
        {"optional argument", SHORT, "c::", -1, {"p", "-c", "-cfoo", "x"}, "c@2 c=foo@3 -1@3", ""},
        {"plus prefix", SHORT, "+ab", -1, {"p", "-a", "file", "-b"}, "a@2 -1@2", ""},
        {"plus and colon", SHORT, "+:b:", -1, {"p", "-b"}, ":!98@3 -1@3", ""},
        {"operands returned as 1", SHORT, "-a", -1, {"p", "file", "-a", "g", "--", "h"},
         "1=file@2 a@3 1=g@4 -1@5", ""},
        {"long forms need getopt_long", SHORT, "a", -1, {"p", "--a"}, "?!45@1 a@2 -1@2",
         "p: invalid option -- '-'\n"},
    };
    check_rows(rows, sizeof rows / sizeof rows[0]);
}

TEST(getopt_long_matches_names_and_prefixes)
{
    static const row rows[] = {
        {"every form", LONG, "ab:", -1,
         {"p", "--alpha", "--beta=1", "--beta", "2", "--gamma", "--gamma=3", "--gamble"},
         "A#0@2 B=1#1@3 B=2#1@5 G#2@6 G=3#2@7 0#3*7@8 -1@8", ""},
        {"prefixes", LONG, "", -1, {"p", "--al", "--be", "x", "--gambl"},
         "A#0@2 B=x#1@4 0#3*7@5 -1@5", ""},
        {"exact beats prefix", LONG, "", -1, {"p", "--gam"}, "M#4@2 -1@2", ""},
        {"same effect is no ambiguity", LONG, "", -1, {"p", "--du"}, "U#5@2 -1@2", ""},
        {"short options still work", LONG, "ab:", -1, {"p", "-ab", "v", "--", "--alpha"},
         "a@1 b=v@3 -1@4", ""},
        {"ambiguous", LONG, "", -1, {"p", "--ga=1"}, "?!0@2 -1@2",
         "p: option '--ga=1' is ambiguous; possibilities: '--gamma' '--gamble' '--gam'\n"},
        {"unrecognized", LONG, "", -1, {"p", "--zeta=1"}, "?!0@2 -1@2",
         "p: unrecognized option '--zeta=1'\n"},
        {"argument not allowed", LONG, "", -1, {"p", "--alp=x"}, "?!65@2 -1@2",
         "p: option '--alpha' doesn't allow an argument\n"},
        {"argument missing", LONG, "", -1, {"p", "--beta"}, "?!66@2 -1@2",
         "p: option '--beta' requires an argument\n"},
        {"argument missing, quiet", LONG, ":", -1, {"p", "--beta"}, ":!66@2 -1@2", ""},
        {"quiet errors", LONG, ":", -1, {"p", "--ga", "--zeta", "--alpha=1"},
         "?!0@2 ?!0@3 ?!65@4 -1@4", ""},
        {"optional takes only '='", LONG, "", -1, {"p", "--gamma", "x"}, "G#2@2 -1@2", ""},
        {"empty value", LONG, "", -1, {"p", "--beta="}, "B=#1@2 -1@2", ""},
        {"no permutation", LONG, "", -1, {"p", "file", "--alpha"}, "-1@1", ""},
    };
    check_rows(rows, sizeof rows / sizeof rows[0]);
}

TEST(getopt_long_only_takes_single_dash_names)
{
    static const row rows[] = {
        {"single dash names", LONG_ONLY, "ab:", -1, {"p", "-alpha", "-be", "1", "--gam"},
         "A#0@2 B=1#1@4 M#4@5 -1@5", ""},
        {"one known letter is short", LONG_ONLY, "ab:", -1, {"p", "-a", "-b", "x"},
         "a@2 b=x@4 -1@4", ""},
        {"no name: letters", LONG_ONLY, "ab:", -1, {"p", "-ab", "v"}, "a@1 b=v@3 -1@3", ""},
        {"unknown letter", LONG_ONLY, "ab:", -1, {"p", "-x", "-dx"}, "?!0@2 ?!0@3 -1@3",
         "p: unrecognized option '-x'\np: unrecognized option '-dx'\n"},
        {"any two are ambiguous", LONG_ONLY, "", -1, {"p", "-du"}, "?!0@2 -1@2",
         "p: option '-du' is ambiguous; possibilities: '-dup' '-dupe'\n"},
    };
    check_rows(rows, sizeof rows / sizeof rows[0]);
}

TEST(opterr_zero_silences_every_message)
{
    static const row rows[] = {
        {"short", SHORT, "b:", -1, {"p", "-x", "-b"}, "?!120@2 ?!98@4 -1@4", ""},
        {"long", LONG, "", -1, {"p", "--ga", "--zeta", "--beta"}, "?!0@2 ?!0@3 ?!66@4 -1@4", ""},
    };
    opterr = 0;
    check_rows(rows, sizeof rows / sizeof rows[0]);
    opterr = 1;
}

TEST(optind_zero_or_a_new_vector_starts_afresh)
{
    char *argv[] = {const_cast<char *>("p"), const_cast<char *>("-ab"), nullptr};
    optind = 0;
    CHECK_EQ(getopt(2, argv, "ab"), 'a');
    CHECK_EQ(optind, 1);
    optind = 0;
    CHECK_EQ(getopt(2, argv, "ab"), 'a');
    CHECK_EQ(getopt(2, argv, "ab"), 'b');
    CHECK_EQ(optind, 2);

    // Left inside "-ab", then a new vector with optind set to 1.
    optind = 1;
    CHECK_EQ(getopt(2, argv, "ab"), 'a');
    char *other[] = {const_cast<char *>("q"), const_cast<char *>("-ba"), nullptr};
    optind = 1;
    CHECK_EQ(getopt(2, other, "ab"), 'b');
    CHECK_EQ(getopt(2, other, "ab"), 'a');
    CHECK_EQ(getopt(2, other, "ab"), -1);

    // optind moved by hand to another element leaves the group behind.
    char *third[] = {const_cast<char *>("r"), const_cast<char *>("-ab"),
                     const_cast<char *>("-b"), nullptr};
    optind = 1;
    CHECK_EQ(getopt(3, third, "ab"), 'a');
    optind = 2;
    CHECK_EQ(getopt(3, third, "ab"), 'b');
    CHECK_EQ(optind, 3);
}

TEST(optarg_is_cleared_by_each_call)
{
    char *argv[] = {const_cast<char *>("p"), const_cast<char *>("-bx"), const_cast<char *>("-a"),
                    nullptr};
    optind = 0;
    CHECK_EQ(getopt(3, argv, "ab:"), 'b');
    CHECK_STR(optarg, "x");
    CHECK_EQ(getopt(3, argv, "ab:"), 'a');
    CHECK(optarg == nullptr);
}
