// hostkernel: runs a program for the OS on Linux, carrying out its calls.
#include "run.h"

#include "calls/kernel.h"
#include "faults/inject.h"
#include "options/options.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <string>

int main(int argc, char **argv, char **envp)
{
    // An execve from a trapped call arrives here with signals blocked.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);

    hk::Options options;
    std::string error = hk::take_resume_state(envp, options);
    if (error.empty())
        error = hk::parse_options(argc, argv, options);
    if (!error.empty()) {
        std::fprintf(stderr, "hostkernel: %s (see hostkernel --help)\n", hk::escaped(error).c_str());
        return hk::EXIT_USAGE;
    }
    if (options.help) {
        std::fputs(hk::help_text(), stdout);
        return 0;
    }
    for (const std::string &spec : options.inject) {
        hk::Rule rule;
        if (!hk::parse_rule(spec, rule, error)) {
            std::fprintf(stderr, "hostkernel: bad fault rule '%s': %s\n", hk::escaped(spec).c_str(),
                         hk::escaped(error).c_str());
            return hk::EXIT_BAD_FAULT_SPEC;
        }
        hk::kernel.faults.add(std::move(rule));
    }
    std::fflush(stdout);
    return hk::run(options, envp, argv[0]);
}
