// Linear search over an array (lfind, lsearch) and doubly linked queues
// (insque, remque).
#include <search.h>
#include <string.h>

namespace libc {

// The two pointers every queue element starts with.
struct queue_link {
    queue_link *next;
    queue_link *prev;
};

}  // namespace libc

extern "C" {

[[gnu::weak]] void *lfind(const void *key, const void *base, size_t *nelp, size_t width,
                          int (*compar)(const void *, const void *))
{
    const char *element = static_cast<const char *>(base);
    for (size_t i = 0; i < *nelp; ++i, element += width) {
        if (compar(key, element) == 0)
            return const_cast<char *>(element);
    }
    return nullptr;
}

// The caller's array must have room for one more element.
[[gnu::weak]] void *lsearch(const void *key, void *base, size_t *nelp, size_t width,
                            int (*compar)(const void *, const void *))
{
    void *found = lfind(key, base, nelp, width, compar);
    if (found != nullptr)
        return found;
    char *end = static_cast<char *>(base) + *nelp * width;
    memcpy(end, key, width);
    ++*nelp;
    return end;
}

// With a null pred, element starts a new linear list of its own.
[[gnu::weak]] void insque(void *element, void *pred)
{
    auto *e = static_cast<libc::queue_link *>(element);
    auto *p = static_cast<libc::queue_link *>(pred);
    if (p == nullptr) {
        e->next = nullptr;
        e->prev = nullptr;
        return;
    }
    e->next = p->next;
    e->prev = p;
    p->next = e;
    if (e->next != nullptr)
        e->next->prev = e;
}

[[gnu::weak]] void remque(void *element)
{
    auto *e = static_cast<libc::queue_link *>(element);
    if (e->prev != nullptr)
        e->prev->next = e->next;
    if (e->next != nullptr)
        e->next->prev = e->prev;
}

}  // extern "C"
