// hostkernel's state while a program runs, and the dispatcher both a
// trapped and a direct call go through.
#include "calls/kernel.h"

#include <unistd.h>

#include <string>

namespace hk {

KernelState kernel;

volatile uint64_t servicing_at = 0;

int take_clobber_register()
{
    int index = kernel.clobber_on_return;
    kernel.clobber_on_return = -1;
    return index;
}

long dispatch(long number, const long args[6], uint64_t at)
{
    servicing_at = at;
    long result = carry_out(number, args, at);
    servicing_at = 0;
    return result;
}

void say(const std::string &line)
{
    std::string text = line + "\n";
    int fd = kernel.message_fd >= 0 ? kernel.message_fd : 2;
    ssize_t ignored = write(fd, text.data(), text.size());
    (void)ignored;
}

}  // namespace hk
