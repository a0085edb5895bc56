#pragma once

#include <algorithm>

#include "dist/Plumes/PlumesStages.h"

// The block of the Plumes and Blumes overdrives, which differ only in their gain and tone networks
// and in how their knobs map. Per block: the mono mix, a 5 Hz DC blocker, four times oversampling,
// a copy of the oversampled signal kept dry, the gain network, the clipping switch (adding the
// blended dry copy), the tone network, back to the sample rate, the level, both outputs alike.
// The blend glides with a 3.2 ms time constant counted in blocks, so a change takes many blocks.
//
// Each pedal holds every member itself; this base runs the block over them and holds nothing.
template <typename Pedal> class PlumesCore {
public:
    // One block of blockSize samples; the inputs stay as they are. The block code lives here with the
    // pedals it runs, not in the units' generated sources: the drive library builds, tests and
    // benchmarks each drive on its own, without the unit library.
    void process(const float* inLeft, const float* inRight, float* outLeft, float* outRight) {
        Pedal& p = static_cast<Pedal&>(*this);
        const int n = p.blockSize;
        float* mono = p.monoBuffer.data();
        for (int i = 0; i < n; ++i) {
            mono[i] = (inLeft[i] + inRight[i]) * 0.5f;
        }
        const float blend = p.blendSmoother.process();
        p.dcBlocker.processRange(mono, mono + n, mono);
        float* up = p.upBuffer.data();
        const int length = p.oversampledLength;
        p.oversampler.getUpsampler().upsample(mono, up, n, p.factor);
        p.oversampler.getUpFilter()->process(up, up + length, up);
        std::copy(up, up + length, p.dryBuffer.data());
        p.gainFilter.process(up);
        p.clipper.process(up, p.dryBuffer.data(), blend);
        p.toneFilter.process(up);
        p.oversampler.getDownFilter()->process(up, up + length, up);
        p.oversampler.getDownsampler().downsample(up, mono, n, p.factor);
        p.level.process(mono);
        std::copy(mono, mono + n, outLeft);
        std::copy(mono, mono + n, outRight);
    }

protected:
    static constexpr float kControlTimeConstantSec = 0.0032f;

    PlumesCore() = default;
};
