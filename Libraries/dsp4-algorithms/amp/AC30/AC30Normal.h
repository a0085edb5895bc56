#pragma once

#include <cstdint>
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

// The AC30's normal preamp: a 12 kHz input low-pass and +2 dB, the first triode at four times the base
// rate, a 5.5 Hz DC blocker, a -2.2 dB low shelf at 25 Hz in double precision, and the volume (its
// taper, gliding at the block rate). Its setter takes a position already held within its range, or
// NaN, which the taper places at its first point.
// The preamp's sampler is built for five times (filter type 10) and its oversampled buffer holds five
// blocks, but the block repeats each sample four times and runs the filters, the curve and the
// decimation over those four blocks (kBlockOversampling), as the channel is voiced; the larger
// members hold the four-block pass.
class AC30NormalPreamp {
public:
    AC30NormalPreamp(int blockSize, float sampleRate);

    void setVolume(float position, bool immediate);
    // One block: blockSize samples from first into out; out may equal first.
    void process(const float* first, float* out);

    static constexpr int kOversampling = 5;
    // The factor the block runs its curve stage at (within the five-block members).
    static constexpr int kBlockOversampling = 4;

    // The fixed gains: +2 dB after the input low-pass (the nearest float), and the scale applied
    // with the volume taper's gain on the way out.
    static constexpr float kInputGain = 1.2589254f; // +2 dB
    static constexpr float kVolumeScale = 0.431519076f;

private:
    int blockSize_;
    [[maybe_unused]] float sampleRate_;
    SmoothedValue volumeGain_;
    TaperPiecewiseLinear volumeTaper_;
    UpDownSampler sampler_;
    std::vector<float> work_;
    std::vector<float> oversampled_;
    CurveStage<CubicSpline<256, float>> stage_;
    OnePoleLag dcBlock_;
    OnePoleLpf inputLpf_;
    BqLowShelfDouble lowShelf_;
};

// The AC30's normal channel: the normal preamp, then the shared power amp with its cut control and
// the output scale. Mono.
//
// Setters on the owner's control path, process() on its audio thread; nothing allocates after
// construction. Positions are held within their ranges (a NaN one lands at the taper's first point).
class AC30Normal {
public:
    // A block size below 1 makes process a no-op (a negative size is taken as 0: its buffers could
    // not be allocated, and there is no sample to run).
    AC30Normal(int blockSize, float sampleRate);

    void setVolume(float position, bool immediate);
    void setCut(float position, bool immediate) { powerAmp_.setCut(position, immediate); }

    // The unit writes the mono input of one block here before process.
    float* getInputBuffer() { return input_.data(); }
    // One block: [first, last) (blockSize samples) into out; out may equal first.
    void process(const float* first, const float* last, float* out);

    static constexpr int kOversampling = AC30NormalPreamp::kOversampling;

private:
    std::int32_t blockSize_;
    [[maybe_unused]] float sampleRate_;
    std::vector<float> input_;
    AC30NormalPreamp preamp_;
    AC30PowerAmp powerAmp_;
};
