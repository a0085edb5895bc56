#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

// A float's or a double's bit pattern, for the tests that ask two forms of a computation for the same
// bits (signed zeros and NaN payloads included, which a comparison of values would pass over).
inline std::uint32_t bitsOf(float v) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

inline std::uint64_t bitsOf(double v) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

// Whether two runs of floats hold the same bit patterns, element by element (two empty runs do).
inline bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0);
}
