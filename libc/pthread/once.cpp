// Running an initialisation once.
#include <errno.h>
#include <pthread.h>

namespace {

enum : int { ONCE_NOT_RUN = PTHREAD_ONCE_INIT, ONCE_RUNNING, ONCE_DONE };

}  // namespace

extern "C" {

// A call from inside the routine on the same control would wait for the
// routine itself to finish: EDEADLK.
[[gnu::weak]] int pthread_once(pthread_once_t *once, void (*init)(void))
{
    if (*once == ONCE_DONE)
        return 0;
    if (*once == ONCE_RUNNING)
        return EDEADLK;
    *once = ONCE_RUNNING;
    init();
    *once = ONCE_DONE;
    return 0;
}

}  // extern "C"
