#pragma once

#include <algorithm>
#include <vector>

#include "dist/Plumes/PlumesStages.h"
#include "dist/common/DriveControls.h"
#include "dsp4-math/OnePoleHpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/UpDownSampler.h"

// The block of the Plumes and Blumes overdrives, which differ only in their gain and tone networks
// and in how their knobs map. Per block: the mono mix, a 5 Hz DC blocker, four times oversampling,
// a copy of the oversampled signal kept dry, the gain network, the clipping switch (adding the
// blended dry copy), the tone network, back to the sample rate, the level, both outputs alike.
// The blend glides with a 3.2 ms time constant counted in blocks, so a change takes many blocks.
template <typename GainFilter, typename ToneFilter> class PlumesCore {
public:
    static constexpr int kFactor = 4;
    static constexpr int kFilterChoice = 12;
    static constexpr float kControlTimeConstantSec = 0.0032f;

    PlumesCore(int blockSize, float sampleRate)
        : sampleRate(sampleRate), blockSize(std::max(blockSize, 0)),
          monoBuffer(static_cast<std::size_t>(this->blockSize), 0.0f), oversampledLength(this->blockSize * kFactor),
          oversampler(this->blockSize, kFactor, kFilterChoice),
          upBuffer(static_cast<std::size_t>(oversampledLength), 0.0f),
          dryBuffer(static_cast<std::size_t>(oversampledLength), 0.0f),
          blendSmoother(0.5f, TimeConstantSec{kControlTimeConstantSec}, sampleRate),
          dcBlocker(5.0f, sampleRate, this->blockSize), gainFilter(oversampledLength, sampleRate * kFactor),
          clipper(this->blockSize, sampleRate, kFactor), toneFilter(oversampledLength, sampleRate * kFactor),
          level(this->blockSize, sampleRate) {}

    void setGain(float value, float blend, bool immediate) {
        gainFilter.setControl(value, immediate);
        blendSmoother.setTarget(blend, immediate);
    }
    void setTone(float value, bool immediate) { toneFilter.setControl(value, immediate); }
    void setLevel(float value, bool immediate) { level.setLevel(value, immediate); }
    void setMode(unsigned mode) { clipper.setMode(mode); }
    unsigned getMode() const { return clipper.getMode(); }

    // One block of blockSize samples; the inputs stay as they are.
    void process(const float* inLeft, const float* inRight, float* outLeft, float* outRight) {
        const int n = blockSize;
        float* mono = monoBuffer.data();
        for (int i = 0; i < n; ++i) {
            mono[i] = (inLeft[i] + inRight[i]) * 0.5f;
        }
        const float blend = blendSmoother.process();
        dcBlocker.processRange(mono, mono + n, mono);
        float* up = upBuffer.data();
        const int length = oversampledLength;
        oversampler.getUpsampler().upsample(mono, up, n, kFactor);
        oversampler.getUpFilter()->process(up, up + length, up);
        std::copy(up, up + length, dryBuffer.data());
        gainFilter.process(up, length);
        clipper.process(up, dryBuffer.data(), blend, length);
        toneFilter.process(up, length);
        oversampler.getDownFilter()->process(up, up + length, up);
        oversampler.getDownsampler().downsample(up, mono, n, kFactor);
        level.process(mono, n);
        std::copy(mono, mono + n, outLeft);
        std::copy(mono, mono + n, outRight);
    }

private:
    float sampleRate;
    int blockSize;
    std::vector<float> monoBuffer;
    int oversampledLength;
    UpDownSampler oversampler;
    std::vector<float> upBuffer;
    std::vector<float> dryBuffer;
    SmoothedValue blendSmoother;
    OnePoleHpf dcBlocker;
    GainFilter gainFilter;
    PlumesClipper clipper;
    ToneFilter toneFilter;
    PlumesLevel level;
};
