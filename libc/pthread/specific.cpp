// Thread-specific data: one value per key for the one thread.
#include <errno.h>
#include <limits.h>
#include <pthread.h>

#include "libc/pthread/specific.h"

namespace libc {

struct specific_key {
    bool used;
    void (*destructor)(void *);
    const void *value;
};

constinit specific_key specific_keys[PTHREAD_KEYS_MAX] = {};

void specific_run_destructors()
{
    for (int round = 0; round < PTHREAD_DESTRUCTOR_ITERATIONS; ++round) {
        bool ran = false;
        for (specific_key &k : specific_keys) {
            if (!k.used || k.destructor == nullptr || k.value == nullptr)
                continue;
            void *value = const_cast<void *>(k.value);
            k.value = nullptr;
            k.destructor(value);
            ran = true;
        }
        if (!ran)
            return;
    }
}

}  // namespace libc

using namespace libc;

extern "C" {

[[gnu::weak]] int pthread_key_create(pthread_key_t *key, void (*destructor)(void *))
{
    for (unsigned i = 0; i < PTHREAD_KEYS_MAX; ++i) {
        if (!specific_keys[i].used) {
            specific_keys[i] = {true, destructor, nullptr};
            *key = i;
            return 0;
        }
    }
    return EAGAIN;
}

[[gnu::weak]] int pthread_key_delete(pthread_key_t key)
{
    if (key >= PTHREAD_KEYS_MAX || !specific_keys[key].used)
        return EINVAL;
    specific_keys[key] = {false, nullptr, nullptr};
    return 0;
}

[[gnu::weak]] void *pthread_getspecific(pthread_key_t key)
{
    if (key >= PTHREAD_KEYS_MAX || !specific_keys[key].used)
        return nullptr;
    return const_cast<void *>(specific_keys[key].value);
}

[[gnu::weak]] int pthread_setspecific(pthread_key_t key, const void *value)
{
    if (key >= PTHREAD_KEYS_MAX || !specific_keys[key].used)
        return EINVAL;
    specific_keys[key].value = value;
    return 0;
}

}  // extern "C"
