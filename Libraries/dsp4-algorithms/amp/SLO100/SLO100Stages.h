#pragma once

#include <array>
#include <vector>

#include "amp/SLO100/SLO100DepthPresenceFF.h"
#include "common/CircuitSection.h"
#include "dsp4-math/CubicSpline.h"
#include "dsp4-math/CurveStage.h"
#include "dsp4-math/CurveStageAD2.h"
#include "dsp4-math/OnePoleLag.h"
#include "dsp4-math/OnePoleLpf.h"
#include "dsp4-math/SVResponses.h"
#include "dsp4-math/SmoothedValue.h"
#include "dsp4-math/TaperPiecewiseLinear.h"
#include "dsp4-math/UpDownSampler.h"

// The stages of the SLO100 head. Each processes exactly the block size it was built with; buffers
// are sized at construction and nothing allocates in process. Audio thread of the owning amp.

// The gain control between the first two triodes, at five times the rate: four voicing filters whose
// settings follow the knob (per block), then a third-order network of the gain pot (its position and
// a capacitance glided per sample, the closed-form coefficients recomputed every sample, bilinear
// transform, direct form I in double), times a knob-dependent level. It passes no DC.
class SLO100GainNetwork {
public:
    SLO100GainNetwork(int blockSize, float rate);
    // Knob held to 0..1 (NaN as 0).
    void setGain(float knob, bool init);
    void process(const float* first, const float* last, float* out);
    // process() in parts: the voicing filters' settings for the block, then the block in consecutive
    // spans of count samples.
    void beginBlock();
    void processSpan(const float* first, int count, float* out);

    // The network at a pot position and capacitance.
    static CircuitSection<3>::Analog network(float p, float c);

private:
    int blockSize_;
    std::array<SmoothedValue, 3> perSample_; // position, level, capacitance
    std::array<SmoothedValue, 6> perBlock_;  // low shelf dB, high shelf dB and Q, bell dB, Hz and Q
    std::array<TaperPiecewiseLinear, 9> tapers_;
    SVLowShelf lowShelf_;
    SVHighShelf highShelf_;
    SVBell bell_;
    SVBell fixedBell_;
    CircuitSection<3> section_;
    float lastPosition_ = -1.0f;
    float lastCapacitance_ = -1.0f;
};

// The preamp: three triodes at five times the rate with their voicing, the bright shelf and the gain
// network, then a hard-clipping fourth triode at twice the rate with second-order antiderivative
// antialiasing, and a 10 Hz DC blocker.
class SLO100Preamp {
public:
    SLO100Preamp(int blockSize, float sampleRate);
    void process(const float* first, const float* last, float* out);
    // The knob unclamped for the bright shelf (its tapers clamp), held to 0..1 for the network.
    void setGain(float knob, bool init);

private:
    int blockSize_;
    OnePoleLag dcBlocker1_;
    SVLowShelf inputShelf_;
    SVHighShelf brightShelf_;
    OnePoleLag dcBlocker2_;
    OnePoleLpf lowPass2_;
    SVLowShelf shelf90_;
    SVBell bell205_;
    SVHighShelf shelf12k_;
    OnePoleLag dcBlocker3_;
    OnePoleLpf lowPass3_;
    SVHighShelf shelf9k_;
    OnePoleLpf lowPass4_;
    OnePoleLag outputDcBlocker_;
    SLO100GainNetwork gainNetwork_;
    SmoothedValue bright_;
    std::array<TaperPiecewiseLinear, 3> brightTapers_;
    // The first three triodes' curves, in single precision, each stage with its work buffer of five
    // times the block.
    CurveStage<CubicSpline<21, float>> stage1_;
    CurveStage<CubicSpline<33, float>> stage2_;
    CurveStage<CubicSpline<37, float>> stage3_;
    double stage4Rows_[256][4];
    CurveStageAD2<255> stage4_;
    std::vector<float> fiveTimes_;
    std::vector<float> twoTimes_;
    std::vector<float> base_;
    UpDownSampler::UpSampleFilter510 up5_;
    UpDownSampler::UpSampleFilter510 down5_;
    UpDownSampler::UpSampleFilter28 up2_;
    UpDownSampler::UpSampleFilter28 down2_;
};

// The tone stack and volume: a third-order network of the bass, mid and treble pots (closed form,
// recomputed every sample from the glided positions, bilinear transform, direct form I in double),
// a treble-dependent dip at 2050 Hz, x1.2 and the volume. It passes no DC.
class SLO100Tonestack {
public:
    SLO100Tonestack(int blockSize, float sampleRate);
    // Knobs held to 0.0001 .. 0.9999 (NaN as 0.0001).
    void setBass(float knob, bool init);
    void setMid(float knob, bool init);
    void setTreb(float knob, bool init);
    void setVolume(float knob, bool init);
    void process(const float* in, float* out);
    void reset();

    // The network at bass, mid and treble positions.
    static CircuitSection<3>::Analog network(double l, double m, double t);

private:
    int blockSize_;
    SVBell dip_;
    std::array<SmoothedValue, 5> smoothers_; // bass, mid, treble, volume, dip dB
    std::array<TaperPiecewiseLinear, 5> tapers_;
    CircuitSection<3> section_;
    double last_[3] = {-1.0, -1.0, -1.0};
    float lastDipDb_ = 1.0f;
};

// The output depth and presence equaliser, after the sag: knob tapers onto state-variable filters,
// smoothed per block (the feed-forward one ahead of the power tube is SLO100DepthPresenceFF).
class SLO100DepthPresenceEQ {
public:
    SLO100DepthPresenceEQ(int blockSize, float sampleRate);
    // Held to 0..1 (NaN as 0).
    void setPresence(float knob, bool init);
    void setDepth(float knob, bool init);
    void process(float* block);

private:
    int blockSize_;
    std::array<SmoothedValue, 12> smoothers_;
    std::array<TaperPiecewiseLinear, 12> tapers_;
    SVBell bell_;
    SVLowShelf lowShelf_;
    SVHighShelf highShelf_;
    SVBell depthBell_;
    SVBell bassBell_;
};

// The power amp: the feed-forward equaliser, the power tube at five times the rate (the 5x filters
// run over the block in chunks, side by side one chunk apart), a 10 Hz DC blocker. Its output is in
// the curve's volts, about -47 .. +49.
class SLO100PowerAmp {
public:
    SLO100PowerAmp(int blockSize, float sampleRate);
    void setPresence(float knob, bool init) { feedForward_.setPresence(knob, init); }
    void setDepth(float knob, bool init) { feedForward_.setDepth(knob, init); }
    void process(const float* first, const float* last, float* out);

private:
    int blockSize_;
    OnePoleLag dcBlocker_;
    SLO100DepthPresenceFF feedForward_;
    // The power tube's curve in single precision, read through its stage (its settings record and
    // work buffer carried, the bias shift not run).
    CurveStage<CubicSpline<53, float>> tube_;
    UpDownSampler::UpSampleFilter510SBS up_;
    UpDownSampler::UpSampleFilter510SBS down_;
    std::vector<float> work_;
    std::vector<float> fiveTimes_;
};
