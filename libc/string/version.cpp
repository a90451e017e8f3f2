// strverscmp: strings in version order.  Text compares byte by byte; a run
// of digits compares as a number.  A run that starts with '0' is read as
// a fraction (as if a decimal point stood before it), so "000" < "00" <
// "01" < "010" < "09" < "0" < "1" < "9" < "10".
#include <string.h>

namespace libc {

static bool is_digit(unsigned char c) { return c >= '0' && c <= '9'; }

// Integer runs: the longer run of digits from i on is the larger number;
// runs of the same length are ordered by their first differing digit, the
// byte difference at i.
static int compare_integer_runs(const unsigned char *a, const unsigned char *b, size_t i)
{
    int difference = a[i] - b[i];
    for (size_t k = i;; ++k) {
        bool more_a = is_digit(a[k]);
        bool more_b = is_digit(b[k]);
        if (more_a != more_b)
            return more_a ? 1 : -1;
        if (!more_a)
            return difference;
    }
}

// A fraction whose digits so far are all zeros: the side whose run ends
// first has fewer leading zeros and is the larger.
static int compare_zero_runs(unsigned char x, unsigned char y)
{
    bool digit_x = is_digit(x);
    bool digit_y = is_digit(y);
    if (digit_x != digit_y)
        return digit_x ? -1 : 1;
    return x - y;
}

static int compare_versions(const unsigned char *a, const unsigned char *b)
{
    size_t i = 0;
    while (a[i] == b[i]) {
        if (a[i] == 0)
            return 0;
        ++i;
    }
    // The digits a and b share just before the difference, if any.
    size_t start = i;
    while (start > 0 && is_digit(a[start - 1]))
        --start;
    bool digits_here = is_digit(a[i]) && is_digit(b[i]);
    if (start == i) {
        // A run starts at the difference only on both sides at once; a
        // leading '0' on either side makes it a fraction, which the bytes
        // order already.
        if (digits_here && a[i] != '0' && b[i] != '0')
            return compare_integer_runs(a, b, i);
        return a[i] - b[i];
    }
    if (a[start] != '0')
        return compare_integer_runs(a, b, i);
    bool only_zeros = true;
    for (size_t k = start; k < i; ++k)
        if (a[k] != '0')
            only_zeros = false;
    // Past the first non-zero digit a fraction orders digit by digit.
    if (only_zeros)
        return compare_zero_runs(a[i], b[i]);
    return a[i] - b[i];
}

}  // namespace libc

extern "C" {

[[gnu::weak]] int strverscmp(const char *a, const char *b)
{
    return libc::compare_versions(reinterpret_cast<const unsigned char *>(a),
                                  reinterpret_cast<const unsigned char *>(b));
}

}  // extern "C"
