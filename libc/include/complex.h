#ifndef _COMPLEX_H
#define _COMPLEX_H

#include <features.h>

#ifdef __cplusplus
extern "C" {
#define __OSLIBC_COMPLEX(t) __complex__ t
#else
#define complex _Complex
#define _Complex_I (__extension__ 1.0iF)
#define I _Complex_I
#define __OSLIBC_COMPLEX(t) t _Complex
#endif

#if !defined(__cplusplus) && __OSLIBC_C11
#if defined(__clang__)
#define CMPLX(x, y) (__extension__(double _Complex){(double)(x), (double)(y)})
#define CMPLXF(x, y) (__extension__(float _Complex){(float)(x), (float)(y)})
#define CMPLXL(x, y) (__extension__(long double _Complex){(long double)(x), (long double)(y)})
#else
#define CMPLX(x, y) __builtin_complex((double)(x), (double)(y))
#define CMPLXF(x, y) __builtin_complex((float)(x), (float)(y))
#define CMPLXL(x, y) __builtin_complex((long double)(x), (long double)(y))
#endif
#endif

/* NAME, NAMEf and NAMEl of one complex argument and a complex result. */
#define __OSLIBC_CFUNC(name)                                                   \
    __OSLIBC_COMPLEX(double) name(__OSLIBC_COMPLEX(double));                   \
    __OSLIBC_COMPLEX(float) name##f(__OSLIBC_COMPLEX(float));                  \
    __OSLIBC_COMPLEX(long double) name##l(__OSLIBC_COMPLEX(long double));
/* ... and a real result. */
#define __OSLIBC_CREAL(name)                                                   \
    double name(__OSLIBC_COMPLEX(double));                                     \
    float name##f(__OSLIBC_COMPLEX(float));                                    \
    long double name##l(__OSLIBC_COMPLEX(long double));

__OSLIBC_CFUNC(cacos)
__OSLIBC_CFUNC(casin)
__OSLIBC_CFUNC(catan)
__OSLIBC_CFUNC(ccos)
__OSLIBC_CFUNC(csin)
__OSLIBC_CFUNC(ctan)
__OSLIBC_CFUNC(cacosh)
__OSLIBC_CFUNC(casinh)
__OSLIBC_CFUNC(catanh)
__OSLIBC_CFUNC(ccosh)
__OSLIBC_CFUNC(csinh)
__OSLIBC_CFUNC(ctanh)
__OSLIBC_CFUNC(cexp)
__OSLIBC_CFUNC(clog)
__OSLIBC_CFUNC(csqrt)
__OSLIBC_CFUNC(conj)
__OSLIBC_CFUNC(cproj)
__OSLIBC_CREAL(cabs)
__OSLIBC_CREAL(carg)
__OSLIBC_CREAL(cimag)
__OSLIBC_CREAL(creal)
__OSLIBC_COMPLEX(double) cpow(__OSLIBC_COMPLEX(double), __OSLIBC_COMPLEX(double));
__OSLIBC_COMPLEX(float) cpowf(__OSLIBC_COMPLEX(float), __OSLIBC_COMPLEX(float));
__OSLIBC_COMPLEX(long double) cpowl(__OSLIBC_COMPLEX(long double), __OSLIBC_COMPLEX(long double));

#undef __OSLIBC_CFUNC
#undef __OSLIBC_CREAL

#ifdef __cplusplus
}
#endif

#endif
