#pragma once

#include <cstdint>

// The 32-bit xorshift step (13, 17, 5) that several algorithms draw their random steps from,
// mirrored for the tests that follow those draws from a known seed: one word a draw, or that word
// as a fraction of 2^32.
struct XorShift32 {
    std::uint32_t word;
    explicit XorShift32(std::uint32_t seed) : word(seed) {}
    std::uint32_t next() {
        word ^= word << 13;
        word ^= word >> 17;
        word ^= word << 5;
        return word;
    }
    double unit() { return static_cast<double>(next()) * (1.0 / 4294967296.0); }
};
