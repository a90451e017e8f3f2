// Multibyte text to UTF-16, UTF-32 and UTF-8 code units and back, over
// the same decoding as mbrtowc: a character beyond U+FFFF is two char16_t
// calls, one of them returning (size_t)-3, and a character of k UTF-8
// units k char8_t calls.
#include <errno.h>
#include <stdint.h>
#include <uchar.h>
#include <wchar.h>

#include "libc/locale/multibyte.h"
#include "libc/wchar/state.h"

namespace libc {
namespace {

constexpr size_t UNIT_FROM_STATE = static_cast<size_t>(-3);

constinit mbstate_t mbrtoc16_state = {0, 0};
constinit mbstate_t c16rtomb_state = {0, 0};
constinit mbstate_t mbrtoc32_state = {0, 0};
constinit mbstate_t c32rtomb_state = {0, 0};
constinit mbstate_t mbrtoc8_state = {0, 0};
constinit mbstate_t c8rtomb_state = {0, 0};

size_t encoding_error(mbstate_t *ps)
{
    reset_state(ps);
    errno = EILSEQ;
    return DECODE_INVALID;
}

// c in the current locale at s (a scratch buffer when s is null).
size_t encode_to(char *s, uint32_t c, mbstate_t *ps)
{
    char ignored[4];
    int n = encode_character(c, s != nullptr ? s : ignored, current_locale_is_utf8());
    if (n == 0)
        return encoding_error(ps);
    reset_state(ps);
    return static_cast<size_t>(n);
}

}  // namespace
}  // namespace libc

using libc::DECODE_INCOMPLETE;
using libc::DECODE_INVALID;

extern "C" {

[[gnu::weak]] size_t mbrtoc32(char32_t *pc32, const char *s, size_t n, mbstate_t *ps)
{
    if (ps == nullptr)
        ps = &libc::mbrtoc32_state;
    if (s == nullptr) {
        pc32 = nullptr;
        s = "";
        n = 1;
    }
    uint32_t c;
    size_t r = libc::decode_with_state(&c, s, n, ps, libc::current_locale_is_utf8());
    if (pc32 != nullptr && r != DECODE_INVALID && r != DECODE_INCOMPLETE)
        *pc32 = c;
    return r;
}

[[gnu::weak]] size_t c32rtomb(char *s, char32_t c32, mbstate_t *ps)
{
    if (ps == nullptr)
        ps = &libc::c32rtomb_state;
    return libc::encode_to(s, s != nullptr ? c32 : 0, ps);
}

[[gnu::weak]] size_t mbrtoc16(char16_t *pc16, const char *s, size_t n, mbstate_t *ps)
{
    if (ps == nullptr)
        ps = &libc::mbrtoc16_state;
    if (s == nullptr) {
        pc16 = nullptr;
        s = "";
        n = 1;
    }
    if (ps->__count == libc::STATE_LOW_SURROGATE_DUE) {
        if (pc16 != nullptr)
            *pc16 = static_cast<char16_t>(ps->__value);
        libc::reset_state(ps);
        return libc::UNIT_FROM_STATE;
    }
    uint32_t c;
    size_t r = libc::decode_with_state(&c, s, n, ps, libc::current_locale_is_utf8());
    if (r == DECODE_INVALID || r == DECODE_INCOMPLETE)
        return r;
    if (c >= 0x10000) {
        ps->__count = libc::STATE_LOW_SURROGATE_DUE;
        ps->__value = 0xDC00 | (c & 0x3FF);
        c = 0xD800 | ((c - 0x10000) >> 10);
    }
    if (pc16 != nullptr)
        *pc16 = static_cast<char16_t>(c);
    return r;
}

// A high surrogate is held until its low one comes; 0 bytes are stored
// for it.  A surrogate out of its pair is EILSEQ.
[[gnu::weak]] size_t c16rtomb(char *s, char16_t c16, mbstate_t *ps)
{
    if (ps == nullptr)
        ps = &libc::c16rtomb_state;
    if (s == nullptr)
        c16 = 0;
    bool high_held = ps->__count == libc::STATE_HIGH_SURROGATE_SEEN;
    uint32_t c = c16;
    if (c >= 0xD800 && c <= 0xDBFF) {
        if (high_held)
            return libc::encoding_error(ps);
        ps->__count = libc::STATE_HIGH_SURROGATE_SEEN;
        ps->__value = c;
        return 0;
    }
    if (c >= 0xDC00 && c <= 0xDFFF) {
        if (!high_held)
            return libc::encoding_error(ps);
        c = 0x10000 + ((ps->__value - 0xD800) << 10) + (c - 0xDC00);
    } else if (high_held) {
        return libc::encoding_error(ps);
    }
    return libc::encode_to(s, c, ps);
}

[[gnu::weak]] size_t mbrtoc8(char8_t *pc8, const char *s, size_t n, mbstate_t *ps)
{
    if (ps == nullptr)
        ps = &libc::mbrtoc8_state;
    if (s == nullptr) {
        pc8 = nullptr;
        s = "";
        n = 1;
    }
    if ((ps->__count & ~libc::STATE_BYTES_MASK) == libc::STATE_UNITS_DUE) {
        if (pc8 != nullptr)
            *pc8 = static_cast<char8_t>(ps->__value);
        unsigned left = (ps->__count & libc::STATE_BYTES_MASK) - 1;
        ps->__value >>= 8;
        ps->__count = left != 0 ? libc::STATE_UNITS_DUE | left : 0;
        return libc::UNIT_FROM_STATE;
    }
    uint32_t c;
    size_t r = libc::decode_with_state(&c, s, n, ps, libc::current_locale_is_utf8());
    if (r == DECODE_INVALID || r == DECODE_INCOMPLETE)
        return r;
    char units[4];
    int count = libc::utf8_encode(c, units);
    if (count > 1) {
        uint32_t rest = 0;
        for (int i = count - 1; i >= 1; --i)
            rest = (rest << 8) | static_cast<unsigned char>(units[i]);
        ps->__count = libc::STATE_UNITS_DUE | static_cast<unsigned>(count - 1);
        ps->__value = rest;
    }
    if (pc8 != nullptr)
        *pc8 = static_cast<char8_t>(units[0]);
    return r;
}

// Units are held until they make a whole character, which is then stored
// in the current locale's encoding; 0 bytes are stored before that.
[[gnu::weak]] size_t c8rtomb(char *s, char8_t c8, mbstate_t *ps)
{
    if (ps == nullptr)
        ps = &libc::c8rtomb_state;
    if (s == nullptr)
        c8 = 0;
    unsigned char units[4];
    unsigned held = 0;
    if ((ps->__count & ~libc::STATE_BYTES_MASK) == libc::STATE_UNITS_HELD) {
        held = ps->__count & libc::STATE_BYTES_MASK;
        for (unsigned i = 0; i < held; ++i)
            units[i] = static_cast<unsigned char>(ps->__value >> (8 * i));
    }
    units[held++] = c8;
    uint32_t c;
    size_t r = libc::utf8_decode(units, held, &c);
    if (r == DECODE_INVALID)
        return libc::encoding_error(ps);
    if (r == DECODE_INCOMPLETE) {
        uint32_t value = 0;
        for (unsigned i = 0; i < held; ++i)
            value |= uint32_t(units[i]) << (8 * i);
        ps->__count = libc::STATE_UNITS_HELD | held;
        ps->__value = value;
        return 0;
    }
    return libc::encode_to(s, c, ps);
}

}  // extern "C"
