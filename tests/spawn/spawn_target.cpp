// Started by the spawn tests: writes its arguments and SPAWNED from the
// environment to standard output, and says whether descriptor 5 is open.
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

namespace {

void say(const char *s) { write(1, s, strlen(s)); }

}  // namespace

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        say(argv[i]);
        say(" ");
    }
    const char *v = getenv("SPAWNED");
    say(v != nullptr ? v : "(unset)");
    say(fcntl(5, F_GETFD) >= 0 ? " fd5" : " no-fd5");
    return 0;
}
