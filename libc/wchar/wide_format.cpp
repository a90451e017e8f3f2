// The wide printf forms' work, for either engine (see wide_format.h).
#include <errno.h>
#include <limits.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

#include "libc/format/format.h"
#include "libc/locale/multibyte.h"
#include "libc/stdio/stream.h"
#include "libc/wchar/state.h"
#include "libc/wchar/wide_format.h"

namespace libc {
namespace {

constexpr size_t CHUNK_BYTES = 256;

// A chunk sink and what its flush needs; the sink comes first, so the
// flush finds the rest from the sink it is given.
struct wide_sink {
    format_sink sink;
    bool utf8;
    size_t characters;  // made so far
    // To a stream:
    FILE *stream;
    // To a buffer:
    wchar_t *out;
    size_t room;        // characters out may take, the null not counted
    mbstate_t state;
    bool invalid;
};

// A wide memory stream takes the characters the bytes make.
void flush_to_wide_memory(wide_sink *w)
{
    format_sink *sink = &w->sink;
    for (size_t i = 0; i < sink->len && !sink->stopped; ++i) {
        uint32_t c;
        size_t r = decode_with_state(&c, sink->buf + i, 1, &w->state, w->utf8);
        if (r == DECODE_INCOMPLETE)
            continue;
        if (r == DECODE_INVALID) {
            errno = EILSEQ;
            sink->stopped = 1;
            break;
        }
        if (fputwc(static_cast<wchar_t>(c), w->stream) == WEOF) {
            sink->stopped = 1;
            break;
        }
        ++w->characters;
    }
    sink->len = 0;
}

// The wide characters bytes of the engine's output make: in UTF-8 one for
// each byte that does not continue a character, else one for each byte.
size_t characters_in(const char *bytes, size_t n, bool utf8)
{
    if (!utf8)
        return n;
    size_t count = 0;
    for (size_t i = 0; i < n; ++i)
        if ((static_cast<unsigned char>(bytes[i]) & 0xC0) != 0x80)
            ++count;
    return count;
}

void flush_to_stream(format_sink *sink)
{
    auto *w = reinterpret_cast<wide_sink *>(sink);
    if (stream_is_wide_memory(w->stream)) {
        flush_to_wide_memory(w);
        return;
    }
    w->characters += characters_in(sink->buf, sink->len, w->utf8);
    if (sink->len != 0 && !sink->stopped && fwrite(sink->buf, 1, sink->len, w->stream) != sink->len)
        sink->stopped = 1;
    sink->len = 0;
}

void flush_to_buffer(format_sink *sink)
{
    auto *w = reinterpret_cast<wide_sink *>(sink);
    for (size_t i = 0; i < sink->len && !w->invalid; ++i) {
        uint32_t c;
        size_t r = decode_with_state(&c, sink->buf + i, 1, &w->state, w->utf8);
        if (r == DECODE_INCOMPLETE)
            continue;
        if (r == DECODE_INVALID) {
            w->invalid = true;
            break;
        }
        if (w->characters < w->room)
            w->out[w->characters] = static_cast<wchar_t>(c);
        ++w->characters;
    }
    sink->len = 0;
}

wide_sink new_wide_sink(char *chunk, void (*flush)(format_sink *))
{
    wide_sink w = {};
    w.sink.kind = SINK_CHUNK;
    w.sink.buf = chunk;
    w.sink.size = CHUNK_BYTES;
    w.sink.flush = flush;
    w.utf8 = current_locale_is_utf8();
    return w;
}

// ---- C's layout for the wide forms ----

// One directive as far as the wide forms need it.
struct wide_directive {
    bool minus;
    bool width_star, precision_star;
    int width;      // -1 when none
    int precision;  // -1 when none
    c_length length;
    char conversion;
};

constexpr size_t DIRECTIVE_MAX = 64;

// Reads the directive after the '%' at p; where it ends, or null when it
// is one the runner leaves to the engine with the rest of the format
// (numbered arguments, a letter it does not know, a cut-off end, too long).
const char *parse_directive(const char *p, wide_directive &d)
{
    const char *start = p;
    d = {false, false, false, -1, -1, C_NONE, 0};
    for (; *p == '-' || *p == '+' || *p == ' ' || *p == '#' || *p == '0'; ++p)
        d.minus |= *p == '-';
    auto read_count = [&p](int &out) {
        long v = 0;
        for (; *p >= '0' && *p <= '9'; ++p)
            v = v < 100000000 ? v * 10 + (*p - '0') : v;
        out = static_cast<int>(v);
    };
    if (*p == '*') {
        d.width_star = true;
        ++p;
    } else if (*p >= '0' && *p <= '9') {
        read_count(d.width);
    }
    if (*p == '.') {
        ++p;
        if (*p == '*') {
            d.precision_star = true;
            ++p;
        } else {
            read_count(d.precision);
        }
    }
    if (*p == '$')
        return nullptr;
    auto *q = reinterpret_cast<const unsigned char *>(p);
    d.length = read_c_length(q);
    p = reinterpret_cast<const char *>(q);
    if (*p == '\0' || strchr("diouxXcspnaAeEfFgGCSm%", *p) == nullptr)
        return nullptr;
    d.conversion = *p++;
    if (static_cast<size_t>(p - start) + 2 > DIRECTIVE_MAX)
        return nullptr;
    return p;
}

bool is_text_directive(const wide_directive &d)
{
    return d.conversion == 's' || d.conversion == 'c' || d.conversion == 'S' || d.conversion == 'C';
}

bool is_wide_text(const wide_directive &d) { return d.length == C_L || d.conversion == 'S' || d.conversion == 'C'; }

// Takes the argument the directive's value is, so the list stays in step
// after the engine has laid the directive out from a copy.
void skip_value(const wide_directive &d, va_list ap)
{
    switch (d.conversion) {
    case 'd': case 'i': case 'o': case 'u': case 'x': case 'X':
        if (d.length == C_L || d.length == C_LL || d.length == C_J || d.length == C_Z || d.length == C_T)
            (void)va_arg(ap, long);
        else
            (void)va_arg(ap, int);
        break;
    case 'c': case 'C':
        (void)va_arg(ap, int);
        break;
    case 's': case 'S': case 'p': case 'n':
        (void)va_arg(ap, void *);
        break;
    case 'a': case 'A': case 'e': case 'E': case 'f': case 'F': case 'g': case 'G':
        if (d.length == C_LONG_DOUBLE)
            (void)va_arg(ap, long double);
        else
            (void)va_arg(ap, double);
        break;
    default:
        break;
    }
}

// Writes wide character c to the sink as its multibyte form; false, with
// errno EILSEQ, when it has none.
bool put_wide_character(wide_sink &w, uint32_t c)
{
    char bytes[4];
    int n = encode_character(c, bytes, w.utf8);
    if (n == 0) {
        errno = EILSEQ;
        return false;
    }
    sink_write(&w.sink, bytes, static_cast<size_t>(n));
    return true;
}

// The characters of a %s or %ls argument, at most limit of them: each
// handed to put (which may refuse it) when put is given, else counted.
// False, with errno EILSEQ, for bytes that make no character.
template <typename Put>
bool walk_text(const wide_sink &w, const wide_directive &d, const void *argument, size_t limit, size_t *count,
               Put put)
{
    size_t n = 0;
    if (is_wide_text(d)) {
        const auto *s = static_cast<const wchar_t *>(argument);
        for (; n < limit && s[n] != L'\0'; ++n)
            if (!put(static_cast<uint32_t>(s[n])))
                return false;
    } else {
        const auto *s = static_cast<const char *>(argument);
        mbstate_t state = {0, 0};
        for (; n < limit && *s != '\0'; ++n) {
            uint32_t c;
            size_t r = decode_with_state(&c, s, 4, &state, w.utf8);
            if (r == DECODE_INVALID || r == DECODE_INCOMPLETE) {
                errno = EILSEQ;
                return false;
            }
            if (!put(c))
                return false;
            s += r;
        }
    }
    *count = n;
    return true;
}

// %s, %ls, %c, %lc with the width and precision in wide characters.
bool put_text_directive(wide_sink &w, const wide_directive &d, int width, int precision, va_list ap)
{
    uint32_t single = 0;
    const void *argument = nullptr;
    size_t n = 1;
    if (d.conversion == 'c' || d.conversion == 'C') {
        single = is_wide_text(d) ? static_cast<uint32_t>(va_arg(ap, wint_t)) : btowc(va_arg(ap, int));
        if (single == WEOF) {
            errno = EILSEQ;
            return false;
        }
    } else {
        argument = va_arg(ap, const void *);
        if (argument == nullptr)
            argument = is_wide_text(d) ? static_cast<const void *>(L"(null)") : "(null)";
        size_t limit = precision >= 0 ? static_cast<size_t>(precision) : SIZE_MAX;
        if (!walk_text(w, d, argument, limit, &n, [](uint32_t) { return true; }))
            return false;
    }
    size_t pad = width > 0 && static_cast<size_t>(width) > n ? static_cast<size_t>(width) - n : 0;
    if (!d.minus)
        sink_repeat(&w.sink, ' ', pad);
    auto put = [&w](uint32_t c) { return put_wide_character(w, c); };
    size_t written = 0;
    if (argument == nullptr ? !put(single) : !walk_text(w, d, argument, n, &written, put))
        return false;
    if (d.minus)
        sink_repeat(&w.sink, ' ', pad);
    return true;
}

// %n: the wide characters written so far.
void store_count(wide_sink &w, const wide_directive &d, va_list ap)
{
    w.sink.flush(&w.sink);
    long count = static_cast<long>(w.characters);
    void *target = va_arg(ap, void *);
    switch (d.length) {
    case C_HH: *static_cast<signed char *>(target) = static_cast<signed char>(count); break;
    case C_H: *static_cast<short *>(target) = static_cast<short>(count); break;
    case C_L: case C_LL: case C_J: case C_Z: case C_T: *static_cast<long *>(target) = count; break;
    default: *static_cast<int *>(target) = static_cast<int>(count); break;
    }
}

// ---- the library's own layout for the wide forms ----
//
// Its engine lays out %c, %s, %lc and %ls as it always does (its null
// texts, its UTF-8 for %lc and %ls, code points without a UTF-8 form left
// out, a negative '*' precision as 0), but the width and a %s precision
// count the wide characters of the output instead of its bytes.

// A directive the library's own engine reads as %c, %s, %lc or %ls: no
// '*' width (its engine takes '*' for the conversion) and only its lengths.
bool is_own_text_directive(const wide_directive &d)
{
    bool own_length = d.length == C_NONE || d.length == C_L || d.length == C_LL || d.length == C_Z;
    return (d.conversion == 's' || d.conversion == 'c') && own_length && !d.width_star;
}

// A chunk sink that only counts the characters its bytes make.
struct counting_sink {
    format_sink sink;
    bool utf8;
    size_t characters;
};

void flush_counting(format_sink *sink)
{
    auto *c = reinterpret_cast<counting_sink *>(sink);
    c->characters += characters_in(sink->buf, sink->len, c->utf8);
    sink->len = 0;
}

// The bytes of the first limit characters of multibyte text s (fewer at
// its null); no byte past the last of them is read.
size_t bytes_of_characters(const char *s, size_t limit, bool utf8)
{
    size_t i = 0;
    for (size_t n = 0; n < limit && s[i] != '\0'; ++n) {
        int length = utf8 ? utf8_sequence_length(static_cast<unsigned char>(s[i])) : 1;
        ++i;
        for (int k = 1; k < length && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80; ++k)
            ++i;
    }
    return i;
}

// Writes "%" [.precision] length conversion into out: the directive
// without its flags and width, which the caller lays out.
void unpadded_directive(const wide_directive &d, long precision, char *out)
{
    char *p = out;
    *p++ = '%';
    if (precision >= 0) {
        char digits[24];
        int n = 0;
        do
            digits[n++] = static_cast<char>('0' + precision % 10);
        while ((precision /= 10) != 0);
        *p++ = '.';
        while (n > 0)
            *p++ = digits[--n];
    }
    if (d.length == C_L || d.length == C_LL)
        *p++ = 'l';
    if (d.length == C_LL)
        *p++ = 'l';
    if (d.length == C_Z)
        *p++ = 'z';
    *p++ = d.conversion;
    *p = '\0';
}

// A %c, %s, %lc or %ls of the library's own rules: the engine's text for
// it, padded with spaces to the width in characters.
int put_own_text_directive(byte_engine engine, wide_sink &w, const wide_directive &d, va_list ap)
{
    long precision = d.precision;
    if (d.precision_star) {
        int given = va_arg(ap, int);
        precision = given < 0 ? 0 : given;
    }
    const void *text = nullptr;
    if (d.conversion == 's') {
        va_list peek;
        va_copy(peek, ap);
        text = va_arg(peek, const void *);
        va_end(peek);
    }
    bool narrow = d.length == C_NONE;
    if (precision >= 0 && d.conversion == 's' && narrow && text != nullptr)
        precision = static_cast<long>(
            bytes_of_characters(static_cast<const char *>(text), static_cast<size_t>(precision), w.utf8));
    char directive[DIRECTIVE_MAX];
    unpadded_directive(d, precision, directive);

    char scratch[64];
    counting_sink counter = {};
    counter.sink.kind = SINK_CHUNK;
    counter.sink.buf = scratch;
    counter.sink.size = sizeof scratch;
    counter.sink.flush = flush_counting;
    counter.utf8 = w.utf8;
    va_list copy;
    va_copy(copy, ap);
    int r = engine(&counter.sink, directive, copy);
    va_end(copy);
    counter.sink.flush(&counter.sink);
    if (r < 0)
        return -1;

    // No padding where the engine gives none: a %lc it leaves out, and
    // the null text of a null %ls.
    size_t n = counter.characters;
    bool unpadded = (n == 0 && d.conversion == 'c') || (d.conversion == 's' && !narrow && text == nullptr);
    size_t width = d.width > 0 ? static_cast<size_t>(d.width) : 0;
    size_t pad = !unpadded && width > n ? width - n : 0;
    if (!d.minus)
        sink_repeat(&w.sink, ' ', pad);
    va_copy(copy, ap);
    r = engine(&w.sink, directive, copy);
    va_end(copy);
    if (d.minus)
        sink_repeat(&w.sink, ' ', pad);
    skip_value(d, ap);
    return r < 0 ? -1 : 0;
}

// %s, %ls, %c, %lc and %n by C's rules for the wide forms.
bool is_c_layout_directive(const wide_directive &d) { return is_text_directive(d) || d.conversion == 'n'; }

int put_c_layout_directive(byte_engine, wide_sink &w, const wide_directive &given, va_list ap)
{
    if (given.conversion == 'n') {
        store_count(w, given, ap);
        return 0;
    }
    wide_directive d = given;
    int width = d.width;
    int precision = d.precision;
    if (d.width_star) {
        width = va_arg(ap, int);
        if (width < 0) {
            d.minus = true;
            width = width == INT_MIN ? INT_MAX : -width;
        }
    }
    if (d.precision_star)
        precision = va_arg(ap, int);
    return put_text_directive(w, d, width, precision, ap) ? 0 : -1;
}

// Which directives a layout lays out itself, and how.
struct layout_rules {
    bool (*takes)(const wide_directive &d);
    int (*put)(byte_engine engine, wide_sink &w, const wide_directive &d, va_list ap);
};

constexpr layout_rules OWN_RULES = {is_own_text_directive, put_own_text_directive};
constexpr layout_rules C_RULES = {is_c_layout_directive, put_c_layout_directive};

// Any other directive goes to the engine on its own, from a copy of the
// arguments, which then step over what it took.
int put_engine_directive(byte_engine engine, wide_sink &w, const wide_directive &d, const char *start,
                         const char *end, va_list ap)
{
    char directive[DIRECTIVE_MAX];
    memcpy(directive, start, static_cast<size_t>(end - start));
    directive[end - start] = '\0';
    va_list copy;
    va_copy(copy, ap);
    int r = engine(&w.sink, directive, copy);
    va_end(copy);
    if (r < 0)
        return -1;
    if (d.width_star)
        (void)va_arg(ap, int);
    if (d.precision_star)
        (void)va_arg(ap, int);
    skip_value(d, ap);
    return 0;
}

// Runs the format directive by directive; a directive the runner cannot
// read (numbered arguments, a letter no rules know, a cut-off end) goes to
// the engine with the rest of the format.  -1 on an error, else 0.
int run_layout(byte_engine engine, wide_layout layout, wide_sink &w, const char *format, va_list ap)
{
    const layout_rules &rules = layout == wide_layout::c_rules ? C_RULES : OWN_RULES;
    const char *p = format;
    while (*p != '\0') {
        const char *literal = p;
        while (*p != '\0' && *p != '%')
            ++p;
        sink_write(&w.sink, literal, static_cast<size_t>(p - literal));
        if (*p == '\0')
            break;
        wide_directive d;
        const char *end = parse_directive(p + 1, d);
        if (end == nullptr)
            return engine(&w.sink, p, ap) < 0 ? -1 : 0;
        int r = rules.takes(d) ? rules.put(engine, w, d, ap) : put_engine_directive(engine, w, d, p, end, ap);
        if (r < 0)
            return -1;
        p = end;
    }
    return 0;
}

}  // namespace

char *narrow_format(const wchar_t *format, char *local)
{
    const wchar_t *src = format;
    size_t length = wide_to_multibyte(nullptr, &src, SIZE_MAX, 0);
    if (length == DECODE_INVALID)
        return nullptr;
    char *out = length < LOCAL_FORMAT_BYTES ? local : static_cast<char *>(malloc(length + 1));
    if (out == nullptr) {
        errno = ENOMEM;
        return nullptr;
    }
    src = format;
    wide_to_multibyte(out, &src, SIZE_MAX, length + 1);
    return out;
}

int wide_format_to_stream(byte_engine engine, wide_layout layout, FILE *stream, const wchar_t *format,
                          va_list ap)
{
    if (stream == nullptr || fwide(stream, 1) <= 0) {
        errno = EINVAL;
        return -1;
    }
    char local[LOCAL_FORMAT_BYTES];
    char *narrow = narrow_format(format, local);
    if (narrow == nullptr)
        return -1;
    char chunk[CHUNK_BYTES];
    wide_sink w = new_wide_sink(chunk, flush_to_stream);
    w.stream = stream;
    int status = run_layout(engine, layout, w, narrow, ap);
    w.sink.flush(&w.sink);
    if (status < 0 || w.sink.stopped)
        return -1;
    if (w.characters > INT_MAX) {
        errno = EOVERFLOW;
        return -1;
    }
    return static_cast<int>(w.characters);
}

int wide_format_to_buffer(byte_engine engine, wide_layout layout, wchar_t *s, size_t n,
                          const wchar_t *format, va_list ap)
{
    char local[LOCAL_FORMAT_BYTES];
    char *narrow = narrow_format(format, local);
    if (narrow == nullptr)
        return -1;
    char chunk[CHUNK_BYTES];
    wide_sink w = new_wide_sink(chunk, flush_to_buffer);
    w.out = s;
    w.room = n > 0 ? n - 1 : 0;
    int status = run_layout(engine, layout, w, narrow, ap);
    w.sink.flush(&w.sink);
    if (n > 0)
        s[w.characters < w.room ? w.characters : w.room] = L'\0';
    if (status < 0)
        return -1;
    if (w.invalid || !mbsinit(&w.state)) {
        errno = EILSEQ;
        return -1;
    }
    if (w.characters >= n || w.characters > INT_MAX)
        return -1;
    return static_cast<int>(w.characters);
}

}  // namespace libc
