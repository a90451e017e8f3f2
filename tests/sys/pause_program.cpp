// A whole program that pauses: pause must never come back, so the alarm's
// signal is the only way this program ends.
#include <unistd.h>

int main()
{
    alarm(1);
    pause();
    write(1, "pause returned\n", 15);
    return 3;
}
