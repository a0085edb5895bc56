#pragma once

#include <cmath>
#include <limits>

// The int a setter fuzz hands an int setter for a float value: the value truncated, saturated at
// the ends of the int range (a float beyond them has no int, and converting it is undefined); a
// NaN gives 0.
inline int saturatedInt(float value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= 2147483648.0f) {
        return std::numeric_limits<int>::max();
    }
    if (value < -2147483648.0f) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}
