#pragma once

#include <cstdint>

// The random draws the step filter and the step tremolo share: the same draw from a random word and
// the same glitch law for the next step's length.
namespace stepdraws {

// A draw from a random word, word x 2^-32, kept exact in double: in [0, 1) for every word. A float
// would round the words within 128 of 2^32 up to 1 and move the glitch's edges (words just past
// 2^30 would read as 0.25).
inline double uniform(std::uint32_t word) {
    return static_cast<double>(word) * (1.0 / 4294967296.0);
}

// The length factor a glitch draw u gives: 0.125 up to 0.25, 0.25 below 0.5, 0.5 below 0.75, else 2.
inline float glitchFactor(double u) {
    return u <= 0.25 ? 0.125f : (u < 0.5 ? 0.25f : (u < 0.75 ? 0.5f : 2.0f));
}

} // namespace stepdraws
