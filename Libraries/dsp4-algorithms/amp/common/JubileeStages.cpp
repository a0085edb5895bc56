#include "amp/common/JubileeStages.h"

#include "amp/common/CurveBlocks.h"

#include <algorithm>
#include <cmath>

#include "amp/common/StageHelpers.h"
#include "amp/common/ToneControls.h"
#include "dsp4-math/OnePoleMath.h"
#include "dsp4-math/VectorOps.h"
#include "tables/JubileeTables.h"
#include "tables/PowerSupplyConstants.h"
#include "tables/fitted/DiezelVh4Ch3Curves.h"
#include "tables/fitted/JubileeCurves.h"

// The power-supply gain of this amp, the single-precision power 10^(dB/20) taken at start-up: the
// detector input gain of its PowerSupply2, read once by the supply's constructor.
namespace tables {
const float kJubileePowerSupplyGain = std::pow(10.0f, 0.0f);
} // namespace tables

namespace {

constexpr int kFactor = JubileePreampSteps<JubileePreamp>::kFactor;
constexpr float kOneEleventh = 0.09090909f;
constexpr float kTubeThreshold = 43.9f;

PiecewiseCubic withEnds(const tables::FittedPiecewiseCubic<10>& curve, float scale) {
    return PiecewiseCubic(PiecewiseCubic::kWithEndRows, curve.rows, curve.breakpoints, scale, curve.lo, curve.hi);
}

const tables::FittedPiecewiseCubic<10>& triodeFor(float limit) {
    if (limit >= 30.0f) {
        return tables::kJubileeTriode40Curve;
    }
    if (limit >= 19.9f) {
        return tables::kJubileeTriode20Curve;
    }
    return limit >= 15.0f ? tables::kJubileeLeadTriodeCurve : tables::kJubileeTriode10Curve;
}

template <typename Filter> void run(Filter& filter, float* first, float* last) {
    filter.process(first, last, first);
}

void run(SosCascade5Record& cascade, float* first, float* last) {
    processSosCascade5(cascade, first, last, first);
}

void run(OnePoleLag& highPass, float* first, float* last) {
    highPass.processHighPass(first, last, first);
}

// A curve stage over the oversampled block in place: the block into the stage's work buffer (a NaN
// read as 0, since it would otherwise pass into the coupling filters after the curve and stay in
// their state for good), then the curve's processBlockWithEnds over the work buffer into the
// block (the clamped first triode clamps there).
void run(JubileeStage& stage, float* first, float* last) {
    stage.processWithEnds(first, last, first);
}

// A later triode: the curve with end segments for its range, times its scale.
JubileeStage triode(float limit, float scale, int blockSize) {
    return JubileeStage(CurveStageSettings(), withEnds(triodeFor(limit), scale), kFactor, blockSize);
}

// The first triode: the eight-segment curve clamped to its range, times its scale.
JubileeStage firstTriode(float scale, int blockSize) {
    return JubileeStage(CurveStageSettings(),
                        PiecewiseCubic(tables::kJubileeFirstCurve.rows, tables::kJubileeFirstCurve.breakpoints, scale,
                                       tables::kJubileeFirstCurve.lo, tables::kJubileeFirstCurve.hi),
                        kFactor, blockSize);
}

int positive(int blockSize) {
    return blockSize > 0 ? blockSize : 0;
}

// A fixed gain of the chain over the oversampled block, in place.
void scaled(float* first, float* last, float gain) {
    for (float* x = first; x != last; ++x) {
        *x *= gain;
    }
}

} // namespace

template <typename P> void JubileePreampSteps<P>::setGain(float value, bool immediate) {
    setOneDliControl(self().gain_, value, self().oversampledRate_, immediate);
}

// Each input sample three times in a row, as upsample3x holds them, with a NaN input held as 0 so
// that one bad sample cannot stay in the cascade states for good.
template <typename P> void JubileePreampSteps<P>::hold(const float* in) {
    P& p = self();
    float* w = p.work_.data();
    for (int i = 0; i < p.blockSize_; ++i) {
        w[kFactor * i] = w[kFactor * i + 1] = w[kFactor * i + 2] = flushNaN(in[i]);
    }
}

template <typename P> void JubileePreampSteps<P>::front(float* first, float* last) {
    P& p = self();
    run(p.inputShelf_, first, last);
    p.inputLowPass_.processBlock(first, last, first);
    run(p.stage1_, first, last);
    run(p.coupling_, first, last);
    p.gain_.processBlock(first, last, first);
}

template <typename P> void JubileePreampSteps<P>::back(float* out) {
    P& p = self();
    const float* w = p.work_.data();
    float* o = p.output_.data();
    downsample3x(w, w + kFactor * p.blockSize_, o);
    p.outputCoupling_.processHighPass(o, o + p.blockSize_, out);
}

template <typename P>
template <typename Chain>
void JubileePreampSteps<P>::around(const float* in, float* out, Chain&& chain) {
    P& p = self();
    hold(in);
    float* first = p.work_.data();
    float* last = first + kFactor * p.blockSize_;
    processSosCascade5(p.antiImaging_, first, last, first);
    front(first, last);
    chain(first, last);
    processSosCascade5(p.antiAliasing_, first, last, first);
    back(out);
}

template <typename P> void JubileePreampSteps<P>::resetShared() {
    P& p = self();
    p.antiImaging_.reset();
    p.antiAliasing_.reset();
    p.inputShelf_.reset();
    p.inputLowPass_.setState(0.0f);
    p.coupling_.reset();
    p.gain_.reset();
    p.gain_.snapGains();
    p.outputCoupling_.reset();
}

JubileePreamp::JubileePreamp(int blockSize, float sampleRate)
    : blockSize_(positive(blockSize)), oversampledRate_(kFactor * sampleRate),
      work_(static_cast<std::size_t>(kFactor * blockSize_), 0.0f), output_(static_cast<std::size_t>(blockSize_), 0.0f),
      inputShelf_(-6.0f, 200.0f, 0.48f, oversampledRate_), inputLowPass_(10000.0f, oversampledRate_),
      stage1_(firstTriode(0.8754f, blockSize_)), coupling_(10.0f, oversampledRate_, 0.0f),
      gain_(tables::kJubileeGainTable, blockSize_, oversampledRate_), lowShelf_(-10.0f, 60.0f, 0.48f, oversampledRate_),
      highShelf1_(-0.8f, 420.0f, 0.5f, oversampledRate_), stage2_(triode(40.0f, 1.4188f, blockSize_)),
      coupling2_(10.0f, oversampledRate_, 0.0f), highShelf2_(-1.2f, 1400.0f, 0.5f, oversampledRate_),
      stage3_(triode(20.0f, 1.1497f, blockSize_)), coupling3_(8.0f, oversampledRate_, 0.0f),
      stage4_(triode(10.0f, 0.72862f, blockSize_)), outputCoupling_(10.0f, sampleRate, 0.0f) {
    setGain(0.5f, true);
}

void JubileePreamp::process(const float* in, float* out) {
    around(in, out, [this](float* w, float* end) {
        // Each state-variable shelf is its own pass of the filter's block process over the block.
        run(lowShelf_, w, end);
        run(highShelf1_, w, end);
        run(stage2_, w, end);
        run(midFilter_, w, end);
        run(coupling2_, w, end);
        scaled(w, end, JubileePreamp::kAfterStage2);
        run(highShelf2_, w, end);
        run(stage3_, w, end);
        run(coupling3_, w, end);
        scaled(w, end, kOneEleventh);
        run(stage4_, w, end);
    });
}

void JubileePreamp::reset() {
    resetShared();
    lowShelf_.reset();
    highShelf1_.reset();
    midFilter_.reset();
    coupling2_.reset();
    highShelf2_.reset();
    coupling3_.reset();
}

JubileeClipPreamp::JubileeClipPreamp(int blockSize, float sampleRate)
    : blockSize_(positive(blockSize)), oversampledRate_(kFactor * sampleRate),
      work_(static_cast<std::size_t>(kFactor * blockSize_), 0.0f), output_(static_cast<std::size_t>(blockSize_), 0.0f),
      inputLowPass_(10000.0f, oversampledRate_), stage1_(firstTriode(0.8754f, blockSize_)),
      coupling_(10.0f, oversampledRate_, 0.0f), gain_(tables::kJubileeGainTable, blockSize_, oversampledRate_),
      highShelf2_(-1.2f, 1400.0f, 0.5f, oversampledRate_), stage3_(triode(20.0f, 1.1497f, blockSize_)),
      coupling3_(8.0f, oversampledRate_, 0.0f), stage4_(triode(10.0f, 0.72862f, blockSize_)),
      outputCoupling_(10.0f, sampleRate, 0.0f), inputShelf_(-10.0f, 200.0f, 0.48f, oversampledRate_),
      clip_(static_cast<std::size_t>(kFactor * blockSize_), 0.0f), clipLowShelf_(-10.0f, 60.0f, 0.48f, oversampledRate_),
      clipHighShelf_(-0.8f, 420.0f, 0.5f, oversampledRate_), clipStageA_(triode(40.0f, 1.0501f, blockSize_)),
      clipCoupling_(10.0f, oversampledRate_, 0.0f), clipStageB_(triode(20.0f, 0.46969f, blockSize_)),
      clipLowPass_(12000.0f, oversampledRate_), rhythmClip_(1.0f, 0.0f, 0.02f, oversampledRate_) {
    // The rhythm-clip pair stands at its targets (1, 0) from the start, as it does after a reset.
    rhythmClip_.snap();
    setGain(0.5f, true);
}

void JubileeClipPreamp::process(const float* in, float* out) {
    around(in, out, [this](float* w, float* end) {
        // The clip section from the oversampled block into its own buffer B and back: the low shelf
        // from W into B, the high shelf and the gain over B, the first clip stage and its coupling,
        // then the second clip stage from B into W. Each shelf is its own pass of the filter's block
        // process.
        float* b = clip_.data();
        float* bEnd = b + (end - w);
        clipLowShelf_.process(w, end, b);
        run(clipHighShelf_, b, bEnd);
        scaled(b, bEnd, JubileeClipPreamp::kAfterShelves);
        run(clipStageA_, b, bEnd);
        run(clipCoupling_, b, bEnd);
        clipStageB_.processWithEnds(b, bEnd, w);
        clipLowPass_.processBlock(w, end, w);
        run(highShelf2_, w, end);
        run(stage3_, w, end);
        run(coupling3_, w, end);
        scaled(w, end, kOneEleventh);
        run(stage4_, w, end);
    });
}

void JubileeClipPreamp::reset() {
    resetShared();
    clipLowShelf_.reset();
    clipHighShelf_.reset();
    clipCoupling_.reset();
    clipLowPass_.setState(0.0f);
    highShelf2_.reset();
    coupling3_.reset();
    rhythmClip_.snap();
}

JubileeLeadPreamp::JubileeLeadPreamp(int blockSize, float sampleRate)
    : blockSize_(positive(blockSize)), oversampledRate_(kFactor * sampleRate),
      work_(static_cast<std::size_t>(kFactor * blockSize_), 0.0f), output_(static_cast<std::size_t>(blockSize_), 0.0f),
      inputShelf_(-12.0f, 200.0f, 0.48f, oversampledRate_), inputLowPass_(10000.0f, oversampledRate_),
      stage1_(firstTriode(1.5311f, blockSize_)), coupling_(10.0f, oversampledRate_, 0.0f),
      gain_(tables::kJubileeGainTable, blockSize_, oversampledRate_), leadHighPass_(0.0f, 28.0f, 0.4f, oversampledRate_),
      leadShelf_(-10.0f, 4200.0f, 0.38f, oversampledRate_), stage2_(triode(20.0f, 1.3627f, blockSize_)),
      coupling2_(10.0f, oversampledRate_, 0.0f), stage3_(triode(19.737791f, 0.48248f, blockSize_)),
      leadLowPass_(6000.0f, oversampledRate_), coupling3_(10.0f, oversampledRate_, 0.0f), leadMaster_(oversampledRate_),
      stage4_(triode(20.0f, 1.1686f, blockSize_)), coupling4_(8.0f, oversampledRate_, 0.0f),
      stage5_(triode(10.0f, 0.73761f, blockSize_)), outputCoupling_(10.0f, sampleRate, 0.0f) {
    setGain(0.5f, true);
}

void JubileeLeadPreamp::setMasterVolumeLead(float value, bool immediate) {
    constexpr float b = 0.00079432823f; // 10^-3.1
    constexpr float c = 0.82224265f;    // 10^-0.085
    const float held = value > b ? (value < c ? value : c) : b;
    const float level = b + (c - b) * held;
    leadMaster_.setTarget(level, immediate);
}

void JubileeLeadPreamp::process(const float* in, float* out) {
    around(in, out, [this](float* w, float* end) {
        // The state-variable high-pass and shelf each a pass of the filter's block process.
        run(leadHighPass_, w, end);
        run(leadShelf_, w, end);
        run(stage2_, w, end);
        run(coupling2_, w, end);
        run(stage3_, w, end);
        leadLowPass_.processBlock(w, end, w);
        run(coupling3_, w, end);
        // The lead master, one step of its smoother per oversampled sample, in sample order.
        for (float* x = w; x != end; ++x) {
            *x *= leadMaster_.process();
        }
        run(stage4_, w, end);
        run(coupling4_, w, end);
        scaled(w, end, kOneEleventh);
        run(stage5_, w, end);
    });
}

void JubileeLeadPreamp::reset() {
    resetShared();
    leadHighPass_.reset();
    leadShelf_.reset();
    coupling2_.reset();
    leadLowPass_.setState(0.0f);
    coupling3_.reset();
    coupling4_.reset();
    leadMaster_.setImmediate(leadMaster_.getTarget());
}

template class JubileePreampSteps<JubileePreamp>;
template class JubileePreampSteps<JubileeClipPreamp>;
template class JubileePreampSteps<JubileeLeadPreamp>;

namespace {

// A power tube's grid-bias settings: charge and release at three times the rate, threshold and
// reference 43.9, offset 0; setPowerAmpBias moves the threshold between levelA and levelB.
CurveStageSettings gridSettings(float sampleRate) {
    CurveStageSettings grid;
    grid.threshold = kTubeThreshold;
    grid.recoveryLevel = kTubeThreshold;
    const double rate = kFactor * static_cast<double>(sampleRate);
    grid.attackCoef = onepole::oneMinusExp(1.0 / (rate * 0.00162));
    grid.releaseCoef = onepole::oneMinusExp(1.0 / (rate * 0.00634));
    grid.levelA = 61.46f;
    grid.levelB = 26.34f;
    return grid;
}

} // namespace

JubileePowerAmp::JubileePowerAmp(int blockSize, float sampleRate)
    : blockSize_(blockSize > 0 ? blockSize : 0), sampleRate_(sampleRate),
      presence_(tables::kJubileePresenceTable, blockSize_, sampleRate),
      curveA_(CurveStageSettings(), withEnds(tables::kJubileeSplitterCurveA, 1.0f), kFactor, blockSize_),
      curveB_(CurveStageSettings(), withEnds(tables::kJubileeSplitterCurveB, 1.0f), kFactor, blockSize_),
      // The same power tubes as DiezelVh4Ch3's.
      biasA_(gridSettings(sampleRate), withEnds(tables::kVh4Ch3TubeCurveA, 1.0f), kFactor, blockSize_),
      biasB_(gridSettings(sampleRate), withEnds(tables::kVh4Ch3TubeCurveB, 1.0f), kFactor, blockSize_),
      dcBlocker_(10.0f, sampleRate, 0.0f) {
    // Not snapped: the gains glide from the network's start values to those of 0.6.
    presence_.calc(0.6f, sampleRate_);
}

void JubileePowerAmp::setPresence(float value) {
    presence_.calc(value, sampleRate_);
}

void JubileePowerAmp::setPowerAmpBias(float value) {
    // A non-finite bias would give a NaN or infinite threshold, which turns the grid stages' output,
    // and every later sample, into NaN for good; the last threshold stays.
    if (std::isfinite(value)) {
        for (CurveStageSettings* grid : {&biasA_.settings(), &biasB_.settings()}) {
            grid->threshold = grid->levelA + (grid->levelB - grid->levelA) * value;
        }
    }
}

void JubileePowerAmp::process(float* block) {
    // The two cascades and the DC blocker run on local copies, handed back after the block: the
    // same steps in the same order, but their states need not be reloaded after every write to
    // the block, which could otherwise alias them.
    UpDownSampler::UpSampleFilter310SBS up = up_;
    UpDownSampler::UpSampleFilter310SBS down = down_;
    OnePoleLag::HighPassStep dcBlocker(dcBlocker_);
    for (int i = 0; i < blockSize_; ++i) {
        // A NaN sample is read as 0: it would otherwise stay in the presence filter and the
        // cascades' states for good.
        const float a = presence_.process(flushNaN(block[i])) * 0.93123f;
        float y = 0.0f;
        for (int pass = 0; pass < kFactor; ++pass) {
            const float u = up.processSample(a);
            const float p = biasA_.evaluateBiasShift(curveA_.evaluate(u));
            const float q = biasB_.evaluateBiasShift(curveB_.evaluate(u));
            y = down.processSample(p + q - kRestLevel);
        }
        block[i] = dcBlocker(y);
    }
    up_ = up;
    down_ = down;
    dcBlocker.store(dcBlocker_);
}

void JubileePowerAmp::process(const float* first, const float* /*last*/, float* out) {
    if (out != first) {
        std::copy(first, first + blockSize_, out);
    }
    process(out);
}

// The four curve stages keep their grid charges: the tubes are not filters, and carry on.
void JubileePowerAmp::reset() {
    dcBlocker_.reset();
    up_.reset();
    down_.reset();
    presence_.reset();
    presence_.snapGains();
}

JubileeTonestack::JubileeTonestack(int blockSize, float sampleRate)
    : ThreeDliBiquad(tables::kJubileeToneStack.data(), blockSize, sampleRate) {}

JubileeOutputEq::JubileeOutputEq(int blockSize, float sampleRate)
    : blockSize_(blockSize > 0 ? blockSize : 0), bell1_(12.44f, 9274.9f, 0.3182461f, sampleRate),
      bell2_(2.51f, 243.84f, 1.6930693f, sampleRate), bell3_(-1.19f, 80.7f, 0.19024046f, sampleRate) {}

void JubileeOutputEq::process(const float* first, const float* /*last: blockSize samples*/, float* out) {
    // One sample at a time through the three sections in series, each sample the filter's block
    // process over that one sample.
    for (int i = 0; i < blockSize_; ++i) {
        out[i] = bell3_.processSample(bell2_.processSample(bell1_.processSample(first[i])));
    }
}

void JubileeOutputEq::reset() {
    bell1_.reset();
    bell2_.reset();
    bell3_.reset();
}

JubileePowerSupply::JubileePowerSupply(float sampleRate)
    : PowerSupply2(tables::kJubileeSagRows[1].attackSec, tables::kJubileeSagRows[1].releaseSec,
                   tables::kJubileeSagRows[1].threshold, tables::kJubileeSagRows[1].ratio, sampleRate,
                   tables::kJubileePowerSupplyGain) {}

template <typename Preamp>
JubileeChannel<Preamp>::JubileeChannel(int blockSize, float sampleRate, float level, float outputGain,
                                       float masterFloor)
    : blockSize_(blockSize > 0 ? blockSize : 0), sampleRate_(sampleRate), level_(level), preamp_(blockSize, sampleRate),
      supply_(sampleRate), powerAmp_(blockSize_, sampleRate), outputEq_(blockSize_, sampleRate),
      tone_(blockSize_, sampleRate), master_(sampleRate), work_(static_cast<std::size_t>(blockSize_), 0.0f),
      input_(static_cast<std::size_t>(blockSize_), 0.0f), outputGain_(outputGain), masterFloor_(masterFloor) {}

template <typename Preamp> void JubileeChannel<Preamp>::setSag(int value, bool /*immediate*/) {
    // The table has three rows: a setting outside 0..2 would read past it.
    const tables::JubileeSagRow& row = tables::kJubileeSagRows[std::clamp(value, 0, 2)];
    supply_.setAttackTime(row.attackSec);
    supply_.setReleaseTime(row.releaseSec);
    supply_.setThreshold(row.threshold);
    supply_.setRatio(row.ratio);
}

template <typename Preamp> void JubileeChannel<Preamp>::setMasterVolume(float value, bool immediate) {
    const float held = value > masterFloor_ ? (value < 1.0f ? value : 1.0f) : masterFloor_;
    const float level = 0.001f + 0.999f * held;
    master_.setTarget(level, immediate);
}

template <typename Preamp> void JubileeChannel<Preamp>::process(const float* first, const float* last, float* out) {
    const int n = static_cast<int>(std::min<std::ptrdiff_t>(last - first, blockSize_));
    if (n < blockSize_) {
        // The chain's stages run whole blocks; a short block is padded with silence.
        std::fill(out, out + (last - first), 0.0f);
    }
    float* w = work_.data();
    std::fill(w + n, w + blockSize_, 0.0f);
    for (int i = 0; i < n; ++i) {
        w[i] = first[i] * level_;
    }
    preamp_.process(w, w + blockSize_, w);
    tone_.process(w, w);
    for (int i = 0; i < blockSize_; ++i) {
        w[i] *= master_.process();
    }
    powerAmp_.process(w, w + blockSize_, w);
    supply_.processBlock(w, w + blockSize_, w);
    vectorScale(w, w, outputGain_, blockSize_);
    if (n == blockSize_) {
        outputEq_.process(w, w + blockSize_, out);
    } else {
        outputEq_.process(w, w + blockSize_, w);
        std::copy(w, w + n, out);
    }
}

template <typename Preamp> void JubileeChannel<Preamp>::reset() {
    preamp_.reset();
    supply_.reset();
    powerAmp_.reset();
    outputEq_.reset();
    tone_.reset();
    master_.setImmediate(master_.getTarget());
}

template class JubileeChannel<JubileePreamp>;
template class JubileeChannel<JubileeClipPreamp>;
template class JubileeChannel<JubileeLeadPreamp>;
