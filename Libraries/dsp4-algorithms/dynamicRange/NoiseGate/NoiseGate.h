#pragma once

#include <cstdint>
#include <vector>

#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/kernels/ThreeBandGate.h"

// Three-band noise gate. The key is split at 300 Hz and 1080 Hz; each band's level is measured
// against one threshold by a fast and a slow follower, and the same three bands of the signal
// are scaled by their own gains, so a quiet band closes while louder bands stay open.
//
// Built switched off (threshold 10^-10): a threshold of -120 dB or lower passes the signal
// unchanged while the filters keep running. The gate owns an input and a key buffer that a
// model unit fills with its mono mix and passes back to process: one block each with the
// block-size constructor, one sample each with the sample-rate constructor (callers that key
// from their own buffers). One owner thread; process and reset allocate nothing.
class NoiseGateCore {
public:
    NoiseGateCore(std::int32_t blockSize, float sampleRate);
    explicit NoiseGateCore(float sampleRate);

    // Limited to -200..0 dB with a warning.
    void setThresholdDB(float thresholdDb);
    // Knob 0..1 (clamped): 0 keeps a closed band at 0.2 or more, 1 lets it fall to 0.
    // The knob sets the depth gain 0.5 - 0.5 x knob, but a closed band does not rest at that gain
    // (half gain, -6 dB, at knob 0): the band gain law holds depth plus the slow follower under
    // the 0.2 ceiling, so knob 0 leaves a closed band at 0.2 (about -14 dB). The law is the gate's
    // own and the amp units' built-in gate runs this same core, so their gate presets and stored
    // sounds keep the floor they were voiced with; the gate units' depth knob follows it too.
    void setDepth(float knob);
    // key and input may be the same buffer; output may equal input.
    void process(const float* key, const float* input, float* output, std::int32_t count);
    // Clears every filter and follower; threshold and depth stay.
    void reset();

    float* getInputBuffer() { return inputBuffer.data(); }
    float* getKeyBuffer() { return keyBuffer.data(); }
    // 0 when built from the sample rate alone.
    int getBlockSize() const { return blockSize; }
    float getSampleRate() const { return sampleRate; }

private:
    threebandgate::Filters filters();
    threebandgate::Settings settings() const;
    template <typename Run> void runWithGains(Run run);

    std::int32_t blockSize = 0;
    float sampleRate;
    float threshold = 1e-10f;
    float inverseThreshold = 1e10f;
    float depthGain = 0.0f;
    OnePoleLpf keySplitLow;
    OnePoleLpf keySplitHigh;
    OnePoleLpf lowFast;
    OnePoleLpf lowSlow;
    OnePoleLpf midFast;
    OnePoleLpf midSlow;
    OnePoleLpf highFast;
    OnePoleLpf highSlow;
    float ceiling = 0.2f; // the most that depth plus a slow follower may contribute
    float lowGain = 0.0f; // the band gains of the last sample
    float midGain = 0.0f;
    float highGain = 0.0f;
    OnePoleLpf signalSplitLow;
    OnePoleLpf signalSplitHigh;
    std::vector<float> inputBuffer;
    std::vector<float> keyBuffer;
};

// The gate effect unit's name for it.
using NoiseGate = NoiseGateCore;
