// Streams over memory: a fixed block (fmemopen) and a growing buffer whose
// address and length are published to the caller (open_memstream).
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

#include "libc/stdio/stream.h"

namespace libc {

constexpr size_t MEMSTREAM_FIRST_CAPACITY = 64;

static unsigned fixed_memory_flags(char first, int plus)
{
    if (plus) {
        unsigned bits = STREAM_READ | STREAM_WRITE | STREAM_MEM_READ | STREAM_MEM_WRITE;
        return first == 'a' ? bits | STREAM_APPEND : bits;
    }
    if (first == 'r')
        return STREAM_READ | STREAM_MEM_READ;
    if (first == 'w')
        return STREAM_WRITE | STREAM_MEM_WRITE;
    return STREAM_WRITE | STREAM_APPEND | STREAM_MEM_WRITE;
}

// Index of the first 0 byte among the first size bytes, or size.
static size_t first_zero(const unsigned char *block, size_t size)
{
    size_t i = 0;
    while (i < size && block[i] != 0)
        ++i;
    return i;
}

FILE *memstream_open_fixed(void *buf, size_t size, const char *mode)
{
    int plus, excl, cloexec;
    if (size == 0 || mode == nullptr || stream_parse_mode(mode, &plus, &excl, &cloexec) < 0) {
        errno = EINVAL;
        return nullptr;
    }
    FILE *stream = stream_new_record(-1, fixed_memory_flags(mode[0], plus));
    if (stream == nullptr) {
        errno = ENOMEM;
        return nullptr;
    }
    stream->buf_size = size;
    if (buf != nullptr) {
        stream->buf = static_cast<unsigned char *>(buf);
        if (mode[0] == 'r')
            stream->fill = size;
        else if (mode[0] == 'a')
            stream->fill = stream->pos = first_zero(stream->buf, size);
    } else {
        stream->buf = static_cast<unsigned char *>(malloc(size));
        if (stream->buf == nullptr) {
            free(stream);
            errno = ENOMEM;
            return nullptr;
        }
        memset(stream->buf, 0, size);
        stream->buf_owned = 1;
        if (mode[0] == 'r')
            stream->fill = size;
    }
    stream_push(stream);
    return stream;
}

// A listed growable memory stream with its first buffer and a
// memstream_out record whose pointers the caller fills; null with errno
// ENOMEM.
static FILE *memstream_open_growable(unsigned flags)
{
    FILE *stream = stream_new_record(-1, STREAM_WRITE | STREAM_MEM_WRITE | STREAM_MEM_GROW | flags);
    if (stream == nullptr) {
        errno = ENOMEM;
        return nullptr;
    }
    stream->buf_size = MEMSTREAM_FIRST_CAPACITY;
    stream->buf = static_cast<unsigned char *>(malloc(MEMSTREAM_FIRST_CAPACITY));
    if (stream->buf == nullptr) {
        free(stream);
        errno = ENOMEM;
        return nullptr;
    }
    stream->buf_owned = 1;
    memstream_out *out = static_cast<memstream_out *>(malloc(sizeof(memstream_out)));
    if (out == nullptr) {
        free(stream->buf);
        free(stream);
        errno = ENOMEM;
        return nullptr;
    }
    *out = {nullptr, nullptr, nullptr, 0, -1};
    stream->mem_out = out;
    stream_push(stream);
    return stream;
}

}  // namespace libc

using namespace libc;

[[gnu::weak]] FILE *fmemopen(void *buf, size_t size, const char *mode) { return memstream_open_fixed(buf, size, mode); }

[[gnu::weak]] FILE *open_memstream(char **bufp, size_t *sizep)
{
    if (bufp == nullptr || sizep == nullptr) {
        errno = EINVAL;
        return nullptr;
    }
    FILE *stream = memstream_open_growable(0);
    if (stream == nullptr)
        return nullptr;
    stream->mem_out->bufp = bufp;
    stream->mem_out->sizep = sizep;
    *bufp = reinterpret_cast<char *>(stream->buf);
    *sizep = 0;
    return stream;
}

// Wide-oriented from the start; the buffer begins with a null wide
// character, so *bufp is an empty wide string until the first publish.
[[gnu::weak]] FILE *open_wmemstream(wchar_t **bufp, size_t *sizep)
{
    if (bufp == nullptr || sizep == nullptr) {
        errno = EINVAL;
        return nullptr;
    }
    FILE *stream = memstream_open_growable(STREAM_MEM_WIDE);
    if (stream == nullptr)
        return nullptr;
    stream->orientation = 1;
    stream->mem_out->wide_bufp = bufp;
    stream->mem_out->sizep = sizep;
    *reinterpret_cast<wchar_t *>(stream->buf) = L'\0';
    *bufp = reinterpret_cast<wchar_t *>(stream->buf);
    *sizep = 0;
    return stream;
}
