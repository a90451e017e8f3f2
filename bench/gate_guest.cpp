// Times trapped getpid calls with the time-stamp counter and prints the
// cycles per call.  argv[1]: the number of calls.
#include "libc/sys/syscall.h"

namespace {

unsigned long cycles()
{
    unsigned lo, hi;
    asm volatile("lfence\n\trdtsc" : "=a"(lo), "=d"(hi));
    return (static_cast<unsigned long>(hi) << 32) | lo;
}

void print_number(unsigned long v)
{
    char text[24];
    int at = sizeof text;
    text[--at] = '\n';
    do {
        text[--at] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    libc::sys_raw3(libc::SYS_write, 1, reinterpret_cast<long>(text + at), sizeof text - at);
}

unsigned long parse(const char *s)
{
    unsigned long v = 0;
    while (*s >= '0' && *s <= '9')
        v = v * 10 + static_cast<unsigned long>(*s++ - '0');
    return v;
}

}  // namespace

int main(int argc, char **argv)
{
    unsigned long calls = argc > 1 ? parse(argv[1]) : 100000;
    if (calls == 0)
        calls = 1;
    unsigned long start = cycles();
    for (unsigned long i = 0; i < calls; ++i)
        libc::sys_raw0(libc::SYS_getpid);
    print_number((cycles() - start) / calls);
    return 0;
}
