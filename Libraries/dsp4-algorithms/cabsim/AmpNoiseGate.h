#pragma once

#include "dynamicRange/NoiseGate/NoiseGate.h"

// The noise gate of the KV and RW amp units: a NoiseGateCore chosen from five presets, as their
// "gatePreset" names them (0 off, 1 low, 2 mid, 3 high, 4 super; 5 means custom and is never
// loaded: the threshold and depth set by hand rule). The thresholds differ from those of
// NoiseGatePalomar, which serves the other amp units.
class AmpNoiseGate {
public:
    explicit AmpNoiseGate(float sampleRate);
    // The same gate; the block size is accepted for owners that build their gates by it.
    AmpNoiseGate(int blockSize, float sampleRate);

    // 5, or the index already held, changes nothing (the gate starts at 0 without loading it).
    // The caller keeps the index within 0..5.
    void setPreset(int index);
    int getPreset() const { return presetIndex; }

    // Forward to the gate and make the preset custom (5).
    void setThresholdDB(float thresholdDb);
    void setDepthKnob(float knob);

    // key and input may be the same buffer; output may equal input.
    void process(const float* key, const float* input, float* output, int count) {
        gate.process(key, input, output, count);
    }

private:
    int presetIndex = 0;
    NoiseGateCore gate;
};
