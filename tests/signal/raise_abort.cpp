// raise(SIGABRT) ends the process as abort() does: status 134, nothing
// after it runs.
#include <signal.h>
#include <unistd.h>

int main()
{
    write(1, "before", 6);
    raise(SIGABRT);
    write(1, " after", 6);
    return 0;
}
