// Guest path prefixes rewritten to host directories (--map=GUEST=HOST).
#ifndef HK_PATH_MAP_H
#define HK_PATH_MAP_H

#include <cstddef>
#include <string>
#include <vector>

namespace hk {

class PathMap {
public:
    void add(std::string guest, std::string host);
    bool empty() const { return entries_.empty(); }
    // Writes the host path for `guest` into out (NUL-terminated).  False
    // when the result does not fit in cap bytes.
    bool map(const char *guest, char *out, size_t cap) const;

private:
    struct Entry {
        std::string guest;
        std::string host;
    };
    std::vector<Entry> entries_;
};

}  // namespace hk

#endif
