/*
 * Filters a block through a passive tone network whose coefficients follow four smoothed knobs.
 * For each sample the knobs advance first, the section is redesigned if one of them moved, and
 * then the sample is filtered.
 */
#include "amp/common/TonestackCore.h"

namespace {

constexpr float kLowestPosition = 0.0001f;
constexpr float kHighestPosition = 0.999f;

// Knob positions kept off the pots' ends, where a leg of zero ohms would make a polynomial
// degenerate; NaN takes the lower end.
float limitedPosition(float p) {
    return p > kLowestPosition ? (p < kHighestPosition ? p : kHighestPosition) : kLowestPosition;
}

} // namespace

// startPosition skips limitedPosition, so a core started at 0 holds exactly 0 until its setters
// run.
TonestackCore::TonestackCore(int blockSize, float sampleRate, TonestackNetwork network, float startPosition)
    : network_(network), blockSize_(blockSize > 0 ? blockSize : 0), section_(sampleRate), bass_(sampleRate),
      middle_(sampleRate), treble_(sampleRate), volume_(sampleRate) {
    for (SmoothedValue* knob : {&bass_, &middle_, &treble_, &volume_}) {
        knob->setImmediate(startPosition);
    }
}

void TonestackCore::process(float* block) {
    for (int i = 0; i < blockSize_; ++i) {
        const std::array<float, 4> knobs{bass_.process(), middle_.process(), treble_.process(), volume_.process()};
        // knobs_ begins as zeros, so without haveKnobs_ a core started at 0 would compare equal on
        // its first sample and filter before any design was made.
        if (!haveKnobs_ || knobs != knobs_) {
            const NetworkPolynomials p = network_(knobs[0], knobs[1], knobs[2], knobs[3]);
            section_.setAnalog(p.n, p.d);
            knobs_ = knobs;
            haveKnobs_ = true;
        }
        block[i] = static_cast<float>(section_.processSampleNumeratorFirst(block[i]));
    }
}

void TonestackCore::setKnob(SmoothedValue& knob, float position, bool immediate) {
    const float p = limitedPosition(position);
    knob.setTarget(p, immediate);
}
