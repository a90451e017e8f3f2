// A script of stream calls on one file, run by the host C library at build
// time (iso_stream_host) and by the library with the iso layer under
// hostkernel (iso_stream_test), which must give the same results.  Both
// sides replay it with run_script, so the calls are the same text.
#ifndef TESTS_STDIO_ISO_STREAM_SCRIPT_H
#define TESTS_STDIO_ISO_STREAM_SCRIPT_H

#include <stdio.h>

namespace iso_stream {

enum op_kind : char {
    OP_GETC = 'g',    // fgetc
    OP_UNGETC = 'u',  // ungetc(arg)
    OP_PUTC = 'p',    // fputc(arg)
    OP_READ = 'r',    // fread of arg bytes: the count, then the bytes' hash
    OP_WRITE = 'w',   // fwrite of arg bytes of a pattern
    OP_SEEK = 's',    // fseek(arg, whence)
    OP_TELL = 't',    // ftell
    OP_FLUSH = 'f',   // fflush
};

struct op {
    char kind;
    int whence;
    long arg;
};

// FNV-1a over n bytes, folded into h.
inline unsigned long fold(unsigned long h, const unsigned char *p, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
        h = (h ^ p[i]) * 1099511628211ul;
    return h;
}

constexpr unsigned long FOLD_START = 14695981039346656037ul;
constexpr long MOST_BYTES = 9000;

// Runs ops on f, storing one result per op in results.
inline void run_script(FILE *f, const op *ops, int count, long *results)
{
    static unsigned char block[MOST_BYTES];
    for (int i = 0; i < count; ++i) {
        const op &o = ops[i];
        long r = 0;
        switch (o.kind) {
        case OP_GETC: r = fgetc(f); break;
        case OP_UNGETC: r = ungetc(static_cast<int>(o.arg), f); break;
        case OP_PUTC: r = fputc(static_cast<int>(o.arg), f); break;
        case OP_READ: {
            size_t got = fread(block, 1, static_cast<size_t>(o.arg), f);
            r = static_cast<long>(fold(FOLD_START, block, got) ^ got);
            break;
        }
        case OP_WRITE:
            for (long k = 0; k < o.arg; ++k)
                block[k] = static_cast<unsigned char>('A' + (o.arg + k) % 26);
            r = static_cast<long>(fwrite(block, 1, static_cast<size_t>(o.arg), f));
            break;
        case OP_SEEK: r = fseek(f, o.arg, o.whence); break;
        case OP_TELL: r = ftell(f); break;
        case OP_FLUSH: r = fflush(f); break;
        }
        results[i] = r;
    }
}

}  // namespace iso_stream

#endif
