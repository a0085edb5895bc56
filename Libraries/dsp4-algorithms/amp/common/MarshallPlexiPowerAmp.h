#pragma once

#include "dsp4-math/WideSpline.h"
#include "dsp4-math/CurveStage.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/PiecewiseCubic.h"
#include "dsp4-math/SVHighShelf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"

// The MarshallPlexi push-pull power amp, also run by the amps built on the same power section. At
// the base rate: a 10 Hz DC blocker, the presence high shelf (0 dB at 1200 Hz at presence 0, 4 dB
// at 820 Hz at 0.5, 6.2 dB at 715 Hz at 1) with its extra level (0 dB up to presence 0.5, 6.2 dB at
// 1) and the drive 10^-1.42. At five times the rate, with each sample held: the sixth-order
// anti-imaging cascade, the two halves' double-precision splines of opposite slope, each half's
// phase tube with a grid-bias shift (threshold 43.9, attack 1.62 ms, release 6.34 ms, relaxing
// towards 0), the sum less its rest value 3.0333042 and the anti-aliasing cascade; every fifth
// sample is kept, then a 10 Hz DC blocker and the output gain 0.1. Silence in settles to silence.
//
// Presence glides through a block-rate smoother (3.2 ms); it starts at 0 and moves to 0.5 unless
// set with jump. Audio thread of the owner, which serialises the setter with process(); nothing is
// allocated after construction.
class MarshallPlexiPowerAmp {
public:
    MarshallPlexiPowerAmp(int blockSize, float sampleRate);
    // The two tube curves, as built.
    const CubicSpline<50, double>& getTubeCurveA() const { return tubeA_.curve(); }
    const CubicSpline<50, double>& getTubeCurveB() const { return tubeB_.curve(); }

    // count samples (up to any length); output may be input itself.
    void process(const float* input, float* output, int count);

    // Knob 0..1 (clamped; NaN reads as 0); jump sets the smoother at once.
    void setPresence(float value, bool jump);

    // The bias shifts the two phase tubes carry now (for tests and meters).
    float phaseBiasA() const { return phaseA_.settings().bias; }
    float phaseBiasB() const { return phaseB_.settings().bias; }

    static constexpr int kOversampling = 5;
    static constexpr float kRestLevel = 3.0333042f;
    static constexpr float kDrive = 0.038018940f; // 10^-1.42
    static constexpr float kOutputGain = 0.1f;

private:
    // The two halves' tubes (only their curves are read, in double) and phase stages (their curves
    // and the bias shifts in their settings, run inline sample by sample); each stage carries its
    // work buffer of five times the block.
    CurveStage<CubicSpline<50, double>> tubeA_;
    CurveStage<CubicSpline<50, double>> tubeB_;
    CurveStage<PiecewiseCubic> phaseA_;
    CurveStage<PiecewiseCubic> phaseB_;
    UpDownSampler::UpSampleFilter56 upFilter_;
    UpDownSampler::UpSampleFilter56 downFilter_;
    TaperPiecewiseLinear shelfGain_;
    TaperPiecewiseLinear shelfFreq_;
    TaperPiecewiseLinear shelfQ_;
    TaperPiecewiseLinear extraLevel_;
    SVHighShelf presenceShelf_;
    SmoothedValue presence_;
    OnePoleLag inputDcBlocker_;
    OnePoleLag outputDcBlocker_;
};
