#pragma once

#include <cstdint>
#include <cstring>

// A float's bit pattern, for the tests that ask two forms of a computation for the same bits (signed
// zeros and NaN payloads included, which a comparison of values would pass over).
inline std::uint32_t bitsOf(float v) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}
