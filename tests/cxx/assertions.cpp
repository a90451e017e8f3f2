// Compiled with the headers' own checks (-D_GLIBCXX_ASSERTIONS): an index
// past the end of a vector ends the program with the failed check's line
// and abort's status, before the line on descriptor 1.
#include <unistd.h>

#include <vector>

int main(int argc, char **)
{
    std::vector<int> three(3);
    int value = three[static_cast<size_t>(argc) + 2];
    (void)write(1, "done\n", 5);
    return value;
}
