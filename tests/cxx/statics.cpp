// Function-local statics with destructors at exit, among atexit handlers.
// With the argument "full", 16 atexit handlers come first and the table
// has no room left for the static's destructor.
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

namespace {

void say(const char *text) { (void)write(1, text, strlen(text)); }

struct Named {
    const char *name;
    explicit Named(const char *n) : name(n)
    {
        say("make ");
        say(name);
        say("\n");
    }
    ~Named()
    {
        say("end ");
        say(name);
        say("\n");
    }
};

Named &first()
{
    static Named a("a");
    return a;
}

Named &second()
{
    static Named b("b");
    return b;
}

void handler_one() { say("h1\n"); }
void handler_two() { say("h2\n"); }
void dot() { say("."); }

}  // namespace

int main(int argc, char **argv, char **)
{
    if (argc > 1 && strcmp(argv[1], "full") == 0) {
        for (int i = 0; i < 16; ++i)
            atexit(dot);
        first();
        return 0;
    }
    atexit(handler_one);
    first();
    first();
    atexit(handler_two);
    second();
    return first().name[0] == 'a' ? 0 : 1;
}
