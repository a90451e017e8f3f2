// The places where the compiler's C++ headers would throw, one per first
// argument: each must end the program with one line naming the exception
// and abort's status, before the line on descriptor 1 that follows it.
#include <exception>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

void say(const char *text) { (void)write(1, text, std::char_traits<char>::length(text)); }

void quiet_handler()
{
    say("handler\n");
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    std::string scenario = argv[1];
    std::vector<int> three(3);
    if (scenario == "at") {
        three.at(argc + 3);
    } else if (scenario == "substr") {
        say(scenario.substr(scenario.size() + argc).c_str());
    } else if (scenario == "length") {
        three.reserve(three.max_size() + argc);
    } else if (scenario == "stoi") {
        say(std::to_string(std::stoi(argv[0] + std::string("x"))).c_str());
    } else if (scenario == "function") {
        std::function<void()> empty;
        empty();
    } else if (scenario == "terminate") {
        std::terminate();
    } else if (scenario == "handler") {
        std::set_terminate(quiet_handler);
        std::terminate();
    } else {
        return 2;
    }
    say("done\n");
    return 0;
}
