#ifndef _PTHREAD_H
#define _PTHREAD_H

#ifdef __cplusplus
extern "C" {
#endif

typedef unsigned int pthread_t;

/* ---- cancellation ---- */

#ifdef __cplusplus
}
#endif

#endif
