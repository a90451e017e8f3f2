// One iconv call, answered the same way on both sides: compiled for the OS
// against this library (iconv_guest) and on the host against the host C
// library (iconv_compare).
#ifndef TESTS_ICONV_ICONV_ANSWERS_H
#define TESTS_ICONV_ICONV_ANSWERS_H

#include <errno.h>
#include <iconv.h>
#include <stddef.h>
#include <string.h>

namespace iconv_answers {

constexpr size_t OUTPUT_MAX = 1024;

struct answer {
    long result;  // iconv's, -1 as -1
    int error;    // 0, EILSEQ, EINVAL or E2BIG
    size_t in_used;
    size_t out_used;
    char out[OUTPUT_MAX];
};

// Converts n bytes with room bytes of output; false when iconv_open fails.
inline bool convert(const char *to, const char *from, const char *in, size_t n, size_t room, answer *a)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    char *in_p = const_cast<char *>(in);
    size_t in_left = n;
    char *out_p = a->out;
    size_t out_left = room < OUTPUT_MAX ? room : OUTPUT_MAX;
    size_t start_room = out_left;
    errno = 0;
    size_t r = iconv(cd, &in_p, &in_left, &out_p, &out_left);
    a->error = r == static_cast<size_t>(-1) ? errno : 0;
    a->result = r == static_cast<size_t>(-1) ? -1 : static_cast<long>(r);
    a->in_used = n - in_left;
    a->out_used = start_room - out_left;
    iconv_close(cd);
    return true;
}

inline const char *error_name(int e)
{
    return e == 0 ? "ok" : e == EILSEQ ? "EILSEQ" : e == EINVAL ? "EINVAL" : e == E2BIG ? "E2BIG" : "other";
}

}  // namespace iconv_answers

#endif
