// Multibyte text to wide characters and back, in the current locale: one
// byte a character in C (0x80 to 0xFF standing for U+0080 to U+00FF),
// UTF-8 in C.UTF-8.  A character split across calls is kept byte by byte
// in the mbstate_t.
#include <errno.h>
#include <stdint.h>
#include <stdio.h>
#include <wchar.h>

#include "libc/locale/multibyte.h"
#include "libc/wchar/state.h"

namespace libc {

namespace {

// The states of the functions called with a null mbstate_t, one each.
constinit mbstate_t mbrlen_state = {0, 0};
constinit mbstate_t mbrtowc_state = {0, 0};
constinit mbstate_t wcrtomb_state = {0, 0};
constinit mbstate_t mbsrtowcs_state = {0, 0};
constinit mbstate_t wcsrtombs_state = {0, 0};

void keep_bytes(mbstate_t *ps, const unsigned char *bytes, size_t n)
{
    uint32_t value = 0;
    for (size_t i = 0; i < n; ++i)
        value |= uint32_t(bytes[i]) << (8 * i);
    ps->__count = static_cast<unsigned>(n);
    ps->__value = value;
}

size_t invalid_sequence(mbstate_t *ps)
{
    reset_state(ps);
    errno = EILSEQ;
    return DECODE_INVALID;
}

}  // namespace

size_t decode_with_state(uint32_t *out, const char *s, size_t n, mbstate_t *ps, bool utf8)
{
    auto *p = reinterpret_cast<const unsigned char *>(s);
    if (n == 0)
        return DECODE_INCOMPLETE;
    if (!utf8) {
        *out = p[0];
        return p[0] != 0 ? 1 : 0;
    }
    unsigned held = ps->__count & STATE_BYTES_MASK;
    if (held == 0) {
        size_t r = utf8_decode(p, n, out);
        if (r == DECODE_INCOMPLETE) {
            keep_bytes(ps, p, n);
            return r;
        }
        if (r == DECODE_INVALID)
            return invalid_sequence(ps);
        return *out != 0 ? r : 0;
    }
    unsigned char bytes[4];
    for (unsigned i = 0; i < held; ++i)
        bytes[i] = static_cast<unsigned char>(ps->__value >> (8 * i));
    size_t wanted = static_cast<size_t>(utf8_sequence_length(bytes[0])) - held;
    size_t taken = n < wanted ? n : wanted;
    for (size_t i = 0; i < taken; ++i)
        bytes[held + i] = p[i];
    size_t r = utf8_decode(bytes, held + taken, out);
    if (r == DECODE_INVALID)
        return invalid_sequence(ps);
    if (r == DECODE_INCOMPLETE) {
        keep_bytes(ps, bytes, held + taken);
        return r;
    }
    reset_state(ps);
    return taken;
}

size_t multibyte_to_wide(wchar_t *dst, const char **src, size_t nms, size_t len, mbstate_t *ps)
{
    // Counting only: the caller's state is left as it was.
    mbstate_t counting_state;
    if (dst == nullptr) {
        counting_state = *ps;
        ps = &counting_state;
        len = SIZE_MAX;
    }
    const bool utf8 = current_locale_is_utf8();
    auto *p = reinterpret_cast<const unsigned char *>(*src);
    size_t left = nms;
    size_t count = 0;
    // After the character the state holds, the state stays initial until
    // the text ends inside a character.
    bool state_first = (ps->__count & STATE_BYTES_MASK) != 0;
    while (count < len) {
        uint32_t c;
        size_t r;
        if (!state_first && left > 0 && p[0] - 1u < 0x7Fu) {
            c = p[0];
            r = 1;
        } else if (!state_first && left > 0 && utf8 && p[0] >= 0x80) {
            r = utf8_decode(p, left, &c);
            if (r == DECODE_INCOMPLETE) {
                keep_bytes(ps, p, left);
                p += left;
                break;
            }
        } else {
            r = decode_with_state(&c, reinterpret_cast<const char *>(p), left, ps, utf8);
            if (r == DECODE_INCOMPLETE) {
                p += left;
                break;
            }
        }
        state_first = false;
        if (r == DECODE_INVALID) {
            errno = EILSEQ;
            if (dst != nullptr)
                *src = reinterpret_cast<const char *>(p);
            return DECODE_INVALID;
        }
        if (r == 0) {
            if (dst != nullptr) {
                dst[count] = L'\0';
                *src = nullptr;
            }
            return count;
        }
        if (dst != nullptr)
            dst[count] = static_cast<wchar_t>(c);
        ++count;
        p += r;
        left -= r;
    }
    if (dst != nullptr)
        *src = reinterpret_cast<const char *>(p);
    return count;
}

size_t wide_to_multibyte(char *dst, const wchar_t **src, size_t nwc, size_t len)
{
    const bool utf8 = current_locale_is_utf8();
    const wchar_t *w = *src;
    size_t count = 0;
    if (dst == nullptr)
        len = SIZE_MAX;
    for (; nwc > 0; ++w, --nwc) {
        uint32_t c = static_cast<uint32_t>(*w);
        if (c == 0) {
            if (dst == nullptr)
                return count;
            if (count == len)
                break;
            dst[count] = '\0';
            *src = nullptr;
            return count;
        }
        if (c < 0x80) {
            if (count == len)
                break;
            if (dst != nullptr)
                dst[count] = static_cast<char>(c);
            ++count;
            continue;
        }
        char bytes[4];
        int n = encode_character(c, bytes, utf8);
        if (n == 0) {
            errno = EILSEQ;
            if (dst != nullptr)
                *src = w;
            return DECODE_INVALID;
        }
        if (len - count < static_cast<size_t>(n))
            break;
        if (dst != nullptr) {
            for (int i = 0; i < n; ++i)
                dst[count + static_cast<size_t>(i)] = bytes[i];
        }
        count += static_cast<size_t>(n);
    }
    if (dst != nullptr)
        *src = w;
    return count;
}

}  // namespace libc

extern "C" {

[[gnu::weak]] wint_t btowc(int c)
{
    if (c < 0 || c > 0xFF || (c >= 0x80 && libc::current_locale_is_utf8()))
        return WEOF;
    return static_cast<wint_t>(c);
}

[[gnu::weak]] int wctob(wint_t c)
{
    if (c > 0xFF || (c >= 0x80 && libc::current_locale_is_utf8()))
        return EOF;
    return static_cast<int>(c);
}

[[gnu::weak]] int mbsinit(const mbstate_t *ps) { return ps == nullptr || ps->__count == 0; }

[[gnu::weak]] size_t mbrtowc(wchar_t *pwc, const char *s, size_t n, mbstate_t *ps)
{
    if (ps == nullptr)
        ps = &libc::mbrtowc_state;
    if (s == nullptr) {
        pwc = nullptr;
        s = "";
        n = 1;
    }
    uint32_t c;
    size_t r = libc::decode_with_state(&c, s, n, ps, libc::current_locale_is_utf8());
    if (pwc != nullptr && r != libc::DECODE_INVALID && r != libc::DECODE_INCOMPLETE)
        *pwc = static_cast<wchar_t>(c);
    return r;
}

[[gnu::weak]] size_t mbrlen(const char *s, size_t n, mbstate_t *ps)
{
    return mbrtowc(nullptr, s, n, ps != nullptr ? ps : &libc::mbrlen_state);
}

[[gnu::weak]] size_t wcrtomb(char *s, wchar_t wc, mbstate_t *ps)
{
    if (ps == nullptr)
        ps = &libc::wcrtomb_state;
    char ignored[4];
    if (s == nullptr) {
        s = ignored;
        wc = L'\0';
    }
    int n = libc::encode_character(static_cast<uint32_t>(wc), s, libc::current_locale_is_utf8());
    if (n == 0) {
        libc::reset_state(ps);
        errno = EILSEQ;
        return libc::DECODE_INVALID;
    }
    if (wc == L'\0')
        libc::reset_state(ps);
    return static_cast<size_t>(n);
}

[[gnu::weak]] size_t mbsnrtowcs(wchar_t *dst, const char **src, size_t nms, size_t len, mbstate_t *ps)
{
    return libc::multibyte_to_wide(dst, src, nms, len, ps != nullptr ? ps : &libc::mbsrtowcs_state);
}

[[gnu::weak]] size_t mbsrtowcs(wchar_t *dst, const char **src, size_t len, mbstate_t *ps)
{
    return libc::multibyte_to_wide(dst, src, SIZE_MAX, len, ps != nullptr ? ps : &libc::mbsrtowcs_state);
}

[[gnu::weak]] size_t wcsnrtombs(char *dst, const wchar_t **src, size_t nwc, size_t len, mbstate_t *ps)
{
    if (ps == nullptr)
        ps = &libc::wcsrtombs_state;
    size_t r = libc::wide_to_multibyte(dst, src, nwc, len);
    if (r == libc::DECODE_INVALID)
        libc::reset_state(ps);
    return r;
}

[[gnu::weak]] size_t wcsrtombs(char *dst, const wchar_t **src, size_t len, mbstate_t *ps)
{
    return wcsnrtombs(dst, src, SIZE_MAX, len, ps);
}

}  // extern "C"
