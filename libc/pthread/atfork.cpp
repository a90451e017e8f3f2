// Handlers run around fork.
#include <errno.h>
#include <pthread.h>

#include "libc/pthread/atfork.h"

namespace libc {

struct atfork_entry {
    void (*prepare)(void);
    void (*parent)(void);
    void (*child)(void);
};

constinit atfork_entry atfork_entries[ATFORK_MAX] = {};
constinit int atfork_count = 0;

void atfork_prepare()
{
    for (int i = atfork_count - 1; i >= 0; --i)
        if (atfork_entries[i].prepare != nullptr)
            atfork_entries[i].prepare();
}

void atfork_parent()
{
    for (int i = 0; i < atfork_count; ++i)
        if (atfork_entries[i].parent != nullptr)
            atfork_entries[i].parent();
}

void atfork_child()
{
    for (int i = 0; i < atfork_count; ++i)
        if (atfork_entries[i].child != nullptr)
            atfork_entries[i].child();
}

}  // namespace libc

using namespace libc;

extern "C" {

[[gnu::weak]] int pthread_atfork(void (*prepare)(void), void (*parent)(void), void (*child)(void))
{
    if (atfork_count == ATFORK_MAX)
        return ENOMEM;
    atfork_entries[atfork_count++] = {prepare, parent, child};
    return 0;
}

}  // extern "C"
