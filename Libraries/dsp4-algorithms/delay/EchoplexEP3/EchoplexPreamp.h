#pragma once

#include <vector>

#include "dsp4-math/CurveStage.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/PiecewiseCubic.h"
#include "dsp4-math/UpDownSampler.h"

// The input stage of the Echoplex tape echo, a block at a time: a 9 Hz DC blocker, a 14 kHz
// roll-off, and an inverting saturation curve run three times oversampled, after which a fixed
// inverting gain of 10^-0.5335 leaves a small-signal gain of about +1.15 and an output between
// about -2.41 and +2.30 (the curve reaches 8.24 for large negative inputs and -7.87 for large
// positive ones, both inverted again). The curve's rows fix that range: the larger swing is on the
// negative side, and a stage reaching +2.41 and only -2.30 would need other rows, so the rows are
// kept as the stage's own figures and the range follows from them. The small-signal gain is the
// curve's slope times the output gain, 1.1515; a 1 kHz tone also loses what the roll-off and the 3x
// filters take there and comes out at 1.12 of its input, the stages being kept as they are.
// One owner thread; nothing here allocates after construction.
class EchoplexPreamp {
public:
    static constexpr int kOversampling = 3;

    EchoplexPreamp(int blockSize, float sampleRate);
    // The curve stage points at this object's own curve, so a copy would shape with its source's.
    EchoplexPreamp(const EchoplexPreamp&) = delete;
    EchoplexPreamp& operator=(const EchoplexPreamp&) = delete;

    // One block of blockSize samples; out may be first. A longer range is cut to the block size,
    // so that nothing is written past the stage's buffers.
    void process(const float* first, const float* last, float* out);

private:
    [[maybe_unused]] float sampleRate;
    // A block size below 1 is built as 1, so that no buffer is sized from a count below one.
    int blockSize;
    std::vector<float> work;        // the block after the blocker and the roll-off
    std::vector<float> downsampled; // the block back from the oversampled curve
    std::vector<float> oversampled;
    UpDownSampler sampler; // factor 3, the order-10 filter pair
    // The saturation curve (its rows and breakpoints are the stage's tables) and the stage that runs
    // it, with its own buffer of 3 x blockSize samples: each oversampled block is copied there and
    // shaped by the curve (a NaN sample read as 0, which the blocker before it would keep anyway).
    PiecewiseCubic curve;
    CurveStageRef<const PiecewiseCubic> curveStage;
    OnePoleLag dcBlocker;
    OnePoleLpf rollOff;
    // -10^-0.5335, the float nearest it: -0.292752 to six places. The power is the gain; a figure of
    // -0.29272 for it is 3.2e-5 short of the power and not used.
    float outputGain;
};
