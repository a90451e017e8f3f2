// The scanf family: each conversion's items and where they end, the
// stored widths of the length letters, the count returned and EOF,
// suppression, %n, and the stream forms, which leave the first unmatched
// byte as the next one read.
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "libc/sys/syscall.h"
#include "tests/harness/harness.h"
#include "tests/stdio/stdio_fixture.h"

using namespace libc;

namespace {

constexpr uint64_t UNTOUCHED = 0xAAAAAAAAAAAAAAAA;

// sscanf of input with format followed by "%n": its result, the 8 bytes
// of the one target (filled with 0xAA first) and the bytes taken (-1 when
// the %n was not reached).
struct scan_outcome {
    int result;
    uint64_t stored;
    int consumed;
};

scan_outcome scan_one(const char *input, const char *format)
{
    char with_count[64];
    snprintf(with_count, sizeof with_count, "%s%%n", format);
    scan_outcome out = {0, UNTOUCHED, -1};
    out.result = sscanf(input, with_count, &out.stored, &out.consumed);
    return out;
}

struct integer_row {
    const char *input;
    const char *format;
    int result;
    uint64_t stored;
    int consumed;
};

constexpr integer_row integer_rows[] = {
    // Decimal, white space, signs, the byte that ends the item.
    {"42", "%d", 1, 0xAAAAAAAA0000002A, 2},
    {" \t\n\v\f\r-42x", "%d", 1, 0xAAAAAAAAFFFFFFD6, 9},
    {"+7", "%d", 1, 0xAAAAAAAA00000007, 2},
    {"-", "%d", 0, UNTOUCHED, -1},
    {"+x", "%d", 0, UNTOUCHED, -1},
    {"x1", "%d", 0, UNTOUCHED, -1},
    {"12345", "%3d", 1, 0xAAAAAAAA0000007B, 3},
    {"-12", "%1d", 0, UNTOUCHED, -1},
    // Base 0: prefixes decide; "0x" alone only begins a number.
    {"0x1A", "%i", 1, 0xAAAAAAAA0000001A, 4},
    {"017", "%i", 1, 0xAAAAAAAA0000000F, 3},
    {"08", "%i", 1, 0xAAAAAAAA00000000, 1},
    {"0", "%i", 1, 0xAAAAAAAA00000000, 1},
    {"-0x10", "%i", 1, 0xAAAAAAAAFFFFFFF0, 5},
    {"0xg", "%i", 0, UNTOUCHED, -1},
    {"0x1", "%2i", 0, UNTOUCHED, -1},
    {"-0x1", "%4i", 1, 0xAAAAAAAAFFFFFFFF, 4},
    {"0x", "%x", 0, UNTOUCHED, -1},
    {"0x1f", "%2x", 0, UNTOUCHED, -1},
    {"0x1f", "%3x", 1, 0xAAAAAAAA00000001, 3},
    {"ff", "%x", 1, 0xAAAAAAAA000000FF, 2},
    {"0XfF", "%X", 1, 0xAAAAAAAA000000FF, 4},
    {"778", "%o", 1, 0xAAAAAAAA0000003F, 2},
    {"0x10", "%o", 1, 0xAAAAAAAA00000000, 1},
    {"-1", "%u", 1, 0xAAAAAAAAFFFFFFFF, 2},
    // strtol's and strtoul's limits, then the target's width.
    {"9223372036854775807", "%lld", 1, 0x7FFFFFFFFFFFFFFF, 19},
    {"9223372036854775808", "%lld", 1, 0x7FFFFFFFFFFFFFFF, 19},
    {"-9223372036854775808", "%lld", 1, 0x8000000000000000, 20},
    {"-99999999999999999999", "%lld", 1, 0x8000000000000000, 21},
    {"18446744073709551615", "%llu", 1, 0xFFFFFFFFFFFFFFFF, 20},
    {"18446744073709551616", "%llu", 1, 0xFFFFFFFFFFFFFFFF, 20},
    {"-18446744073709551616", "%llu", 1, 0xFFFFFFFFFFFFFFFF, 21},
    {"99999999999", "%d", 1, 0xAAAAAAAA4876E7FF, 11},
    {"-1", "%hhd", 1, 0xAAAAAAAAAAAAAAFF, 2},
    {"300", "%hhu", 1, 0xAAAAAAAAAAAAAA2C, 3},
    {"-129", "%hhd", 1, 0xAAAAAAAAAAAAAA7F, 4},
    {"-2", "%hd", 1, 0xAAAAAAAAAAAAFFFE, 2},
    {"-2", "%ld", 1, 0xFFFFFFFFFFFFFFFE, 2},
    {"-2", "%jd", 1, 0xFFFFFFFFFFFFFFFE, 2},
    {"-2", "%zd", 1, 0xFFFFFFFFFFFFFFFE, 2},
    {"-2", "%td", 1, 0xFFFFFFFFFFFFFFFE, 2},
    {"123456789abc", "%lx", 1, 0x0000123456789ABC, 12},
    // %p reads what %p prints.
    {"0x00000000004006f0", "%p", 1, 0x4006f0, 18},
    {"4006F0", "%p", 1, 0x4006f0, 6},
};

TEST(integer_conversions_follow_the_strto_rules_within_their_field)
{
    for (const integer_row &r : integer_rows) {
        char label[80];
        snprintf(label, sizeof label, "\"%s\" with %s", r.input, r.format);
        th::set_case(label);
        scan_outcome got = scan_one(r.input, r.format);
        CHECK_EQ(got.result, r.result);
        CHECK_EQ(got.stored, r.stored);
        CHECK_EQ(got.consumed, r.consumed);
    }
}

TEST(p_reads_back_the_pointer_printf_wrote)
{
    int object = 0;
    char text[32];
    snprintf(text, sizeof text, "%p", static_cast<void *>(&object));
    void *back = nullptr;
    CHECK_EQ(sscanf(text, "%p", &back), 1);
    CHECK(back == &object);
}

struct float_row {
    const char *input;
    const char *format;
    int result;
    const char *same_as;  // the text strtod converts to the value stored, or null
    int consumed;
};

constexpr float_row float_rows[] = {
    {"1.5", "%lf", 1, "1.5", 3},
    {"  -0.1e-2x", "%lf", 1, "-0.1e-2", 9},
    {"+.5", "%le", 1, ".5", 3},
    {"5.", "%lg", 1, "5", 2},
    {"1e5", "%lE", 1, "1e5", 3},
    {"1.5e+", "%lf", 0, nullptr, -1},
    {"100ergs", "%lf", 0, nullptr, -1},
    {"1e", "%lf", 0, nullptr, -1},
    {".", "%lf", 0, nullptr, -1},
    {"-", "%lf", 0, nullptr, -1},
    {"1.5.5", "%lf", 1, "1.5", 3},
    {"0x1.8p1", "%la", 1, "0x1.8p1", 7},
    {"0X.8P-1", "%lA", 1, "0x.8p-1", 7},
    {"0x1.8", "%lf", 1, "0x1.8", 5},
    {"0x", "%lf", 0, nullptr, -1},
    {"0x1p", "%lf", 0, nullptr, -1},
    {"0x1pz", "%lf", 0, nullptr, -1},
    {"0.000000000000000000000000000001234", "%lf", 1, "1.234e-30", 35},
    {"-0.000", "%lf", 1, "-0", 6},
    {"1e999999999999999999999", "%lf", 1, "1e400", 23},
    {"1e-999999999999999999999", "%lf", 1, "0", 24},
    {"9007199254740993", "%lf", 1, "9007199254740992", 16},
    // Widths count every byte of the item.
    {"123.456", "%4lf", 1, "123.", 4},
    {"-1e10", "%3lf", 0, nullptr, -1},
    {"1e10", "%3lf", 1, "1e1", 3},
    // The special words, whole or not at all.
    {"INF", "%lf", 1, "inf", 3},
    {"-Infinity", "%lF", 1, "-inf", 9},
    {"infinite", "%lf", 0, nullptr, -1},
    {"infx", "%lf", 1, "inf", 3},
    {"inf", "%2lf", 0, nullptr, -1},
    {"nan", "%lf", 1, "nan", 3},
    {"-NaN(0x1f)", "%lf", 1, "-nan(0x1f)", 10},
    {"nan(abc", "%lf", 0, nullptr, -1},
    {"nan()", "%lf", 1, "nan()", 5},
    {"nanx", "%lf", 1, "nan", 3},
    {"nax", "%lf", 0, nullptr, -1},
};

TEST(floating_conversions_take_the_longest_valid_item_and_round_as_strtod)
{
    for (const float_row &r : float_rows) {
        char label[80];
        snprintf(label, sizeof label, "\"%s\" with %s", r.input, r.format);
        th::set_case(label);
        scan_outcome got = scan_one(r.input, r.format);
        CHECK_EQ(got.result, r.result);
        CHECK_EQ(got.consumed, r.consumed);
        if (r.same_as != nullptr)
            CHECK_EQ(got.stored, __builtin_bit_cast(uint64_t, strtod(r.same_as, nullptr)));
        else
            CHECK_EQ(got.stored, UNTOUCHED);
    }
}

// "nan(" HEAD, then TAIL repeated, then LAST and ")": payloads longer
// than any kept text.
struct nan_row {
    const char *head;
    char tail;
    int repeat;
    const char *last;
};

constexpr nan_row nan_rows[] = {
    {"", '0', 150, "1"},      // octal 1 behind many zeros
    {"0x", '0', 150, "1f"},   // hex 0x1f behind many zeros
    {"00", '0', 150, "x1"},   // octal, so the 'x' makes it no number
    {"", '1', 150, "_"},      // a digit run, then a byte that makes it no number
    {"", '1', 150, "2"},      // a decimal number above 64 bits
    {"0x", 'f', 150, "g"},    // a hex run, then a byte no hex digit
    {"0", '7', 150, "8"},     // an octal run, then a byte no octal digit
    {"", 'a', 150, "b"},      // no number at all
};

TEST(a_long_nan_payload_reads_as_strtod_reads_it)
{
    for (const nan_row &r : nan_rows) {
        char text[200];
        size_t n = strlen(r.head);
        memcpy(text, "nan(", 4);
        memcpy(text + 4, r.head, n);
        memset(text + 4 + n, r.tail, static_cast<size_t>(r.repeat));
        snprintf(text + 4 + n + r.repeat, sizeof text - 4 - n - static_cast<size_t>(r.repeat), "%s)",
                 r.last);
        th::set_case(text);
        double d = 0;
        int consumed = -1;
        CHECK_EQ(sscanf(text, "%lf%n", &d, &consumed), 1);
        CHECK_EQ(consumed, static_cast<int>(strlen(text)));
        CHECK_EQ(__builtin_bit_cast(uint64_t, d), __builtin_bit_cast(uint64_t, strtod(text, nullptr)));
        long double l = 0;
        long double want = strtold(text, nullptr);
        CHECK_EQ(sscanf(text, "%Lf", &l), 1);
        CHECK_MEM(&l, &want, 10);
    }
}

TEST(f_stores_a_float_and_Lf_a_long_double)
{
    float f = 0;
    CHECK_EQ(sscanf("0.1", "%f", &f), 1);
    CHECK_EQ(__builtin_bit_cast(uint32_t, f), 0x3DCCCCCDu);
    CHECK_EQ(sscanf("16777217", "%g", &f), 1);
    CHECK_EQ(__builtin_bit_cast(uint32_t, f), 0x4B800000u);
    long double l = 0;
    CHECK_EQ(sscanf("0.1", "%Lf", &l), 1);
    long double want = strtold("0.1", nullptr);
    CHECK_MEM(&l, &want, 10);
    CHECK_EQ(sscanf("-0x1.fp-16400", "%La", &l), 1);
    want = strtold("-0x1.fp-16400", nullptr);
    CHECK_MEM(&l, &want, 10);
}

// "HALF." then zeros and a last digit: with more significant digits than
// any format keeps, the last one still decides the tie.
char long_text[12200];

const char *tie_with_tail(const char *half, int zeros, char last)
{
    size_t n = strlen(half);
    memcpy(long_text, half, n);
    long_text[n] = '.';
    memset(long_text + n + 1, '0', static_cast<size_t>(zeros));
    long_text[n + 1 + zeros] = last;
    long_text[n + 2 + zeros] = '\0';
    return long_text;
}

TEST(a_tie_is_decided_by_a_digit_beyond_every_kept_one)
{
    double d = 0;
    int n = 0;
    CHECK_EQ(sscanf(tie_with_tail("9007199254740993", 12000, '0'), "%lf%n", &d, &n), 1);
    CHECK_EQ(__builtin_bit_cast(uint64_t, d), 0x4340000000000000u);
    CHECK_EQ(n, 16 + 1 + 12000 + 1);
    CHECK_EQ(sscanf(tie_with_tail("9007199254740993", 12000, '1'), "%lf", &d), 1);
    CHECK_EQ(__builtin_bit_cast(uint64_t, d), 0x4340000000000001u);
    // 2^64 + 1 lies halfway between two long doubles.
    long double l = 0;
    long double want = 18446744073709551616.0L;
    CHECK_EQ(sscanf(tie_with_tail("18446744073709551617", 12000, '0'), "%Lf", &l), 1);
    CHECK_MEM(&l, &want, 10);
    want = 18446744073709551618.0L;
    CHECK_EQ(sscanf(tie_with_tail("18446744073709551617", 12000, '1'), "%Lf", &l), 1);
    CHECK_MEM(&l, &want, 10);
}

struct text_row {
    const char *input;
    const char *format;
    int result;
    const char *stored;  // the target's bytes up to the first '#'
    int consumed;
};

constexpr text_row text_rows[] = {
    {"  hello world", "%s", 1, "hello", 7},
    {"hello", "%3s", 1, "hel", 3},
    {"   ", "%s", -1, "", -1},
    {" x", "%c", 1, " ", 1},
    {"abcdef", "%3c", 1, "abc", 3},
    {"ab", "%3c", 0, "ab", -1},
    {"", "%c", -1, "", -1},
    {"abc]d", "%[abc]", 1, "abc", 3},
    {"]]a", "%[]]", 1, "]]", 2},
    {"ab]c", "%[^]]", 1, "ab", 2},
    {"abc", "%[^c]", 1, "ab", 2},
    {"m-z", "%[a-z]", 1, "m", 1},
    {"a-b", "%[-a]", 1, "a-", 2},
    {"a-b", "%[a-]", 1, "a-", 2},
    {"xyz", "%2[xyz]", 1, "xy", 2},
    {"  x", "%[x]", 0, "", -1},
    {"q", "%[x]", 0, "", -1},
    {"", "%[x]", -1, "", -1},
    {"abc", "%[abc", 0, "", -1},
    {"key=value", "%*[^=]=%s", 1, "value", 9},
};

TEST(c_s_and_scansets_store_their_bytes)
{
    for (const text_row &r : text_rows) {
        char label[80];
        snprintf(label, sizeof label, "\"%s\" with %s", r.input, r.format);
        th::set_case(label);
        char target[16];
        memset(target, '#', sizeof target);
        char with_count[64];
        snprintf(with_count, sizeof with_count, "%s%%n", r.format);
        int consumed = -1;
        CHECK_EQ(sscanf(r.input, with_count, target, &consumed), r.result);
        CHECK_EQ(consumed, r.consumed);
        size_t n = strlen(r.stored);
        CHECK_MEM(target, r.stored, n);
        // %s and %[ terminate what they stored; %c does not.
        bool terminated = r.result == 1 && r.format[strlen(r.format) - 1] != 'c';
        CHECK_EQ(target[n], terminated ? '\0' : '#');
    }
}

TEST(lc_ls_and_l_scanset_store_wide_characters)
{
    uint32_t wide[4] = {7, 7, 7, 7};
    CHECK_EQ(sscanf("ab", "%lc", wide), 1);
    CHECK_EQ(wide[0], uint32_t('a'));
    CHECK_EQ(wide[1], 7u);
    CHECK_EQ(sscanf("xy z", "%ls", wide), 1);
    CHECK_EQ(wide[0], uint32_t('x'));
    CHECK_EQ(wide[1], uint32_t('y'));
    CHECK_EQ(wide[2], 0u);
    CHECK_EQ(sscanf("\xe9t", "%l[^t]", wide), 1);
    CHECK_EQ(wide[0], 0xE9u);
    CHECK_EQ(wide[1], 0u);
}

struct count_row {
    const char *input;
    const char *format;
    int result;
};

constexpr count_row count_rows[] = {
    {"", "%d", EOF},
    {"  \n", "%d", EOF},
    {"  \n", " %d", EOF},
    {"x", "%d", 0},
    {"1 2", "%d%d", 2},
    {"1", "%d%d", 1},
    {"1 x", "%d x%d", 1},
    {"1x2", "%dx%d", 2},
    {"1 x 2", "%d x %d", 2},
    {"1  x2", "%d x%d", 2},
    {"1y2", "%dx%d", 1},
    {"", "abc", EOF},
    {"ab", "abc", EOF},
    {"abd", "abc", 0},
    {"", "", 0},
    {"  ", "   ", 0},
    {"%", "%%", 0},
    {"  %5", "%%%d", 1},
    {" ", "%%", EOF},
    {"x", "%%", 0},
    // A suppressed conversion completes one: a later input failure gives
    // the count, 0, not EOF.
    {"1", "%*d%d", 0},
    {"", "%*d%d", EOF},
    // %n is no conversion.
    {"", "%n%d", EOF},
    {"1", "%q", 0},
    {"1", "%", 0},
};

TEST(the_result_counts_assignments_or_is_eof_before_the_first_conversion)
{
    for (const count_row &r : count_rows) {
        char label[80];
        snprintf(label, sizeof label, "\"%s\" with %s", r.input, r.format);
        th::set_case(label);
        int a = 0;
        int b = 0;
        int n = 0;
        CHECK_EQ(sscanf(r.input, r.format, &a, &b, &n), r.result);
    }
}

TEST(n_counts_the_bytes_taken_and_stores_at_its_length)
{
    int n = -1;
    signed char hh = 0;
    short h = 0;
    long long ll = 0;
    size_t z = 0;
    CHECK_EQ(sscanf("  ab  12", " ab%n %hhn%*d%lln%zn", &n, &hh, &ll, &z), 0);
    CHECK_EQ(n, 4);
    CHECK_EQ(hh, 6);
    CHECK_EQ(ll, 8);
    CHECK_EQ(z, 8u);
    // %*n stores nothing and takes no argument.
    int x = 0;
    CHECK_EQ(sscanf("7", "%*n%d%hn", &x, &h), 1);
    CHECK_EQ(x, 7);
    CHECK_EQ(h, 1);
    // After the end of the input, %n still runs.
    n = -1;
    CHECK_EQ(sscanf("5", "%d%n", &x, &n), 1);
    CHECK_EQ(n, 1);
}

TEST(a_null_string_or_format_fails_with_einval)
{
    int x = 0;
    errno = 0;
    CHECK_EQ(sscanf(nullptr, "%d", &x), EOF);
    CHECK_EQ(errno, EINVAL);
    errno = 0;
    CHECK_EQ(fscanf(nullptr, "%d", &x), EOF);
    CHECK_EQ(errno, EINVAL);
}

int call_vsscanf(const char *input, const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    int r = vsscanf(input, format, ap);
    va_end(ap);
    return r;
}

int call_vfscanf(FILE *f, const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    int r = vfscanf(f, format, ap);
    va_end(ap);
    return r;
}

int call_vscanf(const char *format, ...)
{
    va_list ap;
    va_start(ap, format);
    int r = vscanf(format, ap);
    va_end(ap);
    return r;
}

TEST(the_va_list_forms_take_their_arguments_from_the_list)
{
    int a = 0;
    char word[8] = {};
    CHECK_EQ(call_vsscanf("12 ab", "%d %s", &a, word), 2);
    CHECK_EQ(a, 12);
    CHECK_STR(word, "ab");
}

// A file holding text, opened for reading.
FILE *file_with(const char *text)
{
    fx::make_file("/tmp/scan", text);
    FILE *f = fopen("/tmp/scan", "r");
    CHECK(f != nullptr);
    return f;
}

struct stream_row {
    const char *input;
    const char *format;
    int result;
    int next;  // the byte fgetc gives after the call, or EOF
};

constexpr stream_row stream_rows[] = {
    {"42;", "%d", 1, ';'},
    {"  42 ", "%d", 1, ' '},
    {"0xg", "%x", 0, 'g'},
    {"1e+x", "%lf", 0, 'x'},
    {"100ergs", "%lf", 0, 'r'},
    {"infinite", "%lf", 0, 'e'},
    {"ab]c", "%[^]]", 1, ']'},
    {"word  next", "%s", 1, ' '},
    {"abcd", "%3c", 1, 'd'},
    {"ab", "%3c", 0, EOF},
    {"0x1", "%2i", 0, '1'},
    {"x=1", "x=%d", 1, EOF},
    {"x-1", "x=%d", 0, '-'},
    {"  \n\tz", " ", 0, 'z'},
    {"", "%d", EOF, EOF},
};

TEST(fscanf_leaves_the_first_unmatched_byte_as_the_next_one_read)
{
    for (const stream_row &r : stream_rows) {
        char label[80];
        snprintf(label, sizeof label, "\"%s\" with %s", r.input, r.format);
        th::set_case(label);
        FILE *f = file_with(r.input);
        if (f == nullptr)
            return;
        char target[32];
        CHECK_EQ(fscanf(f, r.format, target), r.result);
        CHECK_EQ(fgetc(f), r.next);
        fclose(f);
    }
}

TEST(fscanf_at_end_of_file_sets_the_indicator_and_returns_eof)
{
    FILE *f = file_with("7");
    if (f == nullptr)
        return;
    int a = 0;
    int b = 0;
    CHECK_EQ(fscanf(f, "%d%d", &a, &b), 1);
    CHECK_EQ(a, 7);
    CHECK_EQ(feof(f), 1);
    CHECK_EQ(ferror(f), 0);
    CHECK_EQ(call_vfscanf(f, "%d", &b), EOF);
    fclose(f);
}

TEST(a_read_error_sets_the_error_indicator_and_returns_eof)
{
    FILE *f = file_with("12");
    if (f == nullptr)
        return;
    CHECK(th::inject("read:error=EIO"));
    int a = 0;
    errno = 0;
    CHECK_EQ(fscanf(f, "%d", &a), EOF);
    CHECK_EQ(errno, EIO);
    CHECK_EQ(ferror(f), 1);
    th::inject_clear();
    fclose(f);
}

TEST(fscanf_through_a_pipe_keeps_the_unread_byte_in_the_stream)
{
    int fds[2];
    CHECK_EQ(pipe(fds), 0);
    CHECK_EQ(write(fds[1], "31 4.5 rest", 11), 11);
    close(fds[1]);
    FILE *f = fdopen(fds[0], "r");
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    int a = 0;
    double d = 0;
    CHECK_EQ(fscanf(f, "%d%lf", &a, &d), 2);
    CHECK_EQ(a, 31);
    CHECK_EQ(__builtin_bit_cast(uint64_t, d), __builtin_bit_cast(uint64_t, 4.5));
    char rest[8] = {};
    CHECK(fgets(rest, sizeof rest, f) != nullptr);
    CHECK_STR(rest, " rest");
    fclose(f);
}

TEST(fscanf_reads_a_memory_stream_and_pushes_back_into_it)
{
    char data[] = "12 ab";
    FILE *f = fmemopen(data, 5, "r");
    CHECK(f != nullptr);
    if (f == nullptr)
        return;
    int a = 0;
    CHECK_EQ(fscanf(f, "%d", &a), 1);
    CHECK_EQ(a, 12);
    CHECK_EQ(fgetc(f), ' ');
    char word[4] = {};
    CHECK_EQ(fscanf(f, "%3s", word), 1);
    CHECK_STR(word, "ab");
    CHECK_EQ(fgetc(f), EOF);
    fclose(f);
}

// The byte that ended a field is still in the buffer (or the memory): the
// scan steps back over it, and the program's own ungetc still succeeds.
TEST(the_program_can_push_back_after_fscanf_left_a_byte_in_the_buffer)
{
    char data[] = "12;x";
    FILE *streams[2] = {file_with("12;x"), fmemopen(data, 4, "r")};
    for (FILE *f : streams) {
        th::set_case(f != nullptr && f->fd < 0 ? "memory" : "file");
        CHECK(f != nullptr);
        if (f == nullptr)
            continue;
        int a = 0;
        CHECK_EQ(fscanf(f, "%d", &a), 1);
        CHECK_EQ(a, 12);
        CHECK_EQ(f->unget, -1);
        CHECK_EQ(ftell(f), 2);
        CHECK_EQ(ungetc('P', f), 'P');
        CHECK_EQ(fgetc(f), 'P');
        CHECK_EQ(fgetc(f), ';');
        CHECK_EQ(fgetc(f), 'x');
        fclose(f);
    }
}

// Without a buffer the byte can only be pushed back: one byte, as before.
TEST(without_a_buffer_the_byte_fscanf_left_takes_the_one_push_back)
{
    FILE *f = file_with("12;");
    if (f == nullptr)
        return;
    setvbuf(f, nullptr, _IONBF, 0);
    int a = 0;
    CHECK_EQ(fscanf(f, "%d", &a), 1);
    CHECK_EQ(f->unget, ';');
    CHECK_EQ(ungetc('P', f), EOF);
    CHECK_EQ(fgetc(f), ';');
    fclose(f);
}

TEST(scanf_reads_stdin_a_byte_at_a_time_and_pushes_back_one)
{
    fx::make_file("/tmp/scan_in", "123 x");
    int saved = dup(0);
    int fd = open("/tmp/scan_in", O_RDONLY);
    CHECK_EQ(dup2(fd, 0), 0);
    close(fd);
    th::calls_reset();
    int a = 0;
    CHECK_EQ(scanf("%d", &a), 1);
    CHECK_EQ(a, 123);
    // Four one-byte reads: the digits and the space that ended them, which
    // getchar then takes without reading again.
    CHECK_EQ(fx::reads_on(0), 4);
    CHECK_EQ(getchar(), ' ');
    CHECK_EQ(fx::reads_on(0), 4);
    char c = 0;
    CHECK_EQ(call_vscanf("%c", &c), 1);
    CHECK_EQ(c, 'x');
    CHECK_EQ(scanf("%c", &c), EOF);
    CHECK_EQ(feof(stdin), 1);
    clearerr(stdin);
    dup2(saved, 0);
    close(saved);
}

}  // namespace
