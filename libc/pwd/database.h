// Reading the colon-separated databases /etc/passwd and /etc/group: a
// line reader over the OS's file calls, field splitting, the copying of
// texts into a caller's buffer, and the lookup and enumeration that both
// databases share.
#ifndef LIBC_PWD_DATABASE_H
#define LIBC_PWD_DATABASE_H

#include <errno.h>
#include <stddef.h>

namespace libc {

// The longest line taken, with its terminator; longer lines are skipped.
constexpr size_t DB_LINE_MAX = 1024;
constexpr size_t DB_CHUNK = 512;

struct db_reader {
    int fd;  // -1 while closed
    size_t start;
    size_t end;
    char chunk[DB_CHUNK];
};

void db_close(db_reader *r);

// The unused part of a caller's buffer.
struct db_space {
    char *next;
    size_t left;
};

// s copied into space, or null when it does not fit.
char *db_copy(db_space *space, const char *s);
// Room for count pointers at pointer alignment, or null.
char **db_pointers(db_space *space, size_t count);

constexpr int DB_FIELDS_MAX = 7;
constexpr int DB_IDS_MAX = 2;

// A well-formed line split in place: the first field is a name that is not
// empty, and the numeric ids follow the second field.
struct db_fields {
    char *field[DB_FIELDS_MAX];
    unsigned id[DB_IDS_MAX];
};

// One database: where it is, the layout of its lines, and how a line
// becomes a caller's record.
struct db_format {
    const char *path;
    int field_count;
    int id_count;  // the first id is the one an entry is looked up by
    // Copies an entry into record and buf: 0, or ERANGE when buf is short.
    int (*fill)(db_fields *in, void *record, char *buf, size_t buflen);
};

// The first entry named name (or, for a null name, with id id) filled into
// record: record, or null with *error 0 when there is none, or null with
// the error number in *error.
void *db_lookup(const db_format *format, const char *name, unsigned id, void *record,
                char *buf, size_t buflen, int *error);
// The next entry of an enumeration, opening the database on first use:
// record, or null with errno unchanged after the last entry, or null with
// errno set.
void *db_next_entry(const db_format *format, db_reader *entries, void *record, char *buf,
                    size_t buflen);
// Starts an enumeration again at the first entry.
void db_restart(db_reader *entries);

// The non-reentrant forms' answer: the record found, or null, with errno
// set to the error number of a failed lookup.
template <typename record>
record *db_answer(int error, record *found)
{
    if (error != 0)
        errno = error;
    return found;
}

}  // namespace libc

#endif
