// The hsearch table: open addressing with linear probing over a power-of-
// two number of slots, at least a quarter more than hcreate's estimate.
// At least one slot always stays empty, so every probe sequence ends.
// The table holds the caller's ENTRY values; keys are compared with strcmp
// and never copied.
#include <errno.h>
#include <search.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

namespace libc {

struct hash_table {
    ENTRY *slots;      // null while no table exists
    size_t capacity;   // a power of two
    size_t count;
    ENTRY *kept;       // the block hdestroy left for reuse, and its size
    size_t kept_capacity;
};

constinit hash_table hash_state = {nullptr, 0, 0, nullptr, 0};

static size_t hash_of(const char *key)
{
    uint64_t h = 14695981039346656037ull;
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(key); *p != '\0'; ++p) {
        h ^= *p;
        h *= 1099511628211ull;
    }
    return static_cast<size_t>(h);
}

// The slot holding key, or the empty slot where it would go.
static ENTRY *hash_slot_for(const char *key)
{
    size_t mask = hash_state.capacity - 1;
    size_t i = hash_of(key) & mask;
    while (hash_state.slots[i].key != nullptr && strcmp(hash_state.slots[i].key, key) != 0)
        i = (i + 1) & mask;
    return &hash_state.slots[i];
}

static size_t hash_capacity_for(size_t nel)
{
    size_t wanted = nel + nel / 4 + 1;
    size_t capacity = 8;
    while (capacity < wanted)
        capacity *= 2;
    return capacity;
}

}  // namespace libc

using libc::hash_state;

extern "C" {

[[gnu::weak]] int hcreate(size_t nel)
{
    if (hash_state.slots != nullptr)
        return 0;
    if (nel > SIZE_MAX / 4 / sizeof(ENTRY)) {
        errno = ENOMEM;
        return 0;
    }
    size_t capacity = libc::hash_capacity_for(nel);
    ENTRY *slots;
    if (hash_state.kept != nullptr && hash_state.kept_capacity >= capacity) {
        slots = hash_state.kept;
        capacity = hash_state.kept_capacity;
        memset(slots, 0, capacity * sizeof(ENTRY));
    } else {
        slots = static_cast<ENTRY *>(calloc(capacity, sizeof(ENTRY)));
        if (slots == nullptr) {
            errno = ENOMEM;
            return 0;
        }
    }
    hash_state.slots = slots;
    hash_state.capacity = capacity;
    hash_state.count = 0;
    hash_state.kept = nullptr;
    hash_state.kept_capacity = 0;
    return 1;
}

[[gnu::weak]] void hdestroy(void)
{
    if (hash_state.slots == nullptr)
        return;
    hash_state.kept = hash_state.slots;
    hash_state.kept_capacity = hash_state.capacity;
    hash_state.slots = nullptr;
    hash_state.capacity = 0;
    hash_state.count = 0;
}

// Without a table nothing is found and nothing can be entered.
[[gnu::weak]] ENTRY *hsearch(ENTRY item, ACTION action)
{
    if (item.key == nullptr) {
        errno = EINVAL;
        return nullptr;
    }
    if (hash_state.slots == nullptr) {
        if (action == ENTER)
            errno = ENOMEM;
        return nullptr;
    }
    ENTRY *slot = libc::hash_slot_for(item.key);
    if (slot->key != nullptr)
        return slot;
    if (action != ENTER)
        return nullptr;
    if (hash_state.count + 1 >= hash_state.capacity) {
        errno = ENOMEM;
        return nullptr;
    }
    *slot = item;
    ++hash_state.count;
    return slot;
}

}  // extern "C"
