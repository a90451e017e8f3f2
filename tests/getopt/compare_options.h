// The long options both sides of the getopt comparison parse with, and
// how a run is written down.  Built against the host's <getopt.h> on one
// side and the library's on the other; the table test writes its
// transcripts the same way.
#ifndef TESTS_GETOPT_COMPARE_OPTIONS_H
#define TESTS_GETOPT_COMPARE_OPTIONS_H

#include <getopt.h>
#include <stdio.h>
#include <string.h>

namespace compare_getopt {

// Input lines: MODE \t OPTSTRING \t ARG \t ARG ...  (MODE 0 getopt, 1
// getopt_long, 2 getopt_long_only; argv[0] is "prog").  Output lines: one
// transcript per input line.
constexpr int MAX_ARGS = 12;

inline int flag_target = 0;

inline const option long_options[] = {
    {"alpha", no_argument, nullptr, 'A'},   {"beta", required_argument, nullptr, 'B'},
    {"gamma", optional_argument, nullptr, 'G'}, {"gamble", no_argument, &flag_target, 7},
    {"gam", no_argument, nullptr, 'M'},     {"dup", no_argument, nullptr, 'U'},
    {"dupe", no_argument, nullptr, 'U'},    {"a", no_argument, nullptr, 'L'},
    {nullptr, 0, nullptr, 0},
};

inline void append(char *out, size_t size, const char *text)
{
    size_t used = strlen(out);
    snprintf(out + used, size - used, "%s", text);
}

// One call's entry: result, =optarg, !optopt on an error, #longindex,
// *flag (the value the option table's flag holds) for 0, @optind, then
// |messages with newlines as "\n".
inline void describe_call(char *out, size_t size, int result, int index, int flag,
                          const char *messages)
{
    char piece[300];
    if (result > ' ' && result < 127)
        snprintf(piece, sizeof piece, " %c", result);
    else
        snprintf(piece, sizeof piece, " %d", result);
    append(out, size, piece);
    if (optarg != nullptr) {
        snprintf(piece, sizeof piece, "=%s", optarg);
        append(out, size, piece);
    }
    if (result == '?' || result == ':') {
        snprintf(piece, sizeof piece, "!%d", optopt);
        append(out, size, piece);
    }
    if (index >= 0) {
        snprintf(piece, sizeof piece, "#%d", index);
        append(out, size, piece);
    }
    if (result == 0) {
        snprintf(piece, sizeof piece, "*%d", flag);
        append(out, size, piece);
    }
    snprintf(piece, sizeof piece, "@%d", optind);
    append(out, size, piece);
    if (messages[0] != '\0') {
        append(out, size, "|");
        for (const char *m = messages; *m != '\0'; ++m) {
            char one[2] = {*m, '\0'};
            append(out, size, *m == '\n' ? "\\n" : one);
        }
    }
}

}  // namespace compare_getopt

#endif
