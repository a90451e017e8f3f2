// Reading the colon-separated databases /etc/passwd and /etc/group: a
// line reader over the OS's file calls, field splitting and the copying of
// texts into a caller's buffer.
#ifndef LIBC_PWD_DATABASE_H
#define LIBC_PWD_DATABASE_H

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

// 0, or the error number of the failed open.
int db_open(db_reader *r, const char *path);
void db_close(db_reader *r);
// Starts again at the first line; 0 or the error number of the seek.
int db_rewind(db_reader *r);
// Reads the next line into line, without its newline: 1 for a line, 0 at
// the end of the file, or minus the error number of a failed read.
int db_next_line(db_reader *r, char *line);
// Splits line in place at ':' into exactly count fields.
bool db_split(char *line, char **fields, int count);
// A decimal id of at most 32 bits, nothing else.
bool db_parse_id(const char *s, unsigned *out);

// The unused part of a caller's buffer.
struct db_space {
    char *next;
    size_t left;
};

// s copied into space, or null when it does not fit.
char *db_copy(db_space *space, const char *s);
// Room for count pointers at pointer alignment, or null.
char **db_pointers(db_space *space, size_t count);

}  // namespace libc

#endif
