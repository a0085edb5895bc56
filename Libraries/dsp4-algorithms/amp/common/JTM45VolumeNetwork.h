#pragma once

#include <vector>

#include "dsp4-math/BqHighShelf.h"
#include "dsp4-math/BqLowShelf.h"
#include "dsp4-math/BqPeak.h"
#include "dsp4-math/OnePoleHpf.h"
#include "dsp4-math/SmoothedValue.h"

// The two input channels of the JTM45 amps (bright "Volume I" and normal "Volume II") mixed into the
// next stage. The circuit is not simulated: each pair of volume positions reads thirteen settings
// from the bilinear volume tables (a gain and a low shelf, two high shelves and a peak, each gain,
// frequency and Q) and glides to them once per block with a 3.2 ms time constant at the block rate.
// Volumes at or above 1 read the last cell at 0.99999, below 0, NaN or -infinity the first at 0, so
// no value that is not finite ever becomes a cell index or a filter coefficient. The block is
// exactly the constructed block size; process allocates nothing. Audio thread of the owning amp.
class JTM45VolumeNetwork {
public:
    // The order of the smoothed settings.
    enum Setting {
        gain,
        lowShelfGain,
        lowShelfFreq,
        lowShelfQ,
        highShelf1Gain,
        highShelf1Freq,
        highShelf1Q,
        highShelf2Gain,
        highShelf2Freq,
        highShelf2Q,
        peakGain,
        peakFreq,
        peakQ,
        settingCount
    };

    JTM45VolumeNetwork(int blockSize, float sampleRate);

    // The knob is stored as received; immediate jumps all thirteen settings, otherwise they glide.
    void setBrightVolume(float value, bool immediate);
    void setNormalVolume(float value, bool immediate);

    // One block; out may be in.
    void process(const float* in, float* out);

    // The table value of a setting at (bright, normal) on the network's grid, the gain already times
    // 0.404255.
    float tableValue(Setting setting, float bright, float normal) const;
    // The gain the last block used.
    float currentGain() const { return currentGain_; }
    // The high-pass after the output gain.
    const OnePoleHpf& getHighPass() const { return highPass_; }

private:
    void updateTargets(bool immediate);
    void applySmoothed();

    int blockSize_;
    unsigned gridPoints_; // nodes per axis of the thirteen tables, 6 (the cells per axis are one fewer)
    std::vector<float> work_;
    float brightVolume_ = 0.5f;
    float normalVolume_ = 0.5f;
    std::vector<SmoothedValue> smoothed_;
    OnePoleHpf highPass_;
    BqLowShelf lowShelf_;
    BqHighShelf highShelf1_;
    BqHighShelf highShelf2_;
    BqPeak peak_;
    float currentGain_ = 1.0f;
};
