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

// Whether `path` names an entry of a process's descriptor directory,
// /proc/P/fd/N or /proc/P/task/T/fd/N (through /proc/self, /dev/fd, any
// symbolic link or any procfs mount), once the links it passes are
// followed, the last one too when `follow_last`.  A relative path is taken
// from `base`, a directory.  On true, `pid` is P and `fd` is N.
bool names_descriptor_entry(const char *path, const char *base, bool follow_last, long &pid, long &fd);

}  // namespace hk

#endif
