#include "path_map.h"

#include <cstring>

namespace hk {

void PathMap::add(std::string guest, std::string host)
{
    entries_.push_back({std::move(guest), std::move(host)});
}

namespace {

// Length of the guest path's part that `prefix` replaces, or 0 when it
// does not apply: the path equals prefix or continues with '/'.
size_t matched_length(const std::string &prefix, const char *path)
{
    size_t n = prefix.size();
    if (prefix == "/")
        return path[0] == '/' ? 1 : 0;
    if (strncmp(path, prefix.c_str(), n) != 0)
        return 0;
    return path[n] == '\0' || path[n] == '/' ? n : 0;
}

}  // namespace

bool PathMap::map(const char *guest, char *out, size_t cap) const
{
    const Entry *best = nullptr;
    size_t best_length = 0;
    for (const Entry &e : entries_) {
        size_t n = matched_length(e.guest, guest);
        if (n > best_length) {
            best = &e;
            best_length = n;
        }
    }
    const char *rest = guest + best_length;
    size_t rest_length = strlen(rest);
    const char *head = best ? best->host.data() : "";
    size_t head_length = best ? best->host.size() : 0;
    // A mapping of "/" keeps the slash that separates host and rest.
    bool add_slash = best && best->guest == "/" && (head_length == 0 || head[head_length - 1] != '/');
    size_t total = head_length + (add_slash ? 1 : 0) + rest_length;
    if (total + 1 > cap)
        return false;
    memcpy(out, head, head_length);
    size_t at = head_length;
    if (add_slash)
        out[at++] = '/';
    memcpy(out + at, rest, rest_length + 1);
    return true;
}

}  // namespace hk
