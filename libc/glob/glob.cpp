// glob without directory listings: a pattern with no wildcard names one
// path, found with stat; one with a wildcard needs its directory listed,
// which the OS cannot do.
#include <errno.h>
#include <glob.h>
#include <pwd.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int KNOWN_FLAGS = GLOB_ERR | GLOB_MARK | GLOB_NOSORT | GLOB_DOOFFS | GLOB_NOCHECK | GLOB_APPEND |
                            GLOB_NOESCAPE | GLOB_PERIOD | GLOB_MAGCHAR | GLOB_ALTDIRFUNC | GLOB_BRACE |
                            GLOB_NOMAGIC | GLOB_TILDE | GLOB_ONLYDIR | GLOB_TILDE_CHECK;

// Whether the pattern holds an unescaped *, ? or [.
bool has_wildcard(const char *pattern, bool escapes)
{
    for (const char *p = pattern; *p != '\0'; ++p) {
        if (escapes && *p == '\\' && p[1] != '\0')
            ++p;
        else if (*p == '*' || *p == '?' || *p == '[')
            return true;
    }
    return false;
}

// The pattern with its escapes removed, and ~ or ~user at its start
// replaced by the home directory under GLOB_TILDE; a block of the
// allocator, or null.  *unknown_user is set for a ~user with no entry.
char *plain_path(const char *pattern, bool escapes, bool tilde, bool *unknown_user)
{
    const char *home = "";
    const char *rest = pattern;
    *unknown_user = false;
    if (tilde && pattern[0] == '~') {
        const char *end = strchr(pattern, '/');
        size_t name_length = end != nullptr ? static_cast<size_t>(end - pattern - 1) : strlen(pattern + 1);
        if (name_length == 0) {
            home = getenv("HOME");
            if (home == nullptr) {
                passwd *pw = getpwuid(getuid());
                home = pw != nullptr ? pw->pw_dir : "";
            }
        } else {
            char name[256];
            if (name_length >= sizeof name) {
                *unknown_user = true;
                return nullptr;
            }
            memcpy(name, pattern + 1, name_length);
            name[name_length] = '\0';
            passwd *pw = getpwnam(name);
            if (pw == nullptr) {
                *unknown_user = true;
                return nullptr;
            }
            home = pw->pw_dir;
        }
        rest = pattern + 1 + name_length;
    }
    size_t home_length = strlen(home);
    char *out = static_cast<char *>(malloc(home_length + strlen(rest) + 2));
    if (out == nullptr)
        return nullptr;
    memcpy(out, home, home_length);
    char *o = out + home_length;
    for (const char *p = rest; *p != '\0'; ++p) {
        if (escapes && *p == '\\' && p[1] != '\0')
            ++p;
        *o++ = *p;
    }
    *o = '\0';
    return out;
}

// The directory that must be listed to match the pattern's first
// wildcard component: everything before that component, or ".".
void directory_to_list(const char *pattern, bool escapes, char *out, size_t size)
{
    const char *component = pattern;
    for (const char *p = pattern; *p != '\0'; ++p) {
        if (escapes && *p == '\\' && p[1] != '\0') {
            ++p;
        } else if (*p == '/') {
            component = p + 1;
        } else if (*p == '*' || *p == '?' || *p == '[') {
            break;
        }
    }
    size_t n = static_cast<size_t>(component - pattern);
    while (n > 1 && pattern[n - 1] == '/')
        --n;
    if (n == 0) {
        out[0] = '.';
        out[1] = '\0';
        return;
    }
    if (n >= size)
        n = size - 1;
    memcpy(out, pattern, n);
    out[n] = '\0';
}

// Adds one path (taking ownership of it) after the offsets and the paths
// there already are.
bool add_path(glob_t *g, char *path, int flags)
{
    size_t offs = (flags & GLOB_DOOFFS) ? g->gl_offs : 0;
    size_t slots = offs + g->gl_pathc + 2;
    char **grown = static_cast<char **>(realloc(g->gl_pathv, slots * sizeof(char *)));
    if (grown == nullptr)
        return false;
    if (g->gl_pathc == 0)
        for (size_t i = 0; i < offs; ++i)
            grown[i] = nullptr;
    grown[offs + g->gl_pathc++] = path;
    grown[offs + g->gl_pathc] = nullptr;
    g->gl_pathv = grown;
    return true;
}

// What one pattern (braces already expanded) matches: 0 with *found the
// path (null when nothing matches), or GLOB_ABORTED, GLOB_NOSPACE, or
// GLOB_NOMATCH for an unknown user under GLOB_TILDE_CHECK.
int match_one(const char *pattern, int flags, int (*errfunc)(const char *, int), glob_t *g, char **found)
{
    *found = nullptr;
    bool escapes = !(flags & GLOB_NOESCAPE);
    if (has_wildcard(pattern, escapes)) {
        g->gl_flags |= GLOB_MAGCHAR;
        char dir[4096];
        directory_to_list(pattern, escapes, dir, sizeof dir);
        if ((errfunc != nullptr && errfunc(dir, ENOSYS) != 0) || (flags & GLOB_ERR))
            return GLOB_ABORTED;
        return 0;
    }
    bool unknown_user;
    char *path = plain_path(pattern, escapes, (flags & (GLOB_TILDE | GLOB_TILDE_CHECK)) != 0, &unknown_user);
    if (path == nullptr && !unknown_user)
        return GLOB_NOSPACE;
    struct stat st;
    if (path == nullptr || stat(path, &st) != 0 || ((flags & GLOB_ONLYDIR) && !S_ISDIR(st.st_mode))) {
        free(path);
        return unknown_user && (flags & GLOB_TILDE_CHECK) ? GLOB_NOMATCH : 0;
    }
    if ((flags & GLOB_MARK) && S_ISDIR(st.st_mode) && path[strlen(path) - 1] != '/') {
        char *marked = static_cast<char *>(realloc(path, strlen(path) + 2));
        if (marked == nullptr) {
            free(path);
            return GLOB_NOSPACE;
        }
        strcat(marked, "/");
        path = marked;
    }
    *found = path;
    return 0;
}

struct glob_run {
    int flags;
    int (*errfunc)(const char *, int);
    glob_t *g;
    bool matched;
};

// Matches one pattern and adds what it finds; 0 to go on.
int match_and_add(glob_run &run, const char *pattern)
{
    char *found;
    int error = match_one(pattern, run.flags, run.errfunc, run.g, &found);
    if (error != 0 || found == nullptr)
        return error;
    if (!add_path(run.g, found, run.flags)) {
        free(found);
        return GLOB_NOSPACE;
    }
    run.matched = true;
    return 0;
}

// GNU's brace expansion: the first {a,b,...} (nested ones in turn) gives
// one pattern per alternative, in order; braces without a comma are kept.
int each_alternative(glob_run &run, const char *pattern)
{
    bool escapes = !(run.flags & GLOB_NOESCAPE);
    for (const char *open = pattern; *open != '\0'; ++open) {
        if (escapes && *open == '\\' && open[1] != '\0') {
            ++open;
            continue;
        }
        if (*open != '{')
            continue;
        // The matching '}' and the commas at this group's own depth.
        int depth = 0;
        const char *close = nullptr;
        bool comma = false;
        for (const char *q = open; *q != '\0' && close == nullptr; ++q) {
            if (escapes && *q == '\\' && q[1] != '\0')
                ++q;
            else if (*q == '{')
                ++depth;
            else if (*q == '}' && --depth == 0)
                close = q;
            else if (*q == ',' && depth == 1)
                comma = true;
        }
        if (close == nullptr || !comma)
            continue;
        size_t prefix = static_cast<size_t>(open - pattern);
        size_t suffix = strlen(close + 1);
        const char *alt = open + 1;
        for (;;) {
            const char *alt_end = alt;
            int d = 0;
            while (alt_end < close && !(d == 0 && *alt_end == ',')) {
                if (escapes && *alt_end == '\\' && alt_end + 1 < close)
                    ++alt_end;
                else if (*alt_end == '{')
                    ++d;
                else if (*alt_end == '}')
                    --d;
                ++alt_end;
            }
            size_t n = static_cast<size_t>(alt_end - alt);
            char *one = static_cast<char *>(malloc(prefix + n + suffix + 1));
            if (one == nullptr)
                return GLOB_NOSPACE;
            memcpy(one, pattern, prefix);
            memcpy(one + prefix, alt, n);
            memcpy(one + prefix + n, close + 1, suffix + 1);
            int error = each_alternative(run, one);
            free(one);
            if (error != 0)
                return error;
            if (alt_end == close)
                return 0;
            alt = alt_end + 1;
        }
    }
    return match_and_add(run, pattern);
}

}  // namespace

extern "C" {

[[gnu::weak]] int glob(const char *pattern, int flags, int (*errfunc)(const char *, int), glob_t *g)
{
    if ((flags & ~KNOWN_FLAGS) != 0) {
        errno = EINVAL;
        return GLOB_NOSYS;
    }
    if (!(flags & GLOB_APPEND)) {
        g->gl_pathc = 0;
        g->gl_pathv = nullptr;
        if (!(flags & GLOB_DOOFFS))
            g->gl_offs = 0;
    }
    g->gl_flags = flags;
    glob_run run = {flags, errfunc, g, false};
    int error = (flags & GLOB_BRACE) ? each_alternative(run, pattern) : match_and_add(run, pattern);
    if (error != 0 || run.matched)
        return error;
    bool wildcard = (g->gl_flags & GLOB_MAGCHAR) != 0;
    if (!(flags & GLOB_NOCHECK) && !((flags & GLOB_NOMAGIC) && !wildcard))
        return GLOB_NOMATCH;
    char *copy = strdup(pattern);
    if (copy == nullptr)
        return GLOB_NOSPACE;
    if (!add_path(g, copy, flags)) {
        free(copy);
        return GLOB_NOSPACE;
    }
    return 0;
}

[[gnu::weak]] void globfree(glob_t *g)
{
    if (g->gl_pathv == nullptr)
        return;
    for (size_t i = 0; i < g->gl_pathc; ++i)
        free(g->gl_pathv[g->gl_offs + i]);
    free(g->gl_pathv);
    g->gl_pathv = nullptr;
    g->gl_pathc = 0;
}

}  // extern "C"
