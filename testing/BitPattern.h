#pragma once

#include <cstddef>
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

// Each float's bit pattern in turn, for a test that compares two runs with EXPECT_EQ: a failure
// then shows where they part.
inline std::vector<std::uint32_t> bitsOf(const std::vector<float>& values) {
    std::vector<std::uint32_t> bits;
    bits.reserve(values.size());
    for (const float v : values) {
        bits.push_back(bitsOf(v));
    }
    return bits;
}

// Whether two runs of floats hold the same bit patterns, element by element (two empty runs do).
inline bool sameBits(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0);
}

// FNV-1a (64 bits) over the bytes of each float's bit pattern, lowest byte first, for a test that
// holds a long output to one recorded word. Runs added in turn hash as one run.
class FloatRunHash {
public:
    void add(float v) { addWord(bitsOf(v)); }
    void add(const float* values, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            add(values[i]);
        }
    }
    void add(const std::vector<float>& values) { add(values.data(), values.size()); }
    // A word of the test's own beside the samples (a flag, a count), hashed as a float's pattern is.
    void addWord(std::uint32_t word) {
        for (int byte = 0; byte < 4; ++byte) {
            value_ = (value_ ^ ((word >> (8 * byte)) & 0xffu)) * 0x100000001b3ull;
        }
    }

    std::uint64_t value() const { return value_; }

private:
    std::uint64_t value_ = 0xcbf29ce484222325ull;
};

// The hash of one run.
inline std::uint64_t floatRunHash(const float* values, std::size_t count) {
    FloatRunHash hash;
    hash.add(values, count);
    return hash.value();
}
inline std::uint64_t floatRunHash(const std::vector<float>& values) {
    return floatRunHash(values.data(), values.size());
}
