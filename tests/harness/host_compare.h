// Helpers for the host programs that check the library against the host C
// library: running a guest program under hostkernel with cases on its
// standard input, showing bytes in hexadecimal or printably, and writing
// the host's answers as a C header a test under hostkernel includes.
// Host code only: it uses the host's own headers and C++ library.
#ifndef TESTS_HARNESS_HOST_COMPARE_H
#define TESTS_HARNESS_HOST_COMPARE_H

#include <errno.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace host_compare {

// What a comparison program is called with: "NAME HOSTKERNEL GUEST [COUNT
// [SEED]]", COUNT being how many cases (or patterns) to generate.
struct options {
    const char *hostkernel;
    const char *guest;
    long count;
    uint64_t seed;
};

// False, after the usage line (count_word names COUNT), when the arguments
// are too few.
inline bool read_options(int argc, char **argv, const char *count_word, long default_count,
                         uint64_t default_seed, options *o)
{
    if (argc < 3) {
        fprintf(stderr, "usage: %s HOSTKERNEL GUEST [%s [SEED]]\n", argv[0], count_word);
        return false;
    }
    o->hostkernel = argv[1];
    o->guest = argv[2];
    o->count = argc > 3 ? atol(argv[3]) : default_count;
    o->seed = argc > 4 ? strtoull(argv[4], nullptr, 0) : default_seed;
    return true;
}

// One step of a xorshift generator: the generated cases of a comparison
// follow from its seed alone.
inline uint64_t next_random(uint64_t &x)
{
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    return x;
}

// Appends the UTF-8 bytes of code point c (any value below 2^21, with no
// check for surrogates) to out.
inline void append_utf8(std::string &out, uint32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

inline std::string hex(const std::string &bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string s;
    for (unsigned char b : bytes) {
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s;
}

// The bytes that hex() wrote.
inline std::string unhex(const std::string &h)
{
    std::string s;
    for (size_t i = 0; i + 1 < h.size(); i += 2)
        s += static_cast<char>(std::stoi(h.substr(i, 2), nullptr, 16));
    return s;
}

// A case line's tab-separated fields.
inline std::vector<std::string> split_tabs(const std::string &line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t i = 0; i <= line.size(); ++i) {
        if (i == line.size() || line[i] == '\t') {
            fields.push_back(line.substr(start, i - start));
            start = i + 1;
        }
    }
    return fields;
}

// Printable ASCII as it is, every other byte (and '\') as \xNN.
inline std::string printable(const std::string &bytes)
{
    std::string s;
    for (unsigned char b : bytes) {
        if (b >= ' ' && b < 0x7F && b != '\\') {
            s += static_cast<char>(b);
        } else {
            char esc[8];
            snprintf(esc, sizeof esc, "\\x%02x", b);
            s += esc;
        }
    }
    return s;
}

// perror's line for what failed, named "NAME: WHAT".
inline void report_failure(const char *name, const char *what)
{
    int error = errno;
    std::string text = std::string(name) + ": " + what;
    errno = error;
    perror(text.c_str());
}

struct guest_run {
    std::string output;
    int status;  // as waitpid gives it
};

// Runs GUEST under HOSTKERNEL (with one hostkernel option when option is
// not empty) with input on its standard input, and collects its standard
// output.  False, with a message naming name, when the run cannot start.
inline bool run_guest(const char *hostkernel, const char *guest, const std::string &input,
                      const char *name, guest_run *run, const std::string &option = "")
{
    std::string input_path = "/tmp/" + std::string(name) + "_XXXXXX";
    int input_fd = mkstemp(input_path.data());
    if (input_fd < 0) {
        report_failure(name, "case file");
        return false;
    }
    bool written = write(input_fd, input.data(), input.size()) == ssize_t(input.size());
    close(input_fd);
    if (!written) {
        report_failure(name, "case file");
        unlink(input_path.c_str());
        return false;
    }

    int to_parent[2];
    if (pipe(to_parent) != 0) {
        report_failure(name, "pipe");
        unlink(input_path.c_str());
        return false;
    }
    pid_t child = fork();
    if (child < 0) {
        report_failure(name, "fork");
        close(to_parent[0]);
        close(to_parent[1]);
        unlink(input_path.c_str());
        return false;
    }
    if (child == 0) {
        int in = open(input_path.c_str(), O_RDONLY);
        dup2(in, 0);
        dup2(to_parent[1], 1);
        close(in);
        close(to_parent[0]);
        close(to_parent[1]);
        if (option.empty())
            execl(hostkernel, hostkernel, guest, static_cast<char *>(nullptr));
        else
            execl(hostkernel, hostkernel, option.c_str(), guest, static_cast<char *>(nullptr));
        _exit(127);
    }
    close(to_parent[1]);
    run->output.clear();
    char chunk[65536];
    for (;;) {
        ssize_t got = read(to_parent[0], chunk, sizeof chunk);
        if (got <= 0)
            break;
        run->output.append(chunk, static_cast<size_t>(got));
    }
    close(to_parent[0]);
    run->status = 0;
    waitpid(child, &run->status, 0);
    unlink(input_path.c_str());
    return true;
}

inline bool guest_succeeded(const guest_run &run)
{
    return WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0;
}

// The next line of text from *pos on, without its newline; false when no
// whole line is left.
inline bool next_line(const std::string &text, size_t *pos, std::string *line)
{
    size_t end = text.find('\n', *pos);
    if (end == std::string::npos)
        return false;
    *line = text.substr(*pos, end - *pos);
    *pos = end + 1;
    return true;
}

// How many of the guest's answers were compared, how many differ from the
// host's, and how many of those are put down to a known fault or
// difference of the host.
struct tally {
    long compared = 0;
    long mismatches = 0;
    long known = 0;
};

constexpr long MISMATCHES_SHOWN = 20;

// Reads the guest's answer lines in output beside cases 0 to cases - 1:
// want(i) is the host's answer to case i; a different answer got is a
// known difference when known(i, got, wanted) says so, else a mismatch,
// of which the first MISMATCHES_SHOWN are printed by show(i, got, wanted).
// Stops where the answers do.
template <typename Want, typename Known, typename Show>
void compare_answers(const std::string &output, size_t cases, Want want, Known known, Show show,
                     tally *t)
{
    size_t pos = 0;
    std::string got;
    for (size_t i = 0; i < cases; ++i) {
        if (!next_line(output, &pos, &got))
            break;
        ++t->compared;
        const std::string &wanted = want(i);
        if (got == wanted)
            continue;
        if (known(i, got, wanted))
            ++t->known;
        else if (++t->mismatches <= MISMATCHES_SHOWN)
            show(i, got, wanted);
    }
}

// The same where every difference is a mismatch.
template <typename Want, typename Show>
void compare_answers(const std::string &output, size_t cases, Want want, Show show, tally *t)
{
    compare_answers(
        output, cases, want, [](size_t, const std::string &, const std::string &) { return false; }, show, t);
}

// Prints the closing line of a comparison of count cases; the exit status
// it earns.
inline int comparison_result(long compared, long count, long mismatches, const guest_run &run)
{
    printf("%ld of %ld cases compared, %ld mismatches; guest status %d\n", compared, count,
           mismatches, WIFEXITED(run.status) ? WEXITSTATUS(run.status) : -1);
    return compared == count && mismatches == 0 && guest_succeeded(run) ? 0 : 1;
}

// s as a C string literal.
inline std::string c_literal(const char *s)
{
    std::string out = "\"";
    for (; *s != '\0'; ++s) {
        if (*s == '"' || *s == '\\')
            out += '\\';
        out += *s;
    }
    return out + "\"";
}

// bytes as a C string literal of three-digit octal escapes, so no escape
// runs into the next character and the text holds any byte.
inline std::string octal_literal(const std::string &bytes)
{
    std::string out = "\"";
    char escape[8];
    for (unsigned char c : bytes) {
        snprintf(escape, sizeof escape, "\\%03o", c);
        out += escape;
    }
    return out + "\"";
}

// The main of a program called as "NAME OUTPUT" that writes a generated
// header to OUTPUT with write_header.
inline int write_generated_header(int argc, char **argv, void (*write_header)(FILE *out))
{
    if (argc != 2)
        return 2;
    FILE *out = fopen(argv[1], "w");
    if (!out)
        return 1;
    write_header(out);
    return fclose(out) == 0 ? 0 : 1;
}

}  // namespace host_compare

#endif
