// The values the snprintf benchmarks format: integers of every digit
// count, doubles over many magnitudes and strings of many lengths.
#ifndef BENCH_FORMAT_VALUES_H
#define BENCH_FORMAT_VALUES_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace format_values {

constexpr size_t VALUES = 64;

// Integers of every digit count, half of them negative.
inline std::vector<int> integers()
{
    std::vector<int> v;
    uint32_t x = 2463534242u;
    for (size_t i = 0; i < VALUES; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        int digits = int(i % 10);
        int value = int(x % 1000000000u);
        for (int d = 9; d > digits; --d)
            value /= 10;
        v.push_back(i % 2 ? -value : value);
    }
    return v;
}

// Doubles over many magnitudes, from 1e-6 to 1e12.
inline std::vector<double> doubles()
{
    std::vector<double> v;
    double scale = 1e-6;
    for (size_t i = 0; i < VALUES; ++i) {
        v.push_back((i % 2 ? -1.0 : 1.0) * scale * (1.0 + double(i) / 7.0));
        scale = scale >= 1e12 ? 1e-6 : scale * 10.0;
    }
    return v;
}

inline std::vector<std::string> strings()
{
    std::vector<std::string> v;
    for (size_t i = 0; i < VALUES; ++i)
        v.push_back(std::string(i % 24, char('a' + i % 26)));
    return v;
}

}  // namespace format_values

#endif
