#pragma once

#include <cmath>

// Whether an interval of whole semitones has a finite frequency ratio 2^(n/12) in float (up to
// about 1535 semitones up). The pitch engines multiply their phase steps by the ratio: an
// infinite one leaves them not a number for good, so their setters refuse such an interval and
// keep the one they have.
namespace pitchratio {

inline bool isFiniteInterval(int semitones) {
    return std::isfinite(std::exp2(static_cast<float>(semitones) / 12.0f));
}

} // namespace pitchratio
