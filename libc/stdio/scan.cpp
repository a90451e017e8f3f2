// The scanf engine: C's whole grammar of directives over a source that
// gives one byte at a time and takes back one (a whole character for the
// sets of characters below).
//
// Each conversion reads the longest sequence within its width that is, or
// begins, a valid input item, and pushes back the byte that ended it; an
// item that only begins a valid one ("0x", "1e+", "infin") is a matching
// failure, as C says.  Integers follow the strto* rules for their field,
// saturating at the 64-bit limits; floating items are gathered into a
// bounded text and converted by strtof, strtod or strtold.
#include <errno.h>
#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include "libc/locale/multibyte.h"
#include "libc/stdio/scan.h"
#include "libc/stdio/stream.h"
#include "libc/stdlib/convert.h"
#include "libc/string/decimal.h"
#include "libc/wchar/state.h"

namespace libc {
namespace {

// ---- the source ----

// Whether byte c counts for %n.
bool counts(const scan_source &s, int c) { return !s.count_characters || (c & 0xC0) != 0x80; }

int source_get(scan_source &s)
{
    if (s.at_end)
        return EOF;
    int c;
    s.from_pending = s.pending_taken < s.pending_length;
    if (s.from_pending) {
        c = s.pending[s.pending_taken++];
    } else if (s.stream == nullptr) {
        c = *s.text;
        if (c == '\0') {
            s.at_end = true;
            return EOF;
        }
        ++s.text;
    } else {
        // Without a pushed-back byte, a stream with a buffer (or memory)
        // hands out the byte at its position.
        s.from_buffer = s.stream->unget < 0 && s.stream->buf != nullptr;
        c = stream_getc(s.stream);
        if (c < 0) {
            s.at_end = true;
            return EOF;
        }
    }
    if (counts(s, c))
        ++s.consumed;
    return c;
}

// A byte still in the stream's buffer goes back by stepping back over it,
// which leaves the stream's one pushed-back byte free for the program; the
// end-of-file indicator is cleared as ungetc would clear it.
void step_back(FILE *stream)
{
    stream->pos -= 1;
    stream->eof = 0;
}

void source_unget(scan_source &s, int c)
{
    if (c < 0)
        return;
    if (counts(s, c))
        --s.consumed;
    if (s.from_pending)
        --s.pending_taken;
    else if (s.stream == nullptr)
        --s.text;
    else if (s.from_buffer)
        step_back(s.stream);
    else
        stream_unread(s.stream, c);
    s.from_buffer = false;
}

bool is_space(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Skips white space; false when the input ended first.
bool skip_space(scan_source &s)
{
    int c;
    do
        c = source_get(s);
    while (is_space(c));
    source_unget(s, c);
    return c != EOF;
}

// A field: the source with the bytes the width still allows.
struct field {
    scan_source *source;
    unsigned long left;
};

bool is_continuation(int c) { return c != EOF && (c & 0xC0) == 0x80; }

// The field's next byte, or EOF at the end of input or of the width.  For
// the wide forms (counting characters) the width counts characters: the
// bytes that continue one do not count, and still belong to the field
// once the width is used up.
int field_next(field &f)
{
    const bool characters = f.source->count_characters;
    if (f.left == 0) {
        if (!characters)
            return EOF;
        int c = source_get(*f.source);
        if (is_continuation(c))
            return c;
        source_unget(*f.source, c);
        return EOF;
    }
    int c = source_get(*f.source);
    if (c != EOF && !(characters && is_continuation(c)))
        --f.left;
    return c;
}

// Gives back the byte that ended the field (nothing for EOF).
void field_end(field &f, int c) { source_unget(*f.source, c); }

enum conversion_result { CONVERTED, MATCHING_FAILURE, INPUT_FAILURE };

// ---- storing ----

enum length_modifier { LENGTH_NONE, LENGTH_HH, LENGTH_H, LENGTH_L, LENGTH_LL, LENGTH_J, LENGTH_Z, LENGTH_T, LENGTH_BIG_L };

void store_integer(void *target, length_modifier length, uint64_t bits)
{
    switch (length) {
    case LENGTH_HH:
        *static_cast<unsigned char *>(target) = static_cast<unsigned char>(bits);
        break;
    case LENGTH_H:
        *static_cast<unsigned short *>(target) = static_cast<unsigned short>(bits);
        break;
    case LENGTH_NONE:
        *static_cast<unsigned int *>(target) = static_cast<unsigned int>(bits);
        break;
    default:  // long, long long, intmax_t, size_t, ptrdiff_t: 64 bits each
        *static_cast<uint64_t *>(target) = bits;
        break;
    }
}

// ---- integers ----

// An integer field in base 8, 10 or 16, or 0 for the base its prefix
// gives.  The value is strtol's (signed) or strtoul's: the 64-bit limits on
// overflow, a negated magnitude for '-'.
conversion_result scan_integer(field &f, int base, bool is_signed, uint64_t &value)
{
    int c = field_next(f);
    if (c == EOF)
        return INPUT_FAILURE;
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        c = field_next(f);
    }
    bool any_digit = false;
    if ((base == 0 || base == 16) && c == '0') {
        any_digit = true;
        c = field_next(f);
        if (c == 'x' || c == 'X') {
            base = 16;
            any_digit = false;  // "0x" alone only begins a number
            c = field_next(f);
        } else if (base == 0) {
            base = 8;
        }
    }
    if (base == 0)
        base = 10;
    uint64_t magnitude = 0;
    bool overflow = false;
    for (; digit_value(static_cast<uint32_t>(c)) < base; c = field_next(f)) {
        unsigned d = static_cast<unsigned>(digit_value(static_cast<uint32_t>(c)));
        any_digit = true;
        if (magnitude > (UINT64_MAX - d) / static_cast<unsigned>(base))
            overflow = true;
        magnitude = magnitude * static_cast<unsigned>(base) + d;
    }
    field_end(f, c);
    if (!any_digit)
        return MATCHING_FAILURE;
    if (is_signed) {
        const uint64_t limit = negative ? uint64_t(1) << 63 : INT64_MAX;
        if (overflow || magnitude > limit)
            magnitude = limit;
    } else if (overflow) {
        magnitude = UINT64_MAX;
        negative = false;
    }
    value = negative ? 0 - magnitude : magnitude;
    return CONVERTED;
}

// ---- byte sets ----

struct byte_set {
    uint64_t word[4];
};

bool set_has(const byte_set &s, int c) { return (s.word[c >> 6] >> (c & 63)) & 1; }
void set_add(byte_set &s, int c) { s.word[c >> 6] |= uint64_t(1) << (c & 63); }

// ---- floating point ----

// Significant digits kept exactly: at least as many as strtold keeps, so
// folding the rest into one more non-zero digit gives its result.
constexpr long FLOAT_DIGITS_KEPT = 11600;
constexpr long NAN_CHARS_KEPT = 100;
constexpr long EXPONENT_LIMIT = 1000000000000000L;

// The item as a text strtod reads the same way: sign, then "inf", "nan",
// "nan(chars)", or ".DIGITSeN" / "0x.DIGITSpN" with the point moved in
// front of the first significant digit.
struct float_text {
    char text[FLOAT_DIGITS_KEPT + NAN_CHARS_KEPT + 48];
    long length;
};

void text_put(float_text &t, char c)
{
    if (t.length < static_cast<long>(sizeof t.text) - 1)
        t.text[t.length++] = c;
}

void text_put_number(float_text &t, long v)
{
    if (v < 0)
        text_put(t, '-');
    char digits[DECIMAL_DIGITS_MAX];
    int n = write_decimal(digits, unsigned_magnitude(v));
    for (int i = 0; i < n; ++i)
        text_put(t, digits[i]);
}

int fold(int c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

// Reads the rest of word (its first letter already matched): true when
// all of it followed, else the byte that broke it has been given back.
bool scan_word_rest(field &f, const char *word)
{
    for (const char *w = word + 1; *w != '\0'; ++w) {
        int c = field_next(f);
        if (fold(c) != *w) {
            field_end(f, c);
            return false;
        }
    }
    return true;
}

bool is_nan_char(int c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

// "inf" or "infinity", from its 'i' on.
conversion_result scan_infinity(field &f, float_text &t)
{
    if (!scan_word_rest(f, "inf"))
        return MATCHING_FAILURE;
    int c = field_next(f);
    if (fold(c) == 'i') {
        if (!scan_word_rest(f, "inity"))
            return MATCHING_FAILURE;
    } else {
        field_end(f, c);
    }
    text_put(t, 'i');
    text_put(t, 'n');
    text_put(t, 'f');
    return CONVERTED;
}

// Whether the payload text from start is "00", "0x0" or "0X0".
bool is_redundant_zero(const float_text &t, long start)
{
    const char *p = t.text + start;
    const long n = t.length - start;
    return (n == 2 && p[0] == '0' && p[1] == '0') || (n == 3 && p[0] == '0' && fold(p[1]) == 'x' && p[2] == '0');
}

// "nan" or "nan(chars)", from its 'n' on.
conversion_result scan_nan(field &f, float_text &t)
{
    if (!scan_word_rest(f, "nan"))
        return MATCHING_FAILURE;
    text_put(t, 'n');
    text_put(t, 'a');
    text_put(t, 'n');
    int c = field_next(f);
    if (c != '(') {
        field_end(f, c);
        return CONVERTED;
    }
    text_put(t, '(');
    // strtod reads the characters as a number in the manner of base 0,
    // and as none unless every one is a digit of that base.  Zeros after
    // a leading "00" or "0x0" change nothing; past the kept characters,
    // which are then digits enough to pass 64 bits, only which bytes
    // occur still matters.
    const long start = t.length;
    byte_set seen = {{0, 0, 0, 0}};
    long kept = 0;
    for (c = field_next(f); is_nan_char(c); c = field_next(f)) {
        if (c == '0' && is_redundant_zero(t, start))
            continue;
        if (kept < NAN_CHARS_KEPT || !set_has(seen, c)) {
            text_put(t, static_cast<char>(c));
            set_add(seen, c);
            ++kept;
        }
    }
    if (c != ')') {
        field_end(f, c);
        return MATCHING_FAILURE;
    }
    text_put(t, ')');
    return CONVERTED;
}

bool is_digit_of(int c, bool hex) { return digit_value(static_cast<uint32_t>(c)) < (hex ? 16 : 10); }

// Digits with at most one point, then an optional exponent; c is the
// first byte after any sign and "0x" (any_digit when that was a "0").
conversion_result scan_float_number(field &f, float_text &t, int c, bool hex, bool any_digit)
{
    long digits = 0;          // significant digits seen
    long magnitude = 0;       // of the first significant digit, in digits
    bool seen_point = false;
    bool sticky = false;
    const long text_start = t.length;
    for (;; c = field_next(f)) {
        if (c == '.' && !seen_point) {
            seen_point = true;
            continue;
        }
        if (!is_digit_of(c, hex))
            break;
        any_digit = true;
        if (digits == 0 && c == '0') {
            if (seen_point)
                --magnitude;
            continue;
        }
        if (!seen_point && magnitude < EXPONENT_LIMIT)
            ++magnitude;
        if (digits < FLOAT_DIGITS_KEPT)
            text_put(t, static_cast<char>(c));
        else if (c != '0')
            sticky = true;
        ++digits;
    }
    if (!any_digit) {
        field_end(f, c);
        return MATCHING_FAILURE;
    }
    long exponent = 0;
    if (fold(c) == (hex ? 'p' : 'e')) {
        c = field_next(f);
        bool negative = false;
        if (c == '+' || c == '-') {
            negative = c == '-';
            c = field_next(f);
        }
        if (!is_digit_of(c, false)) {
            field_end(f, c);
            return MATCHING_FAILURE;
        }
        for (; is_digit_of(c, false); c = field_next(f)) {
            if (exponent < EXPONENT_LIMIT)
                exponent = exponent * 10 + (c - '0');
        }
        if (negative)
            exponent = -exponent;
    }
    field_end(f, c);
    if (digits == 0) {
        t.length = text_start;
        text_put(t, '0');
        return CONVERTED;
    }
    if (sticky)
        text_put(t, '1');
    // The digits stand behind a point: the value is 0.DIGITS * base^magnitude.
    text_put(t, hex ? 'p' : 'e');
    text_put_number(t, (hex ? 4 * magnitude : magnitude) + exponent);
    return CONVERTED;
}

conversion_result scan_float_text(field &f, float_text &t)
{
    t.length = 0;
    int c = field_next(f);
    if (c == EOF)
        return INPUT_FAILURE;
    if (c == '+' || c == '-') {
        if (c == '-')
            text_put(t, '-');
        c = field_next(f);
    }
    if (fold(c) == 'i')
        return scan_infinity(f, t);
    if (fold(c) == 'n')
        return scan_nan(f, t);
    bool hex = false;
    bool any_digit = false;
    if (c == '0') {
        any_digit = true;
        c = field_next(f);
        if (fold(c) == 'x') {
            hex = true;
            any_digit = false;
            c = field_next(f);
        }
    }
    if (hex) {
        text_put(t, '0');
        text_put(t, 'x');
    }
    text_put(t, '.');
    return scan_float_number(f, t, c, hex, any_digit);
}

conversion_result scan_float(field &f, length_modifier length, void *target)
{
    float_text t;
    conversion_result r = scan_float_text(f, t);
    if (r != CONVERTED || target == nullptr)
        return r;
    t.text[t.length] = '\0';
    if (length == LENGTH_BIG_L || length == LENGTH_LL)
        *static_cast<long double *>(target) = strtold(t.text, nullptr);
    else if (length == LENGTH_L)
        *static_cast<double *>(target) = strtod(t.text, nullptr);
    else
        *static_cast<float *>(target) = strtof(t.text, nullptr);
    return CONVERTED;
}

// ---- characters, strings and sets ----

// The set of a %[ directive, p behind its '['.  Where the directive ends
// (behind its ']'), or null when it has no closing ']'.  A '-' between two
// bytes in rising order stands for the bytes from one to the other; first
// or last it is itself.
const unsigned char *parse_scanset(const unsigned char *p, byte_set &set)
{
    set = {{0, 0, 0, 0}};
    bool invert = *p == '^';
    if (invert)
        ++p;
    const unsigned char *first = p;
    if (*p == ']') {
        set_add(set, ']');
        ++p;
    }
    for (; *p != '\0' && *p != ']'; ++p) {
        if (*p == '-' && p != first && p[1] != ']' && p[1] != '\0' && p[-1] <= p[1]) {
            for (int c = p[-1]; c <= p[1]; ++c)
                set_add(set, c);
            ++p;
        } else {
            set_add(set, *p);
        }
    }
    if (*p != ']')
        return nullptr;
    if (invert) {
        for (uint64_t &w : set.word)
            w = ~w;
    }
    return p + 1;
}

// ---- sets of characters ----
//
// In UTF-8 a %l[ set, and any %[ set of the wide forms, is a set of
// characters: the set's text between its '[' (and '^') and its closing
// ']' is read as UTF-8 each time a character is tested, a '-' between two
// characters in rising order standing for those from one to the other.
struct char_set {
    const unsigned char *begin;  // the first character of the set
    const unsigned char *end;    // its closing ']'
    bool invert;
};

// The character at p (advanced past it); a byte that begins none stands
// for no character any input can be.
uint32_t set_character(const unsigned char *&p, const unsigned char *end)
{
    uint32_t c;
    mbstate_t state = {0, 0};
    size_t r = decode_with_state(&c, reinterpret_cast<const char *>(p), static_cast<size_t>(end - p), &state, true);
    if (r == DECODE_INVALID || r == DECODE_INCOMPLETE || r == 0) {
        ++p;
        return 0x110000 + *(p - 1);
    }
    p += r;
    return c;
}

// Whether the characters the set lists (before any '^' applies) include
// one from lo to hi.
bool set_lists_any(const char_set &set, uint32_t lo, uint32_t hi)
{
    const unsigned char *p = set.begin;
    bool first = true;
    uint32_t previous = 0;
    while (p < set.end) {
        if (*p == '-' && !first && p + 1 < set.end) {
            ++p;
            uint32_t last = set_character(p, set.end);
            bool met = previous <= last ? previous <= hi && last >= lo
                                        : ('-' >= lo && '-' <= hi) || (last >= lo && last <= hi);
            if (met)
                return true;
            previous = last;
            continue;
        }
        previous = set_character(p, set.end);
        if (previous >= lo && previous <= hi)
            return true;
        first = false;
    }
    return false;
}

bool char_set_has(const char_set &set, uint32_t c) { return set_lists_any(set, c, c) != set.invert; }

// True when no character that begins with byte lead can be in the set, so
// the field ends at that byte and it alone goes back.
bool set_refuses_lead(const char_set &set, unsigned char lead, int length)
{
    if (set.invert || length == 1)
        return false;
    int shift = 6 * (length - 1);
    uint32_t payload = lead & (0x7Fu >> length);
    uint32_t lo = payload << shift;
    return !set_lists_any(set, lo, lo + (uint32_t(1) << shift) - 1);
}

// Where the characters of a %c, %s or %[ item go: the bytes as they are,
// or with 'l' wide characters, each decoded from its bytes in the current
// locale as mbrtowc would (so in C each byte is its own code point).
struct char_store {
    void *target;  // null when the item is not stored
    bool wide;
    bool utf8;
    mbstate_t state;
    unsigned long count;  // characters stored
};

char_store new_char_store(void *target, bool wide)
{
    return {target, wide, current_locale_is_utf8(), {0, 0}, 0};
}

enum store_result { STORED, PENDING, INVALID };

// PENDING: the byte begins or continues a character not yet complete.
store_result store_byte(char_store &s, int c)
{
    uint32_t value = static_cast<unsigned char>(c);
    if (s.wide) {
        char byte = static_cast<char>(c);
        size_t r = decode_with_state(&value, &byte, 1, &s.state, s.utf8);
        if (r == DECODE_INCOMPLETE)
            return PENDING;
        if (r == DECODE_INVALID)
            return INVALID;
    }
    if (s.target != nullptr) {
        if (s.wide)
            static_cast<uint32_t *>(s.target)[s.count] = value;
        else
            static_cast<char *>(s.target)[s.count] = static_cast<char>(value);
    }
    ++s.count;
    return STORED;
}

void store_terminator(char_store &s)
{
    if (s.target == nullptr)
        return;
    if (s.wide)
        static_cast<uint32_t *>(s.target)[s.count] = 0;
    else
        static_cast<char *>(s.target)[s.count] = '\0';
}

// Stores byte c of the field; a byte of a character not yet complete does
// not count against the width, which counts characters.  False, with
// errno EILSEQ, when the bytes make no character.
bool take_byte(field &f, char_store &s, int c)
{
    store_result r = store_byte(s, c);
    if (r == PENDING && !f.source->count_characters)
        ++f.left;
    if (r == INVALID) {
        errno = EILSEQ;
        return false;
    }
    return true;
}

// %c: exactly the width's characters (1 without one), no terminator.
conversion_result scan_chars(field &f, void *target, bool wide)
{
    char_store store = new_char_store(target, wide);
    for (;;) {
        int c = field_next(f);
        if (c == EOF) {
            if (f.left == 0 && mbsinit(&store.state))
                return CONVERTED;
            return store.count == 0 && mbsinit(&store.state) ? INPUT_FAILURE : MATCHING_FAILURE;
        }
        if (!take_byte(f, store, c))
            return MATCHING_FAILURE;
    }
}

// %s and %[: the bytes of the set (for %s, every byte but white space),
// at least one character, then a terminator.  A wide item's character is
// taken when each of its bytes is in the set.
conversion_result scan_set_bytes(field &f, const byte_set &set, void *target, bool wide)
{
    char_store store = new_char_store(target, wide);
    int c = field_next(f);
    if (c == EOF)
        return INPUT_FAILURE;
    for (; c != EOF && set_has(set, c); c = field_next(f))
        if (!take_byte(f, store, c))
            return MATCHING_FAILURE;
    field_end(f, c);
    if (!mbsinit(&store.state)) {
        errno = EILSEQ;
        return MATCHING_FAILURE;
    }
    if (store.count == 0)
        return MATCHING_FAILURE;
    store_terminator(store);
    return CONVERTED;
}

// Gives back the n bytes of a character the field read and did not take.
// A string steps back over them, a stream whose buffer still holds them
// steps back in it, and a pushed-back wide character is pending again.
// Otherwise the stream may keep them (stream_unread_character); if not,
// only one byte could go back as the stream's pushed-back byte: the wide
// forms keep the character as the stream's pushed-back wide character
// instead (when it has none), and for the byte forms its bytes are lost to
// the program.  (A character none of whose kind the set holds
// ends the field at its first byte, which goes back on any stream.)
void unread_character(field &f, const unsigned char *bytes, int n, uint32_t c, bool all_from_buffer)
{
    scan_source &s = *f.source;
    if (n == 1) {
        source_unget(s, bytes[0]);
        return;
    }
    for (int i = 0; i < n; ++i)
        if (counts(s, bytes[i]))
            --s.consumed;
    if (s.from_pending) {
        s.pending_taken = static_cast<unsigned char>(s.pending_taken - n);
    } else if (s.stream == nullptr) {
        s.text -= n;
    } else if (all_from_buffer && s.stream->pos >= static_cast<unsigned long>(n)) {
        s.stream->pos -= static_cast<unsigned long>(n);
        s.stream->eof = 0;
    } else if (stream_unread_character(s.stream, bytes, static_cast<size_t>(n))) {
        s.stream->eof = 0;
    } else if (s.count_characters && s.stream->wide_unget == 0) {
        s.stream->wide_unget = c + 1;
        s.stream->eof = 0;
    }
    s.from_buffer = false;
}

// %l[ and the wide forms' %[ in UTF-8: the characters of the set, at least
// one, then a terminator; stored as wide characters with 'l', else as
// their bytes.
conversion_result scan_set_characters(field &f, const char_set &set, void *target, bool wide)
{
    char_store store = new_char_store(target, wide);
    const bool bytes_count = !f.source->count_characters;
    int c = field_next(f);
    if (c == EOF)
        return INPUT_FAILURE;
    for (; c != EOF; c = field_next(f)) {
        unsigned char bytes[4] = {static_cast<unsigned char>(c)};
        bool all_from_buffer = f.source->from_buffer;
        int n = utf8_sequence_length(bytes[0]);
        if (n == 0 || set_refuses_lead(set, bytes[0], n)) {
            field_end(f, c);
            break;
        }
        for (int i = 1; i < n; ++i) {
            if (bytes_count)
                ++f.left;
            int next = field_next(f);
            if (!is_continuation(next)) {
                field_end(f, next);
                errno = EILSEQ;
                return MATCHING_FAILURE;
            }
            all_from_buffer = all_from_buffer && f.source->from_buffer;
            bytes[i] = static_cast<unsigned char>(next);
        }
        uint32_t value;
        mbstate_t state = {0, 0};
        if (decode_with_state(&value, reinterpret_cast<const char *>(bytes), static_cast<size_t>(n), &state, true) !=
            static_cast<size_t>(n)) {
            errno = EILSEQ;
            return MATCHING_FAILURE;
        }
        if (!char_set_has(set, value)) {
            unread_character(f, bytes, n, value, all_from_buffer);
            break;
        }
        for (int i = 0; i < n; ++i)
            store_byte(store, bytes[i]);
    }
    if (store.count == 0)
        return MATCHING_FAILURE;
    store_terminator(store);
    return CONVERTED;
}

byte_set non_space_set()
{
    byte_set set = {{~uint64_t(0), ~uint64_t(0), ~uint64_t(0), ~uint64_t(0)}};
    for (const char *c = " \t\n\v\f\r"; *c != '\0'; ++c)
        set.word[*c >> 6] &= ~(uint64_t(1) << (*c & 63));
    return set;
}

// ---- directives ----

struct directive {
    bool suppress;
    unsigned long width;  // 0 when none is given
    length_modifier length;
    int conversion;
};

// Parses a directive from behind its '%'; where its conversion letter
// stands.
const unsigned char *parse_directive(const unsigned char *p, directive &d)
{
    d = {false, 0, LENGTH_NONE, 0};
    if (*p == '*') {
        d.suppress = true;
        ++p;
    }
    for (; *p >= '0' && *p <= '9'; ++p) {
        unsigned long digit = static_cast<unsigned long>(*p - '0');
        d.width = d.width > (~0UL - digit) / 10 ? ~0UL : d.width * 10 + digit;
    }
    switch (*p) {
    case 'h':
        d.length = p[1] == 'h' ? LENGTH_HH : LENGTH_H;
        p += p[1] == 'h' ? 2 : 1;
        break;
    case 'l':
        d.length = p[1] == 'l' ? LENGTH_LL : LENGTH_L;
        p += p[1] == 'l' ? 2 : 1;
        break;
    case 'j': d.length = LENGTH_J; ++p; break;
    case 'z': d.length = LENGTH_Z; ++p; break;
    case 't': d.length = LENGTH_T; ++p; break;
    case 'L': d.length = LENGTH_BIG_L; ++p; break;
    default: break;
    }
    d.conversion = *p;
    return p;
}

// Runs one conversion other than %n and %%, storing into target unless
// it is null.
conversion_result convert(scan_source &s, const directive &d, const unsigned char *&p, void *target)
{
    const int letter = d.conversion;
    const bool wide = d.length == LENGTH_L;
    if (letter != 'c' && letter != '[' && !skip_space(s))
        return INPUT_FAILURE;
    field f = {&s, d.width != 0 ? d.width : (letter == 'c' ? 1UL : ~0UL)};
    switch (letter) {
    case 'd':
    case 'i':
    case 'o':
    case 'u':
    case 'x':
    case 'X':
    case 'p': {
        int base = letter == 'd' || letter == 'u' ? 10 : letter == 'i' ? 0 : letter == 'o' ? 8 : 16;
        uint64_t value = 0;
        conversion_result r = scan_integer(f, base, letter == 'd' || letter == 'i', value);
        if (r == CONVERTED && target != nullptr)
            store_integer(target, letter == 'p' ? LENGTH_Z : d.length, value);
        return r;
    }
    case 'a':
    case 'A':
    case 'e':
    case 'E':
    case 'f':
    case 'F':
    case 'g':
    case 'G':
        return scan_float(f, d.length, target);
    case 'c':
        return scan_chars(f, target, wide);
    case 's':
        return scan_set_bytes(f, non_space_set(), target, wide);
    case '[': {
        byte_set set;
        const unsigned char *end = parse_scanset(p + 1, set);
        if (end == nullptr)
            return MATCHING_FAILURE;
        const unsigned char *begin = p + 1;
        p = end - 1;
        if (current_locale_is_utf8() && (wide || s.count_characters)) {
            bool invert = *begin == '^';
            return scan_set_characters(f, {begin + (invert ? 1 : 0), end - 1, invert}, target, wide);
        }
        return scan_set_bytes(f, set, target, wide);
    }
    default:
        return MATCHING_FAILURE;
    }
}

bool is_conversion_letter(int c)
{
    for (const char *l = "diouxXpaAeEfFgGcs["; *l != '\0'; ++l)
        if (*l == c)
            return true;
    return false;
}

}  // namespace

int scan_engine(scan_source &s, const char *format, va_list ap)
{
    int assigned = 0;
    bool converted = false;  // a conversion has completed
    auto failed_input = [&]() { return converted ? assigned : EOF; };
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(format); *p != '\0'; ++p) {
        if (is_space(*p)) {
            while (is_space(p[1]))
                ++p;
            skip_space(s);
            continue;
        }
        if (*p != '%') {
            int c = source_get(s);
            if (c == EOF)
                return failed_input();
            if (c != *p) {
                source_unget(s, c);
                return assigned;
            }
            continue;
        }
        directive d;
        p = parse_directive(p + 1, d);
        if (d.conversion == '%') {
            if (!skip_space(s))
                return failed_input();
            int c = source_get(s);
            if (c != '%') {
                source_unget(s, c);
                return assigned;
            }
            continue;
        }
        if (d.conversion == 'n') {
            if (!d.suppress) {
                void *target = va_arg(ap, void *);
                store_integer(target, d.length, static_cast<uint64_t>(s.consumed));
            }
            continue;
        }
        if (!is_conversion_letter(d.conversion))
            return assigned;
        void *target = d.suppress ? nullptr : va_arg(ap, void *);
        conversion_result r = convert(s, d, p, target);
        if (r == INPUT_FAILURE)
            return failed_input();
        if (r == MATCHING_FAILURE)
            return assigned;
        converted = true;
        if (!d.suppress)
            ++assigned;
    }
    return assigned;
}

}  // namespace libc
