#include "amp/common/JubileeStages.h"

#include "amp/common/CurveBlocks.h"

#include <algorithm>
#include <cmath>

#include "amp/common/ToneControls.h"
#include "dsp4-math/SVChainLanes.h"
#include "dsp4-math/SVStep.h"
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

constexpr int kFactor = JubileePreampCore::kFactor;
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

void run(JubileeTriode& triode, float* first, float* last) {
    triode.process(first, last);
}

// A coupling's high-pass, then a gain, in one pass: each sample the block forms' arithmetic in turn.
void coupledScaled(OnePoleLag& coupling, float* first, float* last, float gain) {
    OnePoleLag::HighPassStep step(coupling);
    for (float* x = first; x != last; ++x) {
        *x = step(*x) * gain;
    }
    step.store(coupling);
}

} // namespace

JubileeTriode::JubileeTriode(float limit, float scale) : curve_(withEnds(triodeFor(limit), scale)) {}

void JubileeTriode::process(float* first, float* last) const {
    process(first, last, first);
}

void JubileeTriode::process(const float* first, const float* last, float* out) const {
    // Four values a vector, NaN read as 0 (bit for bit calcWithEnds(flushNaN(x))): a NaN would
    // otherwise pass into the coupling filters after the curve and stay in their state for good.
    curve_.calcBlockWithEndsNaNAsZero(first, out, static_cast<int>(last - first));
}

JubileePreampCore::JubileePreampCore(int blockSize, float sampleRate, float inputShelfDb, float firstScale)
    : blockSize_(blockSize > 0 ? blockSize : 0), oversampledRate_(kFactor * sampleRate),
      work_(static_cast<std::size_t>(kFactor * blockSize_), 0.0f),
      inputShelf_(inputShelfDb, 200.0f, 0.48f, oversampledRate_), inputLowPass_(10000.0f, oversampledRate_),
      firstCurve_(tables::kJubileeFirstCurve.rows, tables::kJubileeFirstCurve.breakpoints, firstScale,
                  tables::kJubileeFirstCurve.lo, tables::kJubileeFirstCurve.hi),
      coupling_(10.0f, oversampledRate_, 0.0f), gain_(tables::kJubileeGainTable, blockSize_, oversampledRate_),
      outputCoupling_(10.0f, sampleRate, 0.0f) {
    setGain(0.5f, true);
}

void JubileePreampCore::setGain(float value, bool immediate) {
    setOneDliControl(gain_, value, oversampledRate_, immediate);
}

// Each input sample three times in a row, as upsample3x holds them, with a NaN input held as 0 so
// that one bad sample cannot stay in the cascade states for good.
void JubileePreampCore::hold(const float* in) {
    float* w = work_.data();
    for (int i = 0; i < blockSize_; ++i) {
        w[kFactor * i] = w[kFactor * i + 1] = w[kFactor * i + 2] = flushNaN(in[i]);
    }
}

void JubileePreampCore::front(float* first, float* last) {
    // The shelf and the low-pass in one pass on local copies, the curve four values a vector.
    SVStep inputShelf(inputShelf_);
    OnePoleLpf inputLowPass = inputLowPass_;
    for (float* x = first; x != last; ++x) {
        *x = inputLowPass.process(inputShelf(*x));
    }
    inputShelf.store(inputShelf_);
    inputLowPass_ = inputLowPass;
    firstCurve_.calcBlock(first, first, static_cast<int>(last - first));
    run(coupling_, first, last);
    gain_.processBlock(first, last, first);
}

void JubileePreampCore::back(float* out) {
    const float* w = work_.data();
    downsample3x(w, w + kFactor * blockSize_, out);
    outputCoupling_.processHighPass(out, out + blockSize_, out);
}

void JubileePreampCore::reset() {
    antiImaging_.reset();
    antiAliasing_.reset();
    inputShelf_.reset();
    inputLowPass_.setState(0.0f);
    coupling_.reset();
    gain_.reset();
    gain_.snapGains();
    outputCoupling_.reset();
}

JubileePreamp::JubileePreamp(int blockSize, float sampleRate)
    : JubileePreampCore(blockSize, sampleRate, -6.0f, 0.8754f), lowShelf_(-10.0f, 60.0f, 0.48f, oversampledRate_),
      highShelf1_(-0.8f, 420.0f, 0.5f, oversampledRate_), stage2_(40.0f, 1.4188f),
      coupling2_(10.0f, oversampledRate_, 0.0f), highShelf2_(-1.2f, 1400.0f, 0.5f, oversampledRate_),
      stage3_(20.0f, 1.1497f), coupling3_(8.0f, oversampledRate_, 0.0f), stage4_(10.0f, 0.72862f) {}

void JubileePreamp::process(const float* in, float* out) {
    around(in, out, [this](float* w, float* end) {
        // The two shelves side by side in vector lanes a sample apart; the filters and gains between
        // two curves in one pass on local copies.
        processSVChain<2>({&lowShelf_, &highShelf1_}, w, static_cast<int>(end - w));
        run(stage2_, w, end);
        run(midFilter_, w, end);
        OnePoleLag::HighPassStep coupling2(coupling2_);
        SVStep highShelf2(highShelf2_);
        for (float* x = w; x != end; ++x) {
            *x = highShelf2(coupling2(*x) * JubileePreamp::kAfterStage2);
        }
        coupling2.store(coupling2_);
        highShelf2.store(highShelf2_);
        run(stage3_, w, end);
        coupledScaled(coupling3_, w, end, kOneEleventh);
        run(stage4_, w, end);
    });
}

void JubileePreamp::reset() {
    JubileePreampCore::reset();
    lowShelf_.reset();
    highShelf1_.reset();
    midFilter_.reset();
    coupling2_.reset();
    highShelf2_.reset();
    coupling3_.reset();
}

JubileeClipPreamp::JubileeClipPreamp(int blockSize, float sampleRate)
    : JubileePreampCore(blockSize, sampleRate, -10.0f, 0.8754f), clipLowShelf_(-10.0f, 60.0f, 0.48f, oversampledRate_),
      clipHighShelf_(-0.8f, 420.0f, 0.5f, oversampledRate_), clipStageA_(40.0f, 1.0501f),
      clipCoupling_(10.0f, oversampledRate_, 0.0f), clip_(static_cast<std::size_t>(kFactor * blockSize_), 0.0f),
      clipStageB_(20.0f, 0.46969f),
      clipLowPass_(12000.0f, oversampledRate_), highShelf2_(-1.2f, 1400.0f, 0.5f, oversampledRate_),
      stage3_(20.0f, 1.1497f), coupling3_(8.0f, oversampledRate_, 0.0f), stage4_(10.0f, 0.72862f),
      rhythmClip_(1.0f, 0.0f, 0.02f, oversampledRate_) {}

void JubileeClipPreamp::process(const float* in, float* out) {
    around(in, out, [this](float* w, float* end) {
        // The clip section from the oversampled block into its own buffer and back: the two shelves
        // side by side in vector lanes a sample apart, their gain after them, then the clip stages;
        // the filters between two curves in one pass on local copies.
        float* b = clip_.data();
        float* bEnd = b + (end - w);
        std::copy(w, end, b);
        processSVChainScaled<2>({&clipLowShelf_, &clipHighShelf_}, b, static_cast<int>(bEnd - b),
                                 JubileeClipPreamp::kAfterShelves);
        run(clipStageA_, b, bEnd);
        run(clipCoupling_, b, bEnd);
        clipStageB_.process(b, bEnd, w);
        OnePoleLpf lowPass = clipLowPass_;
        SVStep highShelf2(highShelf2_);
        for (float* x = w; x != end; ++x) {
            *x = highShelf2(lowPass.process(*x));
        }
        clipLowPass_ = lowPass;
        highShelf2.store(highShelf2_);
        run(stage3_, w, end);
        coupledScaled(coupling3_, w, end, kOneEleventh);
        run(stage4_, w, end);
    });
}

void JubileeClipPreamp::reset() {
    JubileePreampCore::reset();
    clipLowShelf_.reset();
    clipHighShelf_.reset();
    clipCoupling_.reset();
    clipLowPass_.setState(0.0f);
    highShelf2_.reset();
    coupling3_.reset();
    rhythmClip_.snap();
}

JubileeLeadPreamp::JubileeLeadPreamp(int blockSize, float sampleRate)
    : JubileePreampCore(blockSize, sampleRate, -12.0f, 1.5311f), leadHighPass_(0.0f, 28.0f, 0.4f, oversampledRate_),
      leadShelf_(-10.0f, 4200.0f, 0.38f, oversampledRate_), stage2_(20.0f, 1.3627f),
      coupling2_(10.0f, oversampledRate_, 0.0f), stage3_(19.737791f, 0.48248f), leadLowPass_(6000.0f, oversampledRate_),
      coupling3_(10.0f, oversampledRate_, 0.0f), leadMaster_(oversampledRate_), stage4_(20.0f, 1.1686f),
      coupling4_(8.0f, oversampledRate_, 0.0f), stage5_(10.0f, 0.73761f) {}

void JubileeLeadPreamp::setMasterVolumeLead(float value, bool immediate) {
    constexpr float b = 0.00079432823f; // 10^-3.1
    constexpr float c = 0.82224265f;    // 10^-0.085
    const float held = value > b ? (value < c ? value : c) : b;
    const float level = b + (c - b) * held;
    leadMaster_.setTarget(level, immediate);
}

void JubileeLeadPreamp::process(const float* in, float* out) {
    around(in, out, [this](float* w, float* end) {
        // The high-pass and the shelf side by side in vector lanes a sample apart; the filters and
        // gains between two curves in one pass on local copies.
        processSVChain<2>({&leadHighPass_, &leadShelf_}, w, static_cast<int>(end - w));
        run(stage2_, w, end);
        run(coupling2_, w, end);
        run(stage3_, w, end);
        OnePoleLpf lowPass = leadLowPass_;
        OnePoleLag::HighPassStep coupling3(coupling3_);
        SmoothedValue master = leadMaster_;
        for (float* x = w; x != end; ++x) {
            *x = coupling3(lowPass.process(*x)) * master.process();
        }
        leadLowPass_ = lowPass;
        coupling3.store(coupling3_);
        leadMaster_ = master;
        run(stage4_, w, end);
        coupledScaled(coupling4_, w, end, kOneEleventh);
        run(stage5_, w, end);
    });
}

void JubileeLeadPreamp::reset() {
    JubileePreampCore::reset();
    leadHighPass_.reset();
    leadShelf_.reset();
    coupling2_.reset();
    leadLowPass_.setState(0.0f);
    coupling3_.reset();
    coupling4_.reset();
    leadMaster_.setImmediate(leadMaster_.getTarget());
}

JubileePowerAmp::JubileePowerAmp(int blockSize, float sampleRate)
    : blockSize_(blockSize > 0 ? blockSize : 0), sampleRate_(sampleRate), dcBlocker_(10.0f, sampleRate, 0.0f),
      splitterA_(withEnds(tables::kJubileeSplitterCurveA, 1.0f)),
      splitterB_(withEnds(tables::kJubileeSplitterCurveB, 1.0f)),
      // The same power tubes as DiezelVh4Ch3's.
      tubeA_(withEnds(tables::kVh4Ch3TubeCurveA, 1.0f)), tubeB_(withEnds(tables::kVh4Ch3TubeCurveB, 1.0f)),
      presence_(tables::kJubileePresenceTable, blockSize_, sampleRate),
      over_(static_cast<std::size_t>(kFactor * blockSize_), 0.0f),
      halfA_(static_cast<std::size_t>(kFactor * blockSize_), 0.0f),
      halfB_(static_cast<std::size_t>(kFactor * blockSize_), 0.0f) {
    for (CurveStageSettings* grid : {&gridA_, &gridB_}) {
        grid->threshold = kTubeThreshold;
        grid->recoveryLevel = kTubeThreshold;
        grid->attackCoef = 1.0f - std::exp(-1.0f / (kFactor * sampleRate * 0.00162f));
        grid->releaseCoef = 1.0f - std::exp(-1.0f / (kFactor * sampleRate * 0.00634f));
        grid->levelA = 61.46f;
        grid->levelB = 26.34f;
    }
    presence_.calc(0.5f, sampleRate_);
    presence_.snapGains();
    presence_.calc(0.6f, sampleRate_);
}

void JubileePowerAmp::setPresence(float value) {
    presence_.calc(value, sampleRate_);
}

void JubileePowerAmp::setPowerAmpBias(float value) {
    // A non-finite bias would give a NaN or infinite threshold, which turns the grid stages' output,
    // and every later sample, into NaN for good; the last threshold stays.
    if (std::isfinite(value)) {
        for (CurveStageSettings* grid : {&gridA_, &gridB_}) {
            grid->threshold = grid->levelA + (grid->levelB - grid->levelA) * value;
        }
    }
}

void JubileePowerAmp::process(float* block) {
    const int n = blockSize_;
    float* w = over_.data();
    // A NaN sample is read as 0: it would otherwise stay in the presence filter and the cascades'
    // states for good.
    for (int i = 0; i < n; ++i) {
        block[i] = presence_.process(flushNaN(block[i])) * 0.93123f;
    }
    // The held samples through the anti-imaging cascade over the whole oversampled block, the tubes,
    // the anti-aliasing cascade over the whole block; the last of every three kept. Each cascade
    // sees its samples in order, so this is the cascades' one-sample step three times per input
    // sample, as the power amp runs them, bit for bit.
    Upsampler().upsample(block, w, n, kFactor);
    const int count = kFactor * n;
    float* last = w + count;
    processSosCascade5(antiImaging_, w, last, w);
    // The curves over the block four values a vector, the grids' bias steps between them.
    float* a = halfA_.data();
    float* b = halfB_.data();
    splitterA_.calcBlockWithEnds(w, a, count);
    splitterB_.calcBlockWithEnds(w, b, count);
    for (int j = 0; j < count; ++j) {
        a[j] = biasShiftStep(gridA_, a[j]);
        b[j] = biasShiftStep(gridB_, b[j]);
    }
    tubeA_.calcBlockWithEnds(a, a, count);
    tubeB_.calcBlockWithEnds(b, b, count);
    for (int j = 0; j < count; ++j) {
        w[j] = a[j] + b[j] - kRestLevel;
    }
    processSosCascade5(antiAliasing_, w, last, w);
    for (int i = 0; i < n; ++i) {
        block[i] = w[kFactor * i + kFactor - 1];
    }
    dcBlocker_.processHighPass(block, block + n, block);
}

void JubileePowerAmp::process(const float* first, const float* /*last*/, float* out) {
    if (out != first) {
        std::copy(first, first + blockSize_, out);
    }
    process(out);
}

void JubileePowerAmp::reset() {
    dcBlocker_.reset();
    antiImaging_.reset();
    antiAliasing_.reset();
    presence_.reset();
    presence_.snapGains();
}

JubileeTonestack::JubileeTonestack(int blockSize, float sampleRate)
    : ThreeDliBiquad(tables::kJubileeToneStack.data(), blockSize, sampleRate) {}

JubileeOutputEq::JubileeOutputEq(int blockSize, float sampleRate)
    : blockSize_(blockSize > 0 ? blockSize : 0), bell1_(12.44f, 9274.9f, 0.3182461f, sampleRate),
      bell2_(2.51f, 243.84f, 1.6930693f, sampleRate), bell3_(-1.19f, 80.7f, 0.19024046f, sampleRate) {}

void JubileeOutputEq::process(const float* first, const float* /*last: blockSize samples*/, float* out) {
    // Section by section over the block: each section sees its samples in order, so this is the
    // three sections in series sample by sample, bit for bit.
    bell1_.process(first, first + blockSize_, out);
    bell2_.process(out, out + blockSize_, out);
    bell3_.process(out, out + blockSize_, out);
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
    outputEq_.process(w, w + blockSize_, w);
    std::copy(w, w + n, out);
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
