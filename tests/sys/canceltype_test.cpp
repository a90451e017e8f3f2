// The cancellation type lives in the library alone.  This program holds
// the only case that sets it, so the first call sees the initial type.
#include <errno.h>
#include <pthread.h>

#include "tests/harness/harness.h"

TEST(pthread_setcanceltype_keeps_the_type_in_the_library)
{
    int old = 99;
    errno = 777;
    CHECK_EQ(pthread_setcanceltype(2, &old), EINVAL);
    CHECK_EQ(pthread_setcanceltype(-1, &old), EINVAL);
    CHECK_EQ(old, 99);

    CHECK_EQ(pthread_setcanceltype(PTHREAD_CANCEL_ASYNCHRONOUS, &old), 0);
    CHECK_EQ(old, PTHREAD_CANCEL_DEFERRED);
    CHECK_EQ(pthread_setcanceltype(PTHREAD_CANCEL_ASYNCHRONOUS, &old), 0);
    CHECK_EQ(old, PTHREAD_CANCEL_ASYNCHRONOUS);
    // A refused type leaves the current one in place.
    CHECK_EQ(pthread_setcanceltype(7, nullptr), EINVAL);
    CHECK_EQ(pthread_setcanceltype(PTHREAD_CANCEL_DEFERRED, nullptr), 0);
    CHECK_EQ(pthread_setcanceltype(PTHREAD_CANCEL_DEFERRED, &old), 0);
    CHECK_EQ(old, PTHREAD_CANCEL_DEFERRED);

    CHECK_EQ(errno, 777);
    CHECK_EQ(th::calls_count(), 0);
}
