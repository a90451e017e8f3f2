// Codeset conversion through Unicode code points: each character is
// decoded from the source codeset and encoded in the target's, one at a
// time, so a conversion stopped by EILSEQ, EINVAL or E2BIG leaves the
// input at the first character not converted and can be resumed there.
//
// A character the target lacks (only ASCII and ISO-8859-1 lack any) is
// converted in a way of the library's own and counted in iconv's result,
// as non-identical conversions are: "?" by default, an approximation with
// //TRANSLIT ("EUR", "e" for "é" in ASCII), nothing with //IGNORE.
// //IGNORE also skips input that is no character of the source codeset,
// counting it likewise, where without it that is EILSEQ.
//
// UTF-16 and UTF-32 read a byte-order mark at the start of the input and
// take big-endian order without one (the Unicode standard's rule), and
// write little-endian order after a mark.  The LE and BE forms have no
// mark: U+FEFF there is a character.  WCHAR_T is this system's wchar_t,
// little-endian UTF-32.
//
// Descriptors come from a fixed table, which iconv_close gives back to.
#include <errno.h>
#include <iconv.h>
#include <stdint.h>
#include <string.h>

#include "libc/locale/multibyte.h"

namespace {

enum codeset { UTF8, ASCII, LATIN1, UTF16, UTF16LE, UTF16BE, UTF32, UTF32LE, UTF32BE, WCHAR_T, UNKNOWN };
enum byte_order { ORDER_UNKNOWN, ORDER_BIG, ORDER_LITTLE };

constexpr unsigned FLAG_TRANSLIT = 1;
constexpr unsigned FLAG_IGNORE = 2;

}  // namespace

struct __iconv_descriptor {
    bool in_use;
    codeset from;
    codeset to;
    unsigned flags;
    byte_order input_order;  // UTF-16 and UTF-32 input: from the mark
    bool mark_written;       // UTF-16 and UTF-32 output
};

namespace libc {
namespace {

constexpr int ICONV_DESCRIPTORS = 32;
constinit __iconv_descriptor iconv_descriptors[ICONV_DESCRIPTORS] = {};

const iconv_t ICONV_FAILED = reinterpret_cast<iconv_t>(-1);
constexpr size_t ICONV_ERROR = static_cast<size_t>(-1);

struct codeset_name {
    const char *name;
    codeset set;
};

constexpr codeset_name CODESET_NAMES[] = {
    {"UTF-8", UTF8},        {"UTF8", UTF8},         {"ASCII", ASCII},       {"US-ASCII", ASCII},
    {"ANSI_X3.4-1968", ASCII}, {"ISO-8859-1", LATIN1}, {"ISO8859-1", LATIN1}, {"ISO_8859-1", LATIN1},
    {"LATIN1", LATIN1},     {"UTF-16", UTF16},      {"UTF16", UTF16},       {"UTF-16LE", UTF16LE},
    {"UTF16LE", UTF16LE},   {"UTF-16BE", UTF16BE},  {"UTF16BE", UTF16BE},   {"UTF-32", UTF32},
    {"UTF32", UTF32},       {"UTF-32LE", UTF32LE},  {"UTF32LE", UTF32LE},   {"UTF-32BE", UTF32BE},
    {"UTF32BE", UTF32BE},   {"WCHAR_T", WCHAR_T},
};

bool same_ignoring_case(const char *a, const char *b, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        char x = a[i] >= 'a' && a[i] <= 'z' ? static_cast<char>(a[i] - 32) : a[i];
        if (x != b[i] || b[i] == '\0')
            return false;
    }
    return b[n] == '\0';
}

// The codeset a name gives, and the suffixes after it ("//TRANSLIT",
// "//IGNORE", in any order and case).
codeset parse_codeset(const char *name, unsigned *flags)
{
    const char *slashes = strstr(name, "//");
    size_t length = slashes != nullptr ? static_cast<size_t>(slashes - name) : strlen(name);
    codeset set = UNKNOWN;
    for (const codeset_name &n : CODESET_NAMES)
        if (same_ignoring_case(name, n.name, length))
            set = n.set;
    *flags = 0;
    for (const char *p = slashes; p != nullptr; p = strstr(p, "//")) {
        p += 2;
        size_t word = strcspn(p, "/");
        if (same_ignoring_case(p, "TRANSLIT", word))
            *flags |= FLAG_TRANSLIT;
        else if (same_ignoring_case(p, "IGNORE", word))
            *flags |= FLAG_IGNORE;
        else if (word != 0)
            return UNKNOWN;
    }
    return set;
}

byte_order fixed_order(codeset s)
{
    if (s == UTF16LE || s == UTF32LE || s == WCHAR_T)
        return ORDER_LITTLE;
    return ORDER_BIG;
}

uint32_t read_unit(const unsigned char *p, int size, byte_order order)
{
    uint32_t v = 0;
    for (int i = 0; i < size; ++i)
        v |= uint32_t(p[order == ORDER_BIG ? size - 1 - i : i]) << (8 * i);
    return v;
}

void write_unit(unsigned char *p, uint32_t v, int size)
{
    for (int i = 0; i < size; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// One character from the n bytes at p (n > 0): its length, or
// DECODE_INCOMPLETE or DECODE_INVALID; *skip is how many bytes an invalid
// sequence spans.
size_t decode(const __iconv_descriptor &d, const unsigned char *p, size_t n, uint32_t *out, size_t *skip)
{
    *skip = 1;
    switch (d.from) {
    case UTF8: {
        size_t r = utf8_decode(p, n, out);
        if (r == DECODE_INVALID) {
            size_t valid = utf8_valid_prefix(p, n < 4 ? n : 4);
            *skip = valid > 0 ? valid : 1;
        }
        return r;
    }
    case ASCII:
        *out = p[0];
        return p[0] < 0x80 ? 1 : DECODE_INVALID;
    case LATIN1:
        *out = p[0];
        return 1;
    case UTF16:
    case UTF16LE:
    case UTF16BE: {
        *skip = 2;
        if (n < 2)
            return DECODE_INCOMPLETE;
        uint32_t unit = read_unit(p, 2, d.input_order);
        if (unit >= 0xDC00 && unit <= 0xDFFF)
            return DECODE_INVALID;
        if (unit < 0xD800 || unit > 0xDBFF) {
            *out = unit;
            return 2;
        }
        if (n < 4)
            return DECODE_INCOMPLETE;
        uint32_t low = read_unit(p + 2, 2, d.input_order);
        if (low < 0xDC00 || low > 0xDFFF)
            return DECODE_INVALID;
        *out = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        return 4;
    }
    default: {
        *skip = 4;
        if (n < 4)
            return DECODE_INCOMPLETE;
        uint32_t c = read_unit(p, 4, d.input_order);
        if (c > UNICODE_MAX || is_surrogate(c))
            return DECODE_INVALID;
        *out = c;
        return 4;
    }
    }
}

// c in the target codeset: the byte count, or 0 when it has no such
// character.
size_t encode(codeset to, uint32_t c, unsigned char *out)
{
    switch (to) {
    case UTF8: return static_cast<size_t>(utf8_encode(c, reinterpret_cast<char *>(out)));
    case ASCII:
    case LATIN1:
        if (c >= (to == ASCII ? 0x80u : 0x100u))
            return 0;
        out[0] = static_cast<unsigned char>(c);
        return 1;
    case UTF16:
    case UTF16LE:
    case UTF16BE: {
        byte_order order = to == UTF16BE ? ORDER_BIG : ORDER_LITTLE;
        uint32_t units[2] = {c, 0};
        int count = 1;
        if (c >= 0x10000) {
            units[0] = 0xD800 | ((c - 0x10000) >> 10);
            units[1] = 0xDC00 | (c & 0x3FF);
            count = 2;
        }
        for (int i = 0; i < count; ++i) {
            write_unit(out + 2 * i, units[i], 2);
            if (order == ORDER_BIG) {
                unsigned char t = out[2 * i];
                out[2 * i] = out[2 * i + 1];
                out[2 * i + 1] = t;
            }
        }
        return 2 * static_cast<size_t>(count);
    }
    default:
        write_unit(out, c, 4);
        if (to == UTF32BE) {
            for (int i = 0; i < 2; ++i) {
                unsigned char t = out[i];
                out[i] = out[3 - i];
                out[3 - i] = t;
            }
        }
        return 4;
    }
}

// ASCII letters for U+00C0 ... U+00FF, '*' where two are needed.
constexpr char LATIN1_LETTERS[] = "AAAAAA*CEEEEIIIIDNOOOOOxOUUUUY**aaaaaa*ceeeeiiiidnooooo:ouuuuy*y";

struct approximation {
    uint32_t c;
    const char *text;
};

constexpr approximation APPROXIMATIONS[] = {
    {0x00A0, " "},    {0x00A9, "(C)"}, {0x00AB, "<<"},  {0x00AD, "-"},   {0x00AE, "(R)"},
    {0x00B7, "."},    {0x00BB, ">>"},  {0x00C6, "AE"},  {0x00DE, "TH"},  {0x00DF, "ss"},
    {0x00E6, "ae"},   {0x00FE, "th"},  {0x0152, "OE"},  {0x0153, "oe"},  {0x2010, "-"},
    {0x2011, "-"},    {0x2012, "-"},   {0x2013, "-"},   {0x2014, "-"},   {0x2015, "-"},
    {0x2018, "'"},    {0x2019, "'"},   {0x201A, "'"},   {0x201B, "'"},   {0x201C, "\""},
    {0x201D, "\""},   {0x201E, "\""},  {0x201F, "\""},  {0x2022, "o"},   {0x2026, "..."},
    {0x2039, "<"},    {0x203A, ">"},   {0x20AC, "EUR"}, {0x2122, "(TM)"}, {0x2212, "-"},
};

// What stands in the target for a character it lacks: //TRANSLIT's
// approximation, nothing for //IGNORE, else "?".
const char *stand_in(uint32_t c, codeset to, unsigned flags, char *letter)
{
    if ((flags & FLAG_TRANSLIT) != 0) {
        for (const approximation &a : APPROXIMATIONS)
            if (a.c == c)
                return a.text;
        if (to == ASCII && c >= 0xC0 && c <= 0xFF && LATIN1_LETTERS[c - 0xC0] != '*') {
            letter[0] = LATIN1_LETTERS[c - 0xC0];
            letter[1] = '\0';
            return letter;
        }
    }
    if ((flags & FLAG_IGNORE) != 0)
        return "";
    return "?";
}

bool valid_descriptor(iconv_t cd)
{
    for (const __iconv_descriptor &d : iconv_descriptors)
        if (cd == &d)
            return d.in_use;
    return false;
}

// The byte-order mark at the start of UTF-16 or UTF-32 input: it sets the
// order and is skipped; without one the order is big-endian.  False when
// too few bytes have come to tell.
bool read_byte_order_mark(__iconv_descriptor &d, const unsigned char *&p, size_t &left)
{
    int size = d.from == UTF16 ? 2 : 4;
    if (left < static_cast<size_t>(size))
        return false;
    if (read_unit(p, size, ORDER_LITTLE) == 0xFEFF) {
        d.input_order = ORDER_LITTLE;
    } else if (read_unit(p, size, ORDER_BIG) == 0xFEFF) {
        d.input_order = ORDER_BIG;
    } else {
        d.input_order = ORDER_BIG;
        return true;
    }
    p += size;
    left -= static_cast<size_t>(size);
    return true;
}

bool reads_byte_order_mark(codeset s) { return s == UTF16 || s == UTF32; }

void reset(__iconv_descriptor &d)
{
    d.input_order = reads_byte_order_mark(d.from) ? ORDER_UNKNOWN : fixed_order(d.from);
    d.mark_written = false;
}

size_t failure(int error)
{
    errno = error;
    return ICONV_ERROR;
}

}  // namespace
}  // namespace libc

extern "C" {

[[gnu::weak]] iconv_t iconv_open(const char *tocode, const char *fromcode)
{
    unsigned to_flags;
    unsigned from_flags;
    codeset to = libc::parse_codeset(tocode, &to_flags);
    codeset from = libc::parse_codeset(fromcode, &from_flags);
    if (to == UNKNOWN || from == UNKNOWN) {
        errno = EINVAL;
        return libc::ICONV_FAILED;
    }
    for (__iconv_descriptor &d : libc::iconv_descriptors) {
        if (!d.in_use) {
            d = {true, from, to, to_flags, ORDER_UNKNOWN, false};
            libc::reset(d);
            return &d;
        }
    }
    errno = EMFILE;
    return libc::ICONV_FAILED;
}

[[gnu::weak]] int iconv_close(iconv_t cd)
{
    if (!libc::valid_descriptor(cd)) {
        errno = EBADF;
        return -1;
    }
    cd->in_use = false;
    return 0;
}

[[gnu::weak]] size_t iconv(iconv_t cd, char **inbuf, size_t *inbytesleft, char **outbuf, size_t *outbytesleft)
{
    if (!libc::valid_descriptor(cd))
        return libc::failure(EBADF);
    __iconv_descriptor &d = *cd;
    if (inbuf == nullptr || *inbuf == nullptr) {
        // The initial state; the codesets have no shift sequence to write.
        libc::reset(d);
        return 0;
    }
    bool has_output = outbuf != nullptr && *outbuf != nullptr && outbytesleft != nullptr;
    auto *in = reinterpret_cast<const unsigned char *>(*inbuf);
    size_t in_left = *inbytesleft;
    auto *out = has_output ? reinterpret_cast<unsigned char *>(*outbuf) : nullptr;
    size_t out_left = has_output ? *outbytesleft : 0;
    size_t non_identical = 0;

    auto finish = [&](size_t value) {
        *inbuf = const_cast<char *>(reinterpret_cast<const char *>(in));
        *inbytesleft = in_left;
        if (has_output) {
            *outbuf = reinterpret_cast<char *>(out);
            *outbytesleft = out_left;
        }
        return value;
    };

    if (libc::reads_byte_order_mark(d.from) && d.input_order == ORDER_UNKNOWN && in_left > 0 &&
        !libc::read_byte_order_mark(d, in, in_left))
        return finish(libc::failure(EINVAL));

    while (in_left > 0) {
        uint32_t c = 0;
        size_t skip = 1;
        size_t used = libc::decode(d, in, in_left, &c, &skip);
        if (used == libc::DECODE_INCOMPLETE)
            return finish(libc::failure(EINVAL));
        if (used == libc::DECODE_INVALID) {
            if ((d.flags & FLAG_IGNORE) == 0)
                return finish(libc::failure(EILSEQ));
            skip = skip < in_left ? skip : in_left;
            in += skip;
            in_left -= skip;
            ++non_identical;
            continue;
        }
        if (libc::reads_byte_order_mark(d.to) && !d.mark_written) {
            // The mark goes out as soon as there is room for it, on its own.
            unsigned char mark[4];
            size_t length = libc::encode(d.to, 0xFEFF, mark);
            if (length > out_left)
                return finish(libc::failure(E2BIG));
            memcpy(out, mark, length);
            out += length;
            out_left -= length;
            d.mark_written = true;
        }
        unsigned char bytes[8];
        char letter[2];
        size_t n = libc::encode(d.to, c, bytes);
        const unsigned char *text = bytes;
        bool identical = n != 0;
        if (!identical) {
            const char *stand_in = libc::stand_in(c, d.to, d.flags, letter);
            text = reinterpret_cast<const unsigned char *>(stand_in);
            n = strlen(stand_in);
        }
        if (n > out_left)
            return finish(libc::failure(E2BIG));
        if (n > 0)
            memcpy(out, text, n);
        out += n;
        out_left -= n;
        in += used;
        in_left -= used;
        if (!identical)
            ++non_identical;
    }
    return finish(non_identical);
}

}  // extern "C"
