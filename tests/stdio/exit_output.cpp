// What a program's stream output becomes when it ends:
//   fopen    text left pending in an fopen stream at the return from main
//   exit     the same ended by exit, with an atexit handler adding to it
//   fdopen   text pending in an fdopen stream on a copy of descriptor 1
//   stdout_buffered  text pending in a buffered stdout, from fputs and printf
//            (these two end with exit instead when argv[2] is "exit")
//   _exit, quick_exit  pending text in both kinds, dropped
//   full     a stream whose flush at exit fails; the status stays
//   nothing  a program that touches no stream
//   flushed  the fopen text flushed before returning
//   closeall the same text with fcloseall before returning
//   stdout   text written through the initial, unbuffered stdout
//   flushall fflush(NULL) in a program that opened no stream
//   closeall_std  fcloseall with text pending in a buffered stdout
//   closed_stdout  a buffered stdout whose fclose could not write its text,
//            then a file opened on the freed descriptor 1
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

namespace {

FILE *late_stream;

void add_late() { fputs("+late", late_stream); }

bool same(const char *a, const char *b) { return strcmp(a, b) == 0; }

int end(int argc, char **argv)
{
    if (argc > 2 && same(argv[2], "exit"))
        exit(0);
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    const char *mode = argv[1];
    if (same(mode, "nothing"))
        return 0;
    if (same(mode, "stdout")) {
        fputs("direct", stdout);
        fputc('!', stdout);
        return 0;
    }
    if (same(mode, "flushall"))
        return fflush(nullptr) == 0 ? 0 : 6;
    static char stdout_buffer[BUFSIZ];
    if (same(mode, "closeall_std")) {
        if (setvbuf(stdout, stdout_buffer, _IOFBF, sizeof stdout_buffer) != 0)
            return 7;
        if (fputs("held", stdout) != 4)
            return 8;
        fcloseall();
        return 0;
    }
    if (same(mode, "closed_stdout")) {
        if (setvbuf(stdout, stdout_buffer, _IOFBF, sizeof stdout_buffer) != 0)
            return 7;
        if (fputs("lost", stdout) != 4)
            return 8;
        int full = open("/dev/full", O_WRONLY);
        if (full < 0 || dup2(full, 1) != 1)
            return 9;
        close(full);
        if (fclose(stdout) != EOF)
            return 10;
        if (open("/tmp/reused_stdout", O_WRONLY | O_CREAT | O_TRUNC, 0644) != 1)
            return 11;
        return 0;
    }
    if (same(mode, "stdout_buffered")) {
        if (setvbuf(stdout, stdout_buffer, _IOFBF, sizeof stdout_buffer) != 0)
            return 7;
        fputs("held", stdout);
        printf(" %d", 5);
        return end(argc, argv);
    }
    if (same(mode, "fdopen")) {
        FILE *f = fdopen(dup(1), "w");
        if (f == nullptr || fputs("via fdopen", f) != 10)
            return 3;
        return end(argc, argv);
    }
    if (same(mode, "full")) {
        FILE *f = fopen("/dev/full", "w");
        if (f == nullptr || fputs("x", f) != 1)
            return 3;
        return 4;
    }
    FILE *f = fopen("/tmp/out", "w");
    if (f == nullptr)
        return 3;
    if (fputs("pending", f) != 7)
        return 4;
    if (same(mode, "exit")) {
        late_stream = f;
        atexit(add_late);
        exit(0);
    }
    if (same(mode, "_exit") || same(mode, "quick_exit")) {
        setvbuf(stdout, stdout_buffer, _IOFBF, sizeof stdout_buffer);
        fputs("held", stdout);
        if (same(mode, "_exit"))
            _exit(0);
        quick_exit(0);
    }
    if (same(mode, "flushed") && fflush(f) != 0)
        return 5;
    if (same(mode, "closeall"))
        fcloseall();
    return 0;
}
