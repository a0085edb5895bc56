#pragma once

#include <cstring>

// The dot product of two runs read backwards from their last values, sum over m in [0, count) of
// newer[-m]·older[-m], in four partial sums that break the chain of dependent additions: sum j
// takes the products m = j (mod 4) of the whole groups of four, sum 0 also the rest, and the result
// is (sum 0 + sum 1) + (sum 2 + sum 3). dotPlain is that sum product by product (the readable
// reference); dot forms the four sums in the lanes of one vector (lane 3 - j holds sum j), each the
// plain form's additions in its order, so both give the same bits. Inline: the owner calls it once
// a sample.
namespace reverseddot {

inline float dotPlain(const float* newer, const float* older, int count) {
    float sums[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    int m = 0;
    for (; m + 4 <= count; m += 4) {
        for (int j = 0; j < 4; ++j) {
            sums[j] += newer[-m - j] * older[-m - j];
        }
    }
    float first = sums[0];
    for (; m < count; ++m) {
        first += newer[-m] * older[-m];
    }
    return (first + sums[1]) + (sums[2] + sums[3]);
}

inline float dot(const float* newer, const float* older, int count) {
    typedef float Lanes __attribute__((vector_size(16)));
    Lanes sums = {0.0f, 0.0f, 0.0f, 0.0f};
    int m = 0;
    for (; m + 4 <= count; m += 4) {
        Lanes a;
        Lanes b;
        std::memcpy(&a, newer - m - 3, sizeof a);
        std::memcpy(&b, older - m - 3, sizeof b);
        sums += a * b;
    }
    float first = sums[3];
    for (; m < count; ++m) {
        first += newer[-m] * older[-m];
    }
    return (first + sums[2]) + (sums[1] + sums[0]);
}

} // namespace reverseddot
