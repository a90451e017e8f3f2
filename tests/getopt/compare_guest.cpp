// Parses the vectors getopt_compare sends on standard input with the
// library's getopt family and answers each with its transcript.
// Descriptor 2 goes to a file, read back after every call.
#include <fcntl.h>
#include <getopt.h>
#include <stdio.h>
#include <unistd.h>

#include "tests/getopt/compare_options.h"

using namespace compare_getopt;

namespace {

constinit char input[1 << 17] = {};
constinit long messages_seen = 0;

long read_input()
{
    long total = 0;
    while (total < long(sizeof input) - 1) {
        long n = read(0, input + total, sizeof input - 1 - total);
        if (n <= 0)
            break;
        total += n;
    }
    input[total] = '\0';
    return total;
}

void new_messages(char *buf, size_t size)
{
    long n = pread(2, buf, size - 1, messages_seen);
    n = n > 0 ? n : 0;
    messages_seen += n;
    buf[n] = '\0';
}

void answer(char *line)
{
    char *fields[MAX_ARGS + 3] = {};
    int count = 0;
    fields[count++] = line;
    for (char *p = line; *p != '\0'; ++p) {
        if (*p == '\t' && count < MAX_ARGS + 2) {
            *p = '\0';
            fields[count++] = p + 1;
        }
    }
    int mode = fields[0][0] - '0';
    const char *optstring = count > 1 ? fields[1] : "";
    char *argv[MAX_ARGS + 2] = {};
    char prog[] = "prog";
    argv[0] = prog;
    int argc = 1;
    for (int i = 2; i < count; ++i)
        argv[argc++] = fields[i];
    optind = 0;
    flag_target = 0;
    char out[4096] = "";
    for (int calls = 0; calls < 20; ++calls) {
        int index = -1;
        int result = mode == 0   ? getopt(argc, argv, optstring)
                     : mode == 1 ? getopt_long(argc, argv, optstring, long_options, &index)
                                 : getopt_long_only(argc, argv, optstring, long_options, &index);
        char messages[1024];
        new_messages(messages, sizeof messages);
        describe_call(out, sizeof out, result, index, flag_target, messages);
        if (result == -1)
            break;
    }
    append(out, sizeof out, "\n");
    write(1, out, strlen(out));
}

}  // namespace

int main()
{
    int fd = open("/tmp/getopt_messages", O_RDWR | O_CREAT | O_TRUNC, 0600);
    if (fd < 0 || dup2(fd, 2) != 2)
        return 1;
    read_input();
    char *line = input;
    while (*line != '\0') {
        char *end = line;
        while (*end != '\0' && *end != '\n')
            ++end;
        bool last = *end == '\0';
        *end = '\0';
        answer(line);
        if (last)
            break;
        line = end + 1;
    }
    return 0;
}
