#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "dsp4-math/OnePoleLpf.h"

// One-control compressor: a preset (0..3) picks a row of six constants, and the gain follows
// reference / envelope + floor. The envelope is the larger of a fast and a slow one-pole of the
// rectified, 1 kHz low-passed input, and both followers are pulled to that larger value every
// sample: it attacks with the fast follower and releases with the slow one. The envelope never
// falls below the reference (also while the followers rise from 0), which caps the gain (about 1.71 for preset 0); far
// above the reference the gain tends to 4 x floor x the two scales.
//
// Owns a block buffer the unit fills with its mono mix. One owner thread; process and reset
// allocate, lock and log nothing.
class CompressorSimple {
public:
    struct Preset {
        float reference;
        float floor;
        float fastCutoffHz;
        float slowCutoffHz;
        float scale;
        float trim;
    };
    static const std::array<Preset, 4> kPresets;

    CompressorSimple(std::int32_t blockSize, float sampleRate, float inputGain);

    // 0..3; any other index is reported and selects preset 0. Follower states are kept.
    void setCompPreset(std::int32_t index);
    // One sample. The per-sample gain law belongs to this compressor, and its one-sample call is
    // process(x), the overload beside its block form; the unit's block code below runs it on
    // each sample of the block.
    float process(float x);
    // out[k] = process(first[k]) over [first, last), the unit's block call; out may equal first.
    void process(const float* first, const float* last, float* out);
    void reset();

    float* getInputBuffer() { return blockBuffer.data(); }
    std::int32_t getBlockSize() const { return blockSize; }

private:
    const Preset* preset;
    OnePoleLpf detector;
    OnePoleLpf fastFollower;
    OnePoleLpf slowFollower;
    std::int32_t blockSize;
    std::vector<float> blockBuffer;
    float inputScale;
};
