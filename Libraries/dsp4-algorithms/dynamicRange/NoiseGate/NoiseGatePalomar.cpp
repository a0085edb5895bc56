#include "dynamicRange/NoiseGate/NoiseGatePalomar.h"

#include <algorithm>
#include <cstddef>

namespace {

struct GatePreset {
    float thresholdDb;
    float depthKnob;
};

// "low" keeps a floor (knob 0); the louder settings close fully.
constexpr GatePreset kPalomarPresets[] = {
    {-200.0f, 0.0f}, {-84.0f, 0.0f}, {-78.0f, 1.0f}, {-72.0f, 1.0f}, {-66.0f, 1.0f},
};
constexpr int kPresetCount = static_cast<int>(sizeof(kPalomarPresets) / sizeof(kPalomarPresets[0]));
constexpr int kCustomPreset = 5;

} // namespace

NoiseGatePalomar::NoiseGatePalomar(int blockSize, float sampleRate)
    : blockSize(std::max(blockSize, 1)), sampleRate(sampleRate), gate(sampleRate),
      inputBuffer(static_cast<std::size_t>(this->blockSize), 0.0f),
      keyBuffer(static_cast<std::size_t>(this->blockSize), 0.0f) {}

NoiseGatePalomar::NoiseGatePalomar(float sampleRate)
    : sampleRate(sampleRate), gate(sampleRate), inputBuffer(1, 0.0f), keyBuffer(1, 0.0f) {}

void NoiseGatePalomar::setPreset(int index) {
    if (index == kCustomPreset || index == presetIndex || index < 0 || index >= kPresetCount) {
        return;
    }
    presetIndex = index;
    gate.setThresholdDB(kPalomarPresets[index].thresholdDb);
    gate.setDepth(kPalomarPresets[index].depthKnob);
}

void NoiseGatePalomar::setThresholdDB(float thresholdDb) {
    gate.setThresholdDB(thresholdDb);
    presetIndex = kCustomPreset;
}

void NoiseGatePalomar::setDepthKnob(float knob) {
    gate.setDepth(knob);
    presetIndex = kCustomPreset;
}
