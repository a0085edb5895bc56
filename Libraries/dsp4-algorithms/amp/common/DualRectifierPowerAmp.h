#pragma once

#include <array>
#include <vector>

#include "amp/common/PassiveNetworkPolynomials.h"
#include "common/CircuitSection.h"
#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/CurveStage.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/SVBell.h"
#include "dsp4-math/SVHighShelf.h"
#include "dsp4-math/SVLowShelf.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"

// The tone stack of DualRectifier and the amps built on it: the passive bass/middle/treble network
// with the presence pot in its treble path and the master behind it (dualRectifierTonestackPolynomials),
// its coefficients following the five smoothed network positions sample by sample (master at its
// minimum mutes it), then four correction shelves whose gains follow their
// own smoothed schedules: treble (5000 Hz, with a level after it), presence (1200 Hz), mid (500 Hz)
// and bass (a 110 Hz low shelf). Every setter holds its position within 1e-10..0.9999 (NaN as
// 1e-10) and feeds the schedules the tables library lists for it; the smoothers (3.2 ms at the
// sample rate) start at 0. In place on blockSize samples; audio thread of the owner.
class DualRectifierTonestack {
public:
    DualRectifierTonestack(int blockSize, float sampleRate);

    void process(float* block);

    void setBass(float value, bool immediate);
    void setMid(float value, bool immediate);
    void setTreb(float value, bool immediate);
    void setMaster(float value, bool immediate);
    void setPresence(float value, bool immediate);

    // The smoothed schedules, in the order the setters feed them.
    enum Schedule {
        kTrebleLevel,
        kTrebleShelfGain,
        kMidShelfGain,
        kBassShelfGain,
        kNetworkMaster,
        kNetworkPresence,
        kPresenceShelfGain,
        kNetworkBass,
        kNetworkMid,
        kNetworkTreble,
        kScheduleCount,
    };
    // The target the last setter gave a schedule.
    float target(Schedule s) const { return smoothers_[static_cast<std::size_t>(s)].getTarget(); }
    // Designs the network at these positions (a pure function of them: process redesigns it only when
    // one of its smoothed positions moves).
    void updateCoefficients(double bass, double mid, double treble, double master, double presence);

private:
    void feed(std::initializer_list<Schedule> schedules, float value, bool immediate);
    // Designed, and every smoother settled at the value the filters were last set for.
    bool rests() const;

    int blockSize_;
    SVHighShelf trebleShelf_;
    SVHighShelf presenceShelf_;
    SVHighShelf midShelf_;
    SVLowShelf bassShelf_;
    std::array<TaperPiecewiseLinear, kScheduleCount> schedules_;
    std::vector<SmoothedValue> smoothers_;
    std::array<float, kScheduleCount> applied_{}; // the smoothed values the filters were last set for
    bool designed_ = false;
    CircuitSection<4> network_;
};

// The power amp of DualRectifier: a voicing at the base rate (x 0.199526, a high shelf at 350 Hz
// and one near 18.5 kHz, and a -23 dB low shelf at 17.5 Hz), then at four times the rate the phase
// splitter's two halves into static power-tube curves, the sum less its rest value 0.00135231, a
// 5 Hz DC blocker, and decimation. The voicing is set once (setVoicing) and glides in from 0
// through block-rate smoothers. In place on blockSize samples; buffers sized at construction.
class DualRectifierPowerAmp {
public:
    DualRectifierPowerAmp(int blockSize, float sampleRate);

    void process(float* block);
    void setVoicing(float value, bool immediate);
    // The base-rate voicing alone, in place: the three smoothers step once, then x 0.199526 and the
    // three shelves. process runs it first.
    void processVoicing(float* block);

    static constexpr int kOversampling = 4;
    static constexpr float kRestLevel = 0.00135231f;

private:
    int blockSize_;
    UpDownSampler sampler_;
    std::vector<float> oversampled_;
    SVHighShelf voicingShelfLow_;
    SVHighShelf voicingShelfHigh_;
    SVLowShelf lowCut_;
    CubicSpline<255, float> splitterA_;
    CubicSpline<255, float> splitterB_;
    CubicSpline<255, float> tubeA_;
    CubicSpline<255, float> tubeB_;
    OnePoleLag dcBlocker_;
    std::array<TaperPiecewiseLinear, 3> voicing_;
    std::vector<SmoothedValue> voicingSmoothers_;
};

// The fixed output equaliser: nine state-variable filters (a 70 Hz low shelf, bells at 120.5, 208,
// 320, 800 and 4000 Hz, a narrow +3.5 dB peak at 120.5 Hz, high shelves at 1200 and 10000 Hz) run
// from the last built to the first, then -4.2 dB. In place.
class DualRectifierOutputEq {
public:
    DualRectifierOutputEq(int blockSize, float sampleRate);

    void process(float* block);

private:
    int blockSize_;
    SVLowShelf lowShelf1_;
    SVBell bell2_;
    SVBell bell3_;
    SVBell bell4_;
    SVBell bell5_;
    SVBell bell6_;
    SVHighShelf highShelf7_;
    SVBell bell8_;
    SVHighShelf highShelf9_;

    static constexpr double kOutputLevel = 0.616595001;
};
