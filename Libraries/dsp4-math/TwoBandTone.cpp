/*
 * Checks knob values and makes them the targets of two smoothed band gains. The setters move only
 * targets, so a change is heard gradually as process runs. A reset ends the glides at once.
 */
#include "dsp4-math/TwoBandTone.h"

#include "dsp4-utility/VelmarLogger.h"

namespace {

constexpr float kGainTimeConstantSec = 0.02f;

float validKnob(float knob) {
    if (knob < 0.0f) {
        VLX_LOG_ERROR("knob value < 0.0");
        return 0.0f;
    }
    if (knob > 1.0f) {
        VLX_LOG_ERROR("knob value > 1.0");
        return 1.0f;
    }
    return knob;
}

} // namespace

TwoBandTone::TwoBandTone(float crossoverHz, float sampleRate)
    : lowPass_(crossoverHz, sampleRate), lowGain_(0.5f, TimeConstantSec{kGainTimeConstantSec}, sampleRate),
      highGain_(0.5f, TimeConstantSec{kGainTimeConstantSec}, sampleRate) {}

void TwoBandTone::reset() {
    lowPass_.reset();
    // Jumping to the existing target keeps the knob setting through a reset and drops only the
    // unfinished glide.
    lowGain_.setImmediate(lowGain_.getTarget());
    highGain_.setImmediate(highGain_.getTarget());
}

void TwoBandTone::setLowTone(float knob) {
    lowGain_.setTarget(validKnob(knob));
}

void TwoBandTone::setHighTone(float knob) {
    highGain_.setTarget(validKnob(knob));
}
