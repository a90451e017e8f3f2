#include "libc/format/sink.h"

#include <limits.h>
#include <unistd.h>

#include "libc/stdio/stream.h"

namespace libc {

// The count is an int; output longer than INT_MAX characters has no
// count, which is reported as -1 from then on.
static void count_one(format_sink *sink)
{
    if (sink->count < 0)
        return;
    sink->count = sink->count == INT_MAX ? -1 : sink->count + 1;
}

void sink_putc(format_sink *sink, char c)
{
    if (sink->kind == SINK_FD) {
        write(sink->fd, &c, 1);
    } else if (sink->kind == SINK_BUFFER) {
        if (sink->buf == nullptr) {
            count_one(sink);
            return;
        }
        if (sink->size != 0 && sink->len + 1 < sink->size)
            sink->buf[sink->len] = c;
        sink->len += 1;
    } else {
        stream_putc(sink->stream, static_cast<unsigned char>(c));
    }
    count_one(sink);
}

}  // namespace libc
