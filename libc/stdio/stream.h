// Internals shared by the stream functions and the formatted output that
// writes into streams.
#ifndef LIBC_STDIO_STREAM_H
#define LIBC_STDIO_STREAM_H

#include <stddef.h>
#include <stdio.h>

struct memstream_out {
    char **bufp;
    size_t *sizep;
};

namespace libc {

enum : unsigned {
    STREAM_READ = 0x01,
    STREAM_WRITE = 0x02,
    STREAM_APPEND = 0x04,
    STREAM_MEM_READ = 0x08,
    STREAM_MEM_WRITE = 0x10,
    STREAM_MEM_GROW = 0x20,
    STREAM_LISTED = 0x40,
};

// Any memory stream, and a writable one.
constexpr unsigned STREAM_MEM_ANY = STREAM_MEM_READ | STREAM_MEM_WRITE | STREAM_MEM_GROW;
constexpr unsigned STREAM_MEM_WRITABLE = STREAM_MEM_WRITE | STREAM_MEM_GROW;

// Head of the list of streams the library created, newest first.
extern FILE *stream_list;

int stream_parse_mode(const char *mode, int *plus, int *excl, int *cloexec);
int stream_flush_buffer(FILE *stream);
int stream_grow(FILE *stream);

// The record's access bits (STREAM_READ, STREAM_WRITE, STREAM_APPEND) for a
// descriptor stream opened with an accepted mode string.
unsigned stream_access_bits(const char *mode, int plus);

// A fresh unlisted record: zeroed, fully buffered, no pushed-back byte, on
// descriptor fd with the given flags.  Null when the allocator has no room.
FILE *stream_new_record(int fd, unsigned flags);

// Puts a record at the head of stream_list and marks it listed.
void stream_push(FILE *stream);

// The put-character and get-character cores.
int stream_putc(FILE *stream, int c);
int stream_getc(FILE *stream);

}  // namespace libc

#endif
