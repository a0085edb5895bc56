#pragma once

#include <vector>

#include "dynamicRange/NoiseGate/NoiseGate.h"

// A NoiseGateCore chosen from five presets, as the amp units' "gatePreset" names them:
// 0 off, 1 low, 2 mid, 3 high, 4 super; 5 means custom and is never loaded from the table.
// The effect unit builds it with work buffers of one block (block-size constructor) and may set
// the threshold and depth by hand, which makes the preset custom; the amp bases build it from the
// sample rate. One owner thread; process allocates nothing.
class NoiseGatePalomar {
public:
    NoiseGatePalomar(int blockSize, float sampleRate);
    explicit NoiseGatePalomar(float sampleRate);

    // 5, the index already held, or an index outside the table changes nothing (the gate starts at
    // 0 without loading it).
    void setPreset(int index);
    int getPreset() const { return presetIndex; }
    // Set the gate by hand: the preset becomes 5 (custom).
    void setThresholdDB(float thresholdDb);
    void setDepthKnob(float knob);

    void process(const float* key, const float* input, float* output, int count) {
        gate.process(key, input, output, count);
    }
    void reset() { gate.reset(); }

    float* getKeyBuffer() { return keyBuffer.data(); }
    float* getInputBuffer() { return inputBuffer.data(); }

private:
    int blockSize = 1;
    float sampleRate;
    int presetIndex = 0;
    NoiseGateCore gate;
    std::vector<float> inputBuffer;
    std::vector<float> keyBuffer;
};
