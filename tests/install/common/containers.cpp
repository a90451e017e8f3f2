// An ordinary C++ program on the compiler's containers, algorithms and
// <cmath>: built for the OS it must print what the host's own build prints.
#include <vector>
#include <map>
#include <string>
#include <algorithm>
#include <cstdio>
#include <cmath>
int main() {
    std::map<std::string, int> m; std::vector<double> v;
    for (int i = 0; i < 100000; i++) { v.push_back(std::sin(i * 0.001)); m[std::to_string(i % 1000)]++; }
    std::sort(v.begin(), v.end());
    std::printf("%zu %.17g %.17g %d\n", m.size(), v.front(), v.back(), m["7"]);
}
