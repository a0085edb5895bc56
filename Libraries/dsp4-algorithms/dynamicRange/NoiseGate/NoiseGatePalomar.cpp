#include "dynamicRange/NoiseGate/NoiseGatePalomar.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace {

struct GatePreset {
    float thresholdDb;
    float depthKnob;
};

// "low" keeps a floor (knob 0); the louder settings close fully.
constexpr GatePreset kPalomarPresets[] = {
    {-200.0f, 0.0f}, {-84.0f, 0.0f}, {-78.0f, 1.0f}, {-72.0f, 1.0f}, {-66.0f, 1.0f},
};
constexpr int kPresetCount = static_cast<int>(std::size(kPalomarPresets));
constexpr int kCustomPreset = 5;

// One element at least: the sample-rate constructor's one-sample buffers, and a block size below 1
// gives them too rather than a vector length that cannot be made.
std::size_t bufferLength(int blockSize) {
    return static_cast<std::size_t>(std::max(blockSize, 1));
}

} // namespace

// One-sample buffers; the block size is left unset (0).
NoiseGatePalomar::NoiseGatePalomar(float sampleRate) : NoiseGatePalomar(1, sampleRate) {
    blockSize = 0;
}

NoiseGatePalomar::NoiseGatePalomar(std::int32_t blockSize, float sampleRate)
    : blockSize(blockSize), sampleRate(sampleRate), gate(sampleRate), inputBuffer(bufferLength(blockSize)), keyBuffer(bufferLength(blockSize)) {}

void NoiseGatePalomar::setPreset(std::int32_t index) {
    if (index < 0 || index >= kPresetCount || index == presetIndex) {
        // Custom (5) and the index already held change nothing. An index outside the table is
        // dropped too: reading past the five rows would load an arbitrary threshold.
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
