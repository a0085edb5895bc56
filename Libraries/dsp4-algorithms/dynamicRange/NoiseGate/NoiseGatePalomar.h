#pragma once

#include <cstdint>
#include <vector>

#include "dynamicRange/NoiseGate/NoiseGate.h"

// A NoiseGateCore chosen from five presets, as the amp units' "gatePreset" and the Palomar gate
// unit's "ngtype" name them: 0 off (-200 dB, knob 0), 1 low (-84 dB, knob 0), 2 mid (-78 dB),
// 3 high (-72 dB), 4 super (-66 dB), the last three with knob 1; 5 means custom: the threshold
// and depth set by hand rule.
//
// The amp bases build it from the sample rate and key it from their own buffers; the gate unit
// builds it with its block size and fills the input and key buffers (one block each) with its
// mono mix. One owner thread; process and reset allocate nothing.
class NoiseGatePalomar {
public:
    NoiseGatePalomar(std::int32_t blockSize, float sampleRate);
    explicit NoiseGatePalomar(float sampleRate);

    // 5, the index already held, or an index outside 0..5 changes nothing (the gate starts at 0,
    // switched off, without loading it).
    void setPreset(std::int32_t index);
    std::int32_t getPreset() const { return presetIndex; }

    // Forward to the gate and make the preset custom (5).
    void setThresholdDB(float thresholdDb);
    void setDepthKnob(float knob);

    // key and input may be the same buffer; output may equal input.
    void process(const float* key, const float* input, float* output, std::int32_t count) {
        gate.process(key, input, output, count);
    }
    void reset() { gate.reset(); }

    float* getInputBuffer() { return inputBuffer.data(); }
    float* getKeyBuffer() { return keyBuffer.data(); }
    // 0 when built from the sample rate alone.
    int getBlockSize() const { return blockSize; }
    float getSampleRate() const { return sampleRate; }

private:
    std::int32_t blockSize = 0;
    float sampleRate;
    std::int32_t presetIndex = 0;
    NoiseGateCore gate;
    std::vector<float> inputBuffer;
    std::vector<float> keyBuffer;
};
