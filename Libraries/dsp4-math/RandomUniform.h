#pragma once

#include <cstdint>

// Uniform random numbers from a 96-bit xorshift generator. Deterministic for given state words,
// so modulation that uses it sounds the same on every run.
class RandomUniform {
public:
    RandomUniform(float min, float max) : RandomUniform(min, max, 123456789u, 362436069u, 521288629u) {}
    RandomUniform(float min, float max, std::uint32_t x, std::uint32_t y, std::uint32_t z)
        : min_(min), max_(max), x_(x), y_(y), z_(z) {}

    // min + (max - min)·z/2^32 after one step.
    float next() { return min_ + (max_ - min_) * (static_cast<float>(nextInt()) * 0x1.0p-32f); }

    std::uint32_t nextInt() {
        std::uint32_t t = x_ ^ (x_ << 16);
        t ^= t >> 5;
        t ^= t << 1;
        x_ = y_;
        y_ = z_;
        z_ = t ^ x_ ^ y_;
        return z_;
    }

    void setRange(float min, float max) {
        min_ = min;
        max_ = max;
    }

private:
    float min_;
    float max_;
    std::uint32_t x_;
    std::uint32_t y_;
    std::uint32_t z_;
};
