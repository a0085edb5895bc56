/*
 * Turns a preset number into a threshold and depth for the wrapped gate, remembering the number to
 * skip repeated loads.
 */
#include "cabsim/AmpNoiseGate.h"

namespace {

struct GatePreset {
    float thresholdDb;
    float depthKnob;
};

constexpr GatePreset kAmpPresets[] = {
    {-200.0f, 0.0f}, {-84.0f, 1.0f}, {-72.0f, 1.0f}, {-60.0f, 1.0f}, {-55.0f, 1.0f},
};
// One past the table's last row, so it must never index it.
constexpr int kCustomPreset = 5;

} // namespace

AmpNoiseGate::AmpNoiseGate(float sampleRate) : gate(sampleRate) {}

AmpNoiseGate::AmpNoiseGate(int /*blockSize*/, float sampleRate) : AmpNoiseGate(sampleRate) {}

void AmpNoiseGate::setPreset(int index) {
    if (index == kCustomPreset || index == presetIndex) {
        return;
    }
    presetIndex = index;
    gate.setThresholdDB(kAmpPresets[index].thresholdDb);
    gate.setDepth(kAmpPresets[index].depthKnob);
}

void AmpNoiseGate::setThresholdDB(float thresholdDb) {
    gate.setThresholdDB(thresholdDb);
    // Dropping the old index lets setPreset(2) after a manual change reload -72 dB instead of
    // returning early.
    presetIndex = kCustomPreset;
}

void AmpNoiseGate::setDepthKnob(float knob) {
    gate.setDepth(knob);
    presetIndex = kCustomPreset;
}
