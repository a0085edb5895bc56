#pragma once

#include <vector>

#include "amp/AC30/AC30PowerAmp.h"
#include "dsp4-math/BqLowShelfDouble.h"
#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/CurveStage.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"

// The AC30's normal channel: a 12 kHz input low-pass and +2 dB, the first triode at five times the base
// rate, a 5.5 Hz DC blocker, a -2.2 dB low shelf at 25 Hz and the volume (its taper, gliding at the block
// rate), then the shared power amp with its cut control and the output scale. Mono.
//
// Setters on the owner's control path, process() on its audio thread; nothing allocates after
// construction. A NaN knob is ignored; positions are held within their ranges.
class AC30Normal {
public:
    // A block size below 1 makes process a no-op.
    AC30Normal(int blockSize, float sampleRate);

    void setVolume(float position, bool immediate);
    void setCut(float position, bool immediate) { powerAmp_.setCut(position, immediate); }

    // The unit writes the mono input of one block here before process.
    float* getInputBuffer() { return input_.data(); }
    // One block: [first, last) (blockSize samples) into out; out may equal first.
    void process(const float* first, const float* last, float* out);

    static constexpr int kOversampling = 5;

private:
    int blockSize_;
    OnePoleLpf inputLpf_;
    UpDownSampler sampler_;
    CurveStage<CubicSpline<256, float>> stage_;
    OnePoleLag dcBlock_;
    BqLowShelfDouble lowShelf_;
    TaperPiecewiseLinear volumeTaper_;
    SmoothedValue volumeGain_;
    AC30PowerAmp powerAmp_;
    std::vector<float> input_;
    std::vector<float> work_;
    std::vector<float> oversampled_;
};
