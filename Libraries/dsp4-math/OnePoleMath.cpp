/*
 * Computes the one-pole feedback coefficient through std::exp; a zero cutoff gives 1.
 */
#include "dsp4-math/OnePoleMath.h"

#include <cmath>

namespace onepole {

float pole(float cutoffHz, float sampleRate) {
    return std::exp(-kTwoPi * cutoffHz / sampleRate);
}

} // namespace onepole
