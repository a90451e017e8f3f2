// Computes the cases math_compare sends: a line is a function's name, its
// arguments' bits in hexadecimal (tab-separated) and the rounding mode
// (0 to nearest, 1 down, 2 up, 3 towards zero); the answer is the
// result's bits, errno and the exception flags raised (as <fenv.h>'s bits).
// With MATH_GUEST_NO_FMA set, the library takes its exact products from
// Dekker's splitting, as on a processor without fused multiply-add.
#include <errno.h>
#include <fenv.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include "libc/math/fp.h"
#include "libc/math/last_resort.h"
#include "tests/harness/compare_guest.h"
#include "tests/math/math_functions.h"

using namespace compare_guest;
using math_functions::shape;

namespace {

struct entry {
    const char *name;
    shape kind;
    void *function;
};

// The function of each shape's type: with the compiler's C++ <math.h> a name
// such as sin also names its float and long double overloads.
template <shape kind> struct function_of;
template <> struct function_of<shape::d1> { using type = double (*)(double); };
template <> struct function_of<shape::d2> { using type = double (*)(double, double); };
template <> struct function_of<shape::d3> { using type = double (*)(double, double, double); };
template <> struct function_of<shape::f1> { using type = float (*)(float); };
template <> struct function_of<shape::f2> { using type = float (*)(float, float); };
template <> struct function_of<shape::f3> { using type = float (*)(float, float, float); };
template <> struct function_of<shape::l1> { using type = long double (*)(long double); };
template <> struct function_of<shape::l2> { using type = long double (*)(long double, long double); };
template <> struct function_of<shape::n2> { using type = double (*)(int, double); };

// exact_NAME: the last step itself, where NAME would reach it.
#define EXACT_FUNCTION_d1(name)                                                     \
    double exact_##name(double x)                                                   \
    {                                                                               \
        return math_functions::reaches_exact_step(#name, x, 0)                      \
                   ? libc::fp::correctly_rounded(libc::fp::cr_function::name, x)    \
                   : name(x);                                                       \
    }
#define EXACT_FUNCTION_d2(name)                                                     \
    double exact_##name(double x, double y)                                         \
    {                                                                               \
        return math_functions::reaches_exact_step(#name, x, y)                      \
                   ? libc::fp::correctly_rounded(libc::fp::cr_function::name, x, y) \
                   : name(x, y);                                                    \
    }
#define EXACT_FUNCTION(name, kind) EXACT_FUNCTION_##kind(name)
MATH_EXACT_LIST(EXACT_FUNCTION)
#define EXACT_FLOAT_d1(name)                                                            \
    float exact_##name##f(float x)                                                      \
    {                                                                                   \
        return math_functions::reaches_exact_step(#name, x, 0)                          \
                   ? libc::fp::correctly_rounded_float(libc::fp::cr_function::name, x)  \
                   : name##f(x);                                                        \
    }
#define EXACT_FLOAT_d2(name)                                                            \
    float exact_##name##f(float x, float y)                                             \
    {                                                                                   \
        return math_functions::reaches_exact_step(#name, x, y)                          \
                   ? libc::fp::correctly_rounded_float(libc::fp::cr_function::name, x, y) \
                   : name##f(x, y);                                                     \
    }
#define EXACT_FLOAT(name, kind) EXACT_FLOAT_##kind(name)
MATH_EXACT_LIST(EXACT_FLOAT)

#define MATH_ENTRY(name, kind, cr)                                                  \
    {#name, shape::kind,                                                            \
     reinterpret_cast<void *>(static_cast<function_of<shape::kind>::type>(&name))},
#define EXACT_ENTRY(name, kind) MATH_ENTRY(exact_##name, kind, 1)
#define EXACT_FLOAT_ENTRY(name, kind) MATH_ENTRY(exact_##name##f, MATH_FLOAT_SHAPE(kind), 1)
const entry entries[] = {MATH_FUNCTION_LIST(MATH_ENTRY) MATH_EXACT_LIST(EXACT_ENTRY) MATH_EXACT_LIST(EXACT_FLOAT_ENTRY)};

bool parse_bits(const char *text, unsigned char *out, size_t n)
{
    if (strlen(text) != 2 * n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        int high = hex_value(text[2 * i]), low = hex_value(text[2 * i + 1]);
        if (high < 0 || low < 0)
            return false;
        out[n - 1 - i] = static_cast<unsigned char>(high * 16 + low);
    }
    return true;
}

void put_bits(const void *value, size_t n)
{
    const unsigned char *b = static_cast<const unsigned char *>(value);
    for (size_t i = n; i > 0; --i) {
        put("0123456789abcdef"[b[i - 1] >> 4]);
        put("0123456789abcdef"[b[i - 1] & 15]);
    }
}

constexpr int MODES[4] = {FE_TONEAREST, FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO};

bool answer(char *line)
{
    char *fields[5] = {};
    int n = split_fields(line, fields, 5);
    if (n < 3)
        return false;
    const entry *e = nullptr;
    for (const entry &candidate : entries)
        if (strcmp(candidate.name, fields[0]) == 0)
            e = &candidate;
    if (e == nullptr)
        return false;
    int arguments = 1;
    size_t size = 8;
    switch (e->kind) {
    case shape::d2: arguments = 2; break;
    case shape::d3: arguments = 3; break;
    case shape::f1: size = 4; break;
    case shape::f2: size = 4; arguments = 2; break;
    case shape::f3: size = 4; arguments = 3; break;
    case shape::l1: size = 10; break;
    case shape::l2: size = 10; arguments = 2; break;
    case shape::n2: arguments = 2; break;
    default: break;
    }
    if (n != arguments + 2)
        return false;
    long mode = 0;
    if (!parse_long(fields[n - 1], &mode) || mode < 0 || mode > 3)
        return false;
    alignas(16) unsigned char a[3][16] = {};
    for (int i = 0; i < arguments; ++i)
        if (!parse_bits(fields[1 + i], a[i], size))
            return false;
    double d[3];
    float f[3];
    long double l[3];
    for (int i = 0; i < 3; ++i) {
        memcpy(&d[i], a[i], 8);
        memcpy(&f[i], a[i], 4);
        memcpy(&l[i], a[i], 16);
    }
    fesetround(MODES[mode]);
    feclearexcept(FE_ALL_EXCEPT);
    errno = 0;
    alignas(16) unsigned char result[16] = {};
    switch (e->kind) {
    case shape::d1: {
        double r = reinterpret_cast<double (*)(double)>(e->function)(d[0]);
        memcpy(result, &r, 8);
        break;
    }
    case shape::d2: {
        double r = reinterpret_cast<double (*)(double, double)>(e->function)(d[0], d[1]);
        memcpy(result, &r, 8);
        break;
    }
    case shape::d3: {
        double r = reinterpret_cast<double (*)(double, double, double)>(e->function)(d[0], d[1], d[2]);
        memcpy(result, &r, 8);
        break;
    }
    case shape::n2: {
        double r = reinterpret_cast<double (*)(int, double)>(e->function)(static_cast<int>(d[0]), d[1]);
        memcpy(result, &r, 8);
        break;
    }
    case shape::f1: {
        float r = reinterpret_cast<float (*)(float)>(e->function)(f[0]);
        memcpy(result, &r, 4);
        break;
    }
    case shape::f2: {
        float r = reinterpret_cast<float (*)(float, float)>(e->function)(f[0], f[1]);
        memcpy(result, &r, 4);
        break;
    }
    case shape::f3: {
        float r = reinterpret_cast<float (*)(float, float, float)>(e->function)(f[0], f[1], f[2]);
        memcpy(result, &r, 4);
        break;
    }
    case shape::l1: {
        long double r = reinterpret_cast<long double (*)(long double)>(e->function)(l[0]);
        memcpy(result, &r, 10);
        break;
    }
    case shape::l2: {
        long double r =
            reinterpret_cast<long double (*)(long double, long double)>(e->function)(l[0], l[1]);
        memcpy(result, &r, 10);
        break;
    }
    }
    int error = errno;
    int flags = fetestexcept(FE_ALL_EXCEPT);
    fesetround(FE_TONEAREST);
    put_bits(result, size);
    put('\t');
    put_decimal(error);
    put('\t');
    put_decimal(flags);
    return true;
}

}  // namespace

int main()
{
    if (getenv("MATH_GUEST_NO_FMA") != nullptr)
        libc::fp::fma_support = 0;
    return answer_lines(answer, delivery::batched);
}
