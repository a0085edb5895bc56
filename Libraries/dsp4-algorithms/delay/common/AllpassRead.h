#pragma once

#include <cmath>

namespace delayline {

// Reads `line` delaySamples behind writePosition through a first-order allpass interpolator
// whose coefficient is the fraction ceil(d) − d; `allpass` is the interpolator's memory. The
// sample written ceil(d) periods ago is read because the current input is written after the read.
// `line` is any array of floats with size() and operator[]. The sum is x0 + f·x1 − f·y, in that
// order, or x0 + f·(x1 − y) where a delay's block is written that way (the two differ in rounding).
enum class AllpassSum { expanded, factored };

template <AllpassSum sum = AllpassSum::expanded, typename Line>
inline float allpassRead(const Line& line, int writePosition, float delaySamples, float& allpass) {
    const int length = static_cast<int>(line.size());
    const float c = std::ceil(delaySamples);
    int r = delaySamples > static_cast<float>(writePosition)
                ? writePosition + static_cast<int>(static_cast<float>(length) - c)
                : writePosition - static_cast<int>(c);
    if (r >= length) {
        r -= length;
    }
    const int next = r + 1 == length ? 0 : r + 1;
    const float f = c - delaySamples;
    const float x0 = line[static_cast<std::size_t>(r)];
    const float x1 = line[static_cast<std::size_t>(next)];
    const float y = sum == AllpassSum::factored ? x0 + f * (x1 - allpass) : x0 + f * x1 - f * allpass;
    allpass = y;
    return y;
}

} // namespace delayline
