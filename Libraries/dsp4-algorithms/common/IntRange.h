#pragma once

#include <algorithm>
#include <cmath>

// A count or length formed in float, as an int: a value past int's range, whose conversion would be
// undefined, is held to the nearest int a float reaches (2147483520, the largest float below 2^31,
// and its negative), and a NaN, which counts nothing, gives 0. Every other value is truncated.
inline int heldToIntRange(float value) {
    constexpr float kLargest = 2147483520.0f;
    return std::isnan(value) ? 0 : static_cast<int>(std::clamp(value, -kLargest, kLargest));
}
