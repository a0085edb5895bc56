#pragma once

#include <vector>

#include "dist/ZenDrive/ZenDriveStages.h"
#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/CurveStage.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"

// The ZenDrive op-amp overdrive, at four times the sample rate: the gain network ("gain" and
// "voice"), a soft asymmetric clipping curve to which a gain-dependent share of the dry signal is
// added (none up to gain about 0.156, all from about 0.4), the op-amp's output held to its rails,
// [-3.445, 3.27], and the tone and volume network ("tone", "volume").
//
// Built at the networks' own starting values (the gain and voice resistances that knobs of about 0.5
// give, the voice shelf at -3.2 dB, which the voice knob gives near 0.68, tone and volume 0.5); no
// setter runs until the owner's. A setter takes a NaN as 0 and holds the knob to 0..1. The
// networks' controls glide with a 0.01 s time constant counted in blocks; the dry share's 3.2 ms
// smoother is stepped once per block, so it moves over that many blocks. Beyond its outer ends
// (-2599.7966 and 2103.6843) the clipping curve gives 0: such an input contributes only the dry share.
//
// The owner writes the mono input of a block into getMonoBuffer() and calls process on it. One owner
// thread; process allocates nothing.
class ZenDrive {
public:
    ZenDrive(int blockSize, float sampleRate);

    void setGain(float knob, bool immediate);
    void setVoice(float knob, bool immediate);
    void setTone(float knob, bool immediate);
    void setVolume(float knob, bool immediate);

    float* getMonoBuffer() { return monoBuffer.data(); }
    // One block of the construction size, in place.
    void process(float* buffer);

    // Where the dry share stands, and the two networks.
    float getBlend() const { return blendSmoother.getCurrent(); }
    const ZenDriveGainStage& getGainStage() const { return gainStage; }
    const ZenDriveToneStage& getToneStage() const { return toneStage; }

    // The clipper, per oversampled sample: +3 dB (in double), the curve's upper piece from
    // kUpperJoin, its middle piece from kLowerJoin, the lower piece below; the blend of the dry
    // copy added, the sum scaled by kCurveScale and held to the rails.
    static constexpr double kCurveDrive = 1.412537545;
    static constexpr float kUpperJoin = 2.2053978f;
    static constexpr float kLowerJoin = -2.1102698f;
    static constexpr float kCurveScale = 0.82038f;
    static constexpr float kLowerRail = -3.445f;
    static constexpr float kUpperRail = 3.27f;

private:
    [[maybe_unused]] float sampleRate;
    int blockSize;
    std::vector<float> monoBuffer;
    int oversamplingFactor;
    int filterChoice;
    int oversampledLength;
    UpDownSampler oversampler;
    std::vector<float> upBuffer;
    std::vector<float> dryBuffer;
    TaperPiecewiseLinear gainLaw;
    TaperPiecewiseLinear toneLaw;
    TaperPiecewiseLinear volumeLaw;
    TaperPiecewiseLinear blendLaw;
    SmoothedValue blendSmoother;
    ZenDriveGainStage gainStage;
    // The three pieces of the clipping curve: each a curve stage over a CubicSpline<128, double> (its
    // table's rows widened to double) with a work buffer of one oversampled block of doubles. process
    // reads them one sample at a time between the voice and tone filters' passes, through the stage's
    // value (a NaN sample at 0, the curve's double unrounded): the reading of the borrowing stage
    // (CurveStageRef::evaluate) over a double curve. Each is an owning stage here, as the algorithm
    // keeps its curves as its own members; both read the same curve the same way, so the samples agree.
    CurveStage<CubicSpline<128, double>> lowerCurve;
    CurveStage<CubicSpline<128, double>> middleCurve;
    CurveStage<CubicSpline<128, double>> upperCurve;
    ZenDriveToneStage toneStage;
};
