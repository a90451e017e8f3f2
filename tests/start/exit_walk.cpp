// A whole program whose output shows which termination handlers ran, and in
// which order.  argv[1] names the scenario.
#include <stdlib.h>
#include <unistd.h>

#include "libc/sys/syscall.h"

namespace {

void say(const char *s)
{
    long n = 0;
    while (s[n] != '\0')
        ++n;
    libc::sys_raw3(libc::SYS_write, 1, reinterpret_cast<long>(s), n);
}

bool same(const char *a, const char *b)
{
    while (*a != '\0' && *a == *b)
        ++a, ++b;
    return *a == *b;
}

void h1() { say("h1 "); }
void h2() { say("h2 "); }
void h3() { say("h3 "); }
void h4() { say("h4 "); }
void dot() { say("."); }
void registers_h4()
{
    say("reg ");
    atexit(h4);
}
void calls_exit()
{
    say("x ");
    exit(9);
}

void say_result(const char *label, int r)
{
    say(label);
    say(r == 0 ? "0\n" : r == -1 ? "-1\n" : "?\n");
}

}  // namespace

int main(int argc, char **argv)
{
    const char *scenario = argc > 1 ? argv[1] : "";
    if (same(scenario, "order")) {
        atexit(h1);
        atexit(h2);
        atexit(h3);
        return 3;
    }
    if (same(scenario, "null")) {
        atexit(h1);
        say_result("null=", atexit(nullptr));
        atexit(h2);
        return 0;
    }
    if (same(scenario, "full")) {
        for (int i = 0; i < 16; ++i)
            if (atexit(dot) != 0)
                say("early refusal\n");
        say_result("17th=", atexit(h1));
        return 0;
    }
    if (same(scenario, "nested")) {
        atexit(h1);
        atexit(registers_h4);
        exit(0);
    }
    if (same(scenario, "reexit")) {
        atexit(h1);
        atexit(calls_exit);
        exit(2);
    }
    if (same(scenario, "quick")) {
        atexit(h1);
        at_quick_exit(h2);
        say_result("qnull=", at_quick_exit(nullptr));
        at_quick_exit(h3);
        quick_exit(5);
    }
    if (same(scenario, "quickfull")) {
        // A refused null handler takes no slot: all 32 are still free.
        say_result("qnull=", at_quick_exit(nullptr));
        for (int i = 0; i < 32; ++i)
            if (at_quick_exit(dot) != 0)
                say("early refusal\n");
        say_result("33rd=", at_quick_exit(h1));
        quick_exit(0);
    }
    if (same(scenario, "exit_only")) {
        atexit(h1);
        at_quick_exit(h2);
        exit(4);
    }
    atexit(h1);
    at_quick_exit(h2);
    if (same(scenario, "_Exit"))
        _Exit(6);
    if (same(scenario, "_exit"))
        _exit(7);
    if (same(scenario, "abort"))
        abort();
    if (same(scenario, "negative"))
        _Exit(-1);
    say("unknown scenario\n");
    return 99;
}
