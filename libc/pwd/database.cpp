#include "libc/pwd/database.h"

#include <errno.h>
#include <fcntl.h>
#include <stdint.h>
#include <string.h>
#include <unistd.h>

namespace libc {

// 0, or the error number of the failed open.
static int db_open(db_reader *r, const char *path)
{
    r->start = 0;
    r->end = 0;
    r->fd = open(path, O_RDONLY | O_CLOEXEC);
    return r->fd < 0 ? errno : 0;
}

void db_close(db_reader *r)
{
    if (r->fd >= 0)
        close(r->fd);
    r->fd = -1;
}

// Starts again at the first line; 0 or the error number of the seek.
static int db_rewind(db_reader *r)
{
    r->start = 0;
    r->end = 0;
    return lseek(r->fd, 0, SEEK_SET) < 0 ? errno : 0;
}

// The next byte of the file: 0..255, -1 at the end, or -1 - error number.
static int db_next_byte(db_reader *r)
{
    if (r->start == r->end) {
        ssize_t n;
        do {
            n = read(r->fd, r->chunk, DB_CHUNK);
        } while (n < 0 && errno == EINTR);
        if (n < 0)
            return -1 - errno;
        if (n == 0)
            return -1;
        r->start = 0;
        r->end = static_cast<size_t>(n);
    }
    return static_cast<unsigned char>(r->chunk[r->start++]);
}

// Reads the next line into line, without its newline: 1 for a line, 0 at
// the end of the file, or minus the error number of a failed read.
static int db_next_line(db_reader *r, char *line)
{
    for (;;) {
        size_t length = 0;
        bool too_long = false;
        int c;
        while ((c = db_next_byte(r)) >= 0 && c != '\n') {
            if (length + 1 < DB_LINE_MAX)
                line[length++] = static_cast<char>(c);
            else
                too_long = true;
        }
        if (c < -1)
            return c + 1;
        if (c == -1 && length == 0 && !too_long)
            return 0;
        if (!too_long) {
            line[length] = '\0';
            return 1;
        }
        if (c == -1)
            return 0;
    }
}

// Splits line in place at ':' into exactly count fields.
static bool db_split(char *line, char **fields, int count)
{
    int n = 0;
    fields[n++] = line;
    for (char *p = line; *p != '\0'; ++p) {
        if (*p != ':')
            continue;
        if (n == count)
            return false;
        *p = '\0';
        fields[n++] = p + 1;
    }
    return n == count;
}

// A decimal id of at most 32 bits, nothing else.
static bool db_parse_id(const char *s, unsigned *out)
{
    if (*s == '\0')
        return false;
    uint64_t v = 0;
    for (; *s != '\0'; ++s) {
        if (*s < '0' || *s > '9')
            return false;
        v = v * 10 + static_cast<unsigned>(*s - '0');
        if (v > UINT32_MAX)
            return false;
    }
    *out = static_cast<unsigned>(v);
    return true;
}

char *db_copy(db_space *space, const char *s)
{
    size_t n = strlen(s);
    if (n + 1 > space->left)
        return nullptr;
    char *copy = space->next;
    memcpy(copy, s, n + 1);
    space->next += n + 1;
    space->left -= n + 1;
    return copy;
}

char **db_pointers(db_space *space, size_t count)
{
    uintptr_t at = reinterpret_cast<uintptr_t>(space->next);
    size_t skip = (alignof(char *) - at % alignof(char *)) % alignof(char *);
    if (skip > space->left || count > (space->left - skip) / sizeof(char *))
        return nullptr;
    char **pointers = reinterpret_cast<char **>(space->next + skip);
    size_t used = skip + count * sizeof(char *);
    space->next += used;
    space->left -= used;
    return pointers;
}

static bool db_parse(const db_format *format, char *line, db_fields *out)
{
    if (!db_split(line, out->field, format->field_count) || out->field[0][0] == '\0')
        return false;
    for (int i = 0; i < format->id_count; ++i) {
        if (!db_parse_id(out->field[2 + i], &out->id[i]))
            return false;
    }
    return true;
}

void *db_lookup(const db_format *format, const char *name, unsigned id, void *record,
                char *buf, size_t buflen, int *error)
{
    db_reader reader;
    *error = db_open(&reader, format->path);
    if (*error != 0)
        return nullptr;
    char line[DB_LINE_MAX];
    int status;
    while ((status = db_next_line(&reader, line)) > 0) {
        db_fields entry;
        if (!db_parse(format, line, &entry))
            continue;
        if (name != nullptr ? strcmp(entry.field[0], name) != 0 : entry.id[0] != id)
            continue;
        *error = format->fill(&entry, record, buf, buflen);
        db_close(&reader);
        return *error == 0 ? record : nullptr;
    }
    db_close(&reader);
    *error = -status;
    return nullptr;
}

// Null with errno set to error.
static void *db_failure(int error)
{
    errno = error;
    return nullptr;
}

void *db_next_entry(const db_format *format, db_reader *entries, void *record, char *buf,
                    size_t buflen)
{
    if (entries->fd < 0) {
        int error = db_open(entries, format->path);
        if (error != 0)
            return db_failure(error);
    }
    char line[DB_LINE_MAX];
    int status;
    while ((status = db_next_line(entries, line)) > 0) {
        db_fields entry;
        if (!db_parse(format, line, &entry))
            continue;
        int error = format->fill(&entry, record, buf, buflen);
        return error == 0 ? record : db_failure(error);
    }
    return status < 0 ? db_failure(-status) : nullptr;
}

void db_restart(db_reader *entries)
{
    if (entries->fd >= 0 && db_rewind(entries) != 0)
        db_close(entries);
}

}  // namespace libc
