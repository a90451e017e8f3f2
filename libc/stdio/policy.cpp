// How streams buffer and move bytes, by the library's own rules.  Each of
// these is a weak definition that a link-time layer replaces.
#include <stdio.h>

#include "libc/stdio/stream.h"

namespace libc {

[[gnu::weak]] void stream_pick_buffering(int, size_t &size, int &mode)
{
    size = BUFSIZ;
    mode = _IOFBF;
}

[[gnu::weak]] void stream_settle(FILE *stream) { stream->flags &= ~STREAM_UNSETTLED; }

[[gnu::weak]] void stream_before_refill(FILE *) {}

[[gnu::weak]] bool stream_get_direct(FILE *, unsigned char *, size_t, size_t &) { return false; }

[[gnu::weak]] bool stream_put_direct(FILE *, const unsigned char *, size_t, size_t &) { return false; }

[[gnu::weak]] void stream_unread(FILE *stream, int c) { ungetc(c, stream); }

[[gnu::weak]] bool stream_unread_character(FILE *, const unsigned char *, size_t) { return false; }

}  // namespace libc
