#include "reverb/common/ReverbParts.h"

namespace reverb_parts {

namespace {
constexpr double kTwoPi = 6.283185307179586;
}

float cutoffAlong(float knob, float lowHz, float highHz, float sampleRate) {
    const double fs = sampleRate;
    const double cLow = 1.0 - std::exp(-kTwoPi * lowHz / fs);
    const double cHigh = 1.0 - std::exp(-kTwoPi * highHz / fs);
    const double c = cLow + (cHigh - cLow) * static_cast<double>(knob);
    if (!(c < 1.0)) {
        return highHz; // beyond every cutoff: the callers clamp to their top
    }
    if (c <= 0.0) {
        // A knob below the range's start leaves a weight at or below 0, whose frequency would be
        // 0 Hz or negative: no cutoff. 0 Hz is the bottom; the callers clamp it up to their lowest
        // cutoff, as they would any frequency below it.
        return 0.0f;
    }
    return static_cast<float>(-std::log(1.0 - c) * fs / kTwoPi);
}

ReverbShelf makeShelf(const tables::ReverbShelfSpec& shelf, float sampleRate) {
    return ReverbShelf(shelf.gainDcDb, shelf.gainNyquistDb, shelf.freqHz, sampleRate);
}

void setAllDamping(CombFilterBank& combs, float hz) {
    for (int j = 0; j < combs.size(); ++j) {
        combs.setDampingHz(j, hz);
    }
}

void setAllFeedback(CombFilterBank& combs, float gain) {
    for (int j = 0; j < combs.size(); ++j) {
        combs.setFeedback(j, gain);
    }
}

void setAllDamping(DampedDelayArray& combs, float hz) {
    for (int c = 0; c < combs.size(); ++c) {
        combs.setDamping(c, hz);
    }
}

void setAllFeedback(DampedDelayArray& combs, float gain) {
    for (int c = 0; c < combs.size(); ++c) {
        combs.setGain(c, gain);
    }
}

} // namespace reverb_parts
