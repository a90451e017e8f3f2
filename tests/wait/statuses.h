// The statuses both sides decode: every exit status, every terminating
// signal with and without a core dump, every stopped status, the continued
// status, and words with bits above the low 16 set.  Fills out[] and
// returns how many it wrote (at most STATUS_COUNT).
constexpr int STATUS_COUNT = 1024;

inline int fill_statuses(int *out)
{
    int n = 0;
    for (int code = 0; code < 256; ++code)
        out[n++] = code << 8;
    for (int sig = 1; sig < 128; ++sig) {
        out[n++] = sig;
        out[n++] = sig | 0x80;
    }
    for (int sig = 0; sig < 256; ++sig)
        out[n++] = (sig << 8) | 0x7f;
    out[n++] = 0xffff;
    out[n++] = 0xfffe;
    out[n++] = 0x17fff;
    out[n++] = -1;
    out[n++] = 0x10000;
    unsigned x = 2463534242u;
    while (n < STATUS_COUNT) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        out[n++] = static_cast<int>(x & 0xffff);
    }
    return n;
}
