#pragma once

#include <vector>

#include "dsp4-math/WideSpline.h"
#include "dsp4-math/BqHighShelfDouble.h"
#include "dsp4-math/BqLowShelfDouble.h"
#include "dsp4-math/BqPeakDouble.h"
#include "dsp4-math/CurveStage.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/SVBell.h"
#include "dsp4-math/SVHighShelf.h"
#include "dsp4-math/SVLowShelf.h"
#include "tables/DiezelVh4Ch3Tables.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"

// The filter settings the Presence and Deep controls give the power amp's bank, from the five-point
// schedules of the tables library (positions clamped to 0..1, NaN read as 0).
struct Vh4Ch3BankSettings {
    struct Band {
        float gainDb;
        float freqHz;
        float q;
    };
    Band presenceShelfA; // high shelf, 165 Hz at Presence 0.5
    Band presenceShelfB; // high shelf, 2050 Hz at Presence 0.5
    float lowBellFreqHz; // the low bell's gain comes from its surface
    float lowBellQ;
    Band deepBell;      // 100 Hz at Deep 0.5
    Band deepShelfA;    // high shelf, 150 Hz at Deep 0.5
    Band deepShelfB;    // high shelf, 680 Hz at Deep 0.5
    float driveLevelDb; // the drive into the tubes, times 10^-0.73
};

// The four Deep/Presence surfaces, read at the raw positions (1 and above as 0.99999, below 0 and NaN
// as 0) on a grid of gridPoints nodes per axis: the low bell's gain and the mid bell's gain, centre
// and Q.
struct Vh4Ch3SurfaceValues {
    float lowBellGainDb;
    float midBellGainDb;
    float midBellFreqHz;
    float midBellQ;
};
Vh4Ch3SurfaceValues vh4Ch3Surfaces(unsigned gridPoints, float presence, float deep);

class Vh4Ch3BankSchedules {
public:
    Vh4Ch3BankSchedules();
    Vh4Ch3BankSettings at(float presence, float deep) const;

private:
    TaperPiecewiseLinear schedules_[18];
};

// The push-pull power amp of DiezelVh4Ch3 and the amps built on it. At the base rate a fixed voicing
// (a -7.5 dB low shelf at 23 Hz, a -4 dB high shelf at 125 Hz, a -0.8 dB dip at 480 Hz) and the
// Presence/Deep bank (two presence shelves, a low bell, a deep bell, two deep shelves and a mid
// bell), then the drive 10^(level/20) * 10^-0.73. At five times the rate, with each input sample
// held: the sixth-order anti-imaging cascade, the phase splitter's two halves (double-precision
// splines), each half's power tube with a grid-bias shift (threshold 43.9, attack 1.62 ms,
// release 6.34 ms, relaxing towards 0), the sum less its rest value 3.0347753 and the anti-aliasing
// cascade; every fifth sample is kept and a 10 Hz DC blocker follows.
//
// Presence and Deep glide through block-rate smoothers (3.2 ms) both as positions and as surface
// values; a setter with immediate true jumps them. Audio thread of the owner, which serialises the
// setters with process(); everything is allocated at construction.
class DiezelVh4Ch3PowerAmp {
public:
    DiezelVh4Ch3PowerAmp(int blockSize, float sampleRate);
    // The phase splitter's two curves, as built.
    const CubicSpline<50, double>& getSplitterCurveA() const { return splitterA_.curve(); }
    const CubicSpline<50, double>& getSplitterCurveB() const { return splitterB_.curve(); }

    // blockSize samples; output may be input itself.
    void process(const float* input, float* output);

    // Raw control positions; the schedules and the surfaces clamp them.
    void setPresence(float value, bool immediate);
    void setDeep(float value, bool immediate);
    // The low and the mid bell, as the last block step left them.
    const SVBell& getLowBell() const { return bellA_; }
    const SVBell& getMidBell() const { return bellB_; }

    // Clears the bank's filter states and the DC blocker; the tube bias and the resampling
    // filters keep theirs.
    void reset();

    // One Deep/Presence surface at the raw positions (each held within 0 .. 0.99999, NaN as 0) on a
    // grid of gridPoints nodes per axis: the cell's r0 + r1 presence + r2 deep + r3 presence deep.
    static float lookupSurface(unsigned gridPoints, const tables::DeepPresenceGrid& surface, float presence,
                               float deep);

    // Where the six smoothers stand after the last block: the Presence and Deep positions and the four
    // surface values.
    float getSmoothedPresence() const { return presenceSmoother_.getCurrent(); }
    float getSmoothedDeep() const { return deepSmoother_.getCurrent(); }
    Vh4Ch3SurfaceValues getSmoothedSurfaces() const {
        return {bellAGainSmoother_.getCurrent(), bellBGainSmoother_.getCurrent(), bellBFreqSmoother_.getCurrent(),
                bellBQSmoother_.getCurrent()};
    }

    // The grid the stage reads its four surfaces on, nodes per axis.
    static constexpr int kSurfaceGrid = 5;

    static constexpr int kOversampling = 5;
    static constexpr float kRestLevel = 3.0347753f;

private:
    void updateSurfaces(bool immediate);
    void updateFilters(const Vh4Ch3BankSettings& s);

    int blockSize_;
    // The phase splitter's halves: only their curves are read (in double), the stages' settings and
    // work buffers are carried.
    CurveStage<CubicSpline<50, double>> splitterA_;
    CurveStage<CubicSpline<50, double>> splitterB_;
    // The halves' power tubes: their curves and the bias shifts in their settings, run inline.
    CurveStage<PiecewiseCubic> tubeA_;
    CurveStage<PiecewiseCubic> tubeB_;
    UpDownSampler::UpSampleFilter56 upFilter_;
    UpDownSampler::UpSampleFilter56 downFilter_;
    SVLowShelf inputShelf_;
    SVHighShelf upperShelf_;
    SVBell midDip_;
    SVHighShelf presenceShelfA_;
    SVHighShelf presenceShelfB_;
    SVBell bellA_;
    SVBell deepBell_;
    SVHighShelf deepShelfA_;
    SVHighShelf deepShelfB_;
    SVBell bellB_;
    Vh4Ch3BankSchedules schedules_;
    // Nodes per axis of the four surfaces (kSurfaceGrid, set at construction); the cells per axis
    // are one fewer.
    int surfaceGrid_;
    SmoothedValue presenceSmoother_;
    SmoothedValue deepSmoother_;
    SmoothedValue bellAGainSmoother_;
    SmoothedValue bellBGainSmoother_;
    SmoothedValue bellBFreqSmoother_;
    SmoothedValue bellBQSmoother_;
    float presence_ = 0.5f;
    float deep_ = 0.5f;
    OnePoleLag dcBlocker_;
    std::vector<float> outBuffer_;
    std::vector<float> over_;

    static constexpr float kDriveScale = 0.18620871f; // 10^-0.73
};

// The fixed output equaliser after the power amp: ten double-precision biquads (low shelves at
// 21.9 Hz and 93 Hz, peaks at 38.4, 541, 1767.7, 89, 220 and 2500 Hz, high shelves at 6068 and
// 4000 Hz). Any block length; output may be input itself. Audio thread of the owner.
class DiezelVh4Ch3OutputEq {
public:
    DiezelVh4Ch3OutputEq(int blockSize, float sampleRate);

    void process(const float* input, float* output);

private:
    int blockSize_;
    [[maybe_unused]] float sampleRate_;
    // A block's buffer between the first and the last biquad. The chain runs in place on the output
    // instead: each biquad takes its samples in the same order either way, so the output holds the
    // same bits without the two extra copies, and the buffer is held but never read.
    std::vector<float> buffer_;
    BqLowShelfDouble lowShelf1_;
    BqLowShelfDouble lowShelf2_;
    BqPeakDouble peak3_;
    BqPeakDouble peak4_;
    BqPeakDouble peak5_;
    BqHighShelfDouble highShelf6_;
    BqPeakDouble peak7_;
    BqPeakDouble peak8_;
    BqPeakDouble peak9_;
    BqHighShelfDouble highShelf10_;
};
