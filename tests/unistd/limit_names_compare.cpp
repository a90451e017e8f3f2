// Runs limit_names_guest under hostkernel and checks that every sysconf
// and pathconf name has the host C library's number.
//
//   limit_names_compare HOSTKERNEL GUEST
#include <stdio.h>
#include <unistd.h>

#include <string>

#include "tests/unistd/limit_names.h"

#define EXPECT_NAME(name) expected += std::string(#name) + " " + std::to_string(long(name)) + "\n";

int main(int argc, char **argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: limit_names_compare HOSTKERNEL GUEST\n");
        return 2;
    }
    std::string expected;
    LIMIT_NAMES(EXPECT_NAME)
    std::string command = std::string("'") + argv[1] + "' '" + argv[2] + "'";
    FILE *guest = popen(command.c_str(), "r");
    if (guest == nullptr)
        return 1;
    std::string got;
    char buf[256];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, guest)) > 0)
        got.append(buf, n);
    int status = pclose(guest);
    if (status != 0 || got != expected) {
        fprintf(stderr, "guest status %d\nexpected:\n%sgot:\n%s", status, expected.c_str(),
                got.c_str());
        return 1;
    }
    printf("%zu bytes of names agree\n", got.size());
    return 0;
}
