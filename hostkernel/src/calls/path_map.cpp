#include "calls/path_map.h"

#include <limits.h>
#include <linux/magic.h>
#include <stdlib.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cstring>
#include <string_view>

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

namespace {

// A process or descriptor number as procfs spells it: digits, no leading 0.
bool proc_number(std::string_view text, long &out)
{
    if (text.empty() || text.size() > 10 || (text[0] == '0' && text.size() > 1))
        return false;
    long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

// Removes the last component of `path` into `last`; false when none is left.
bool take_last(std::string_view &path, std::string_view &last)
{
    size_t slash = path.rfind('/');
    if (slash == std::string_view::npos || slash + 1 == path.size())
        return false;
    last = path.substr(slash + 1);
    path = path.substr(0, slash);
    return true;
}

// `dir` (a resolved path) is P/fd or P/task/T/fd inside a procfs mount.
bool descriptor_directory(const char *dir, long &pid)
{
    std::string_view rest = dir, part;
    long number = 0;
    if (!take_last(rest, part) || part != "fd" || !take_last(rest, part) || !proc_number(part, number))
        return false;
    pid = number;
    std::string_view task_rest = rest;
    if (take_last(task_rest, part) && part == "task" && take_last(task_rest, part) && proc_number(part, number))
        pid = number;
    struct statfs fs {};
    return statfs(dir, &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC;
}

// Whether `dir` may be a descriptor directory: it lies on procfs, or it
// cannot be examined here (then the full resolution decides).
bool may_be_on_procfs(const char *dir)
{
    struct statfs fs {};
    return statfs(dir, &fs) != 0 || fs.f_type == PROC_SUPER_MAGIC;
}

}  // namespace

bool names_descriptor_entry(const char *path, const char *base, bool follow_last, long &pid, long &fd)
{
    std::string current = path[0] == '/' ? std::string(path) : std::string(base) + "/" + path;
    // As many links as Linux follows in one lookup.
    for (int hop = 0; hop < 40; ++hop) {
        while (current.size() > 1 && current.back() == '/')
            current.pop_back();
        size_t slash = current.rfind('/');
        std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : current.substr(0, slash);
        std::string name = slash == std::string::npos ? current : current.substr(slash + 1);
        if (name.empty() || name == "." || name == "..")
            return false;
        // Only a number in a directory on procfs can be an entry; the
        // directory's path is resolved only then, or for a link's
        // relative target.
        long number = 0;
        // Calls are carried out one at a time; kept off the stack so that a
        // lookup touches no more of it than it needs.
        static char resolved[PATH_MAX];
        if (proc_number(name, number) && may_be_on_procfs(dir.c_str())) {
            if (!realpath(dir.c_str(), resolved))
                return false;
            if (descriptor_directory(resolved, pid)) {
                fd = number;
                return true;
            }
        }
        if (!follow_last)
            return false;
        // A path too long for one lookup is read through its resolved
        // directory.
        std::string link = current;
        if (link.size() >= PATH_MAX) {
            if (!realpath(dir.c_str(), resolved))
                return false;
            link = std::string(resolved) + (resolved[1] ? "/" : "") + name;
        }
        static char target[PATH_MAX];
        ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
        if (n <= 0)
            return false;
        target[n] = '\0';
        if (target[0] == '/') {
            current = target;
            continue;
        }
        if (!realpath(dir.c_str(), resolved))
            return false;
        current = std::string(resolved) + "/" + target;
    }
    return false;
}

}  // namespace hk
