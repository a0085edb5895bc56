#include "amp/JCM800BVS/JCM800BVS.h"
#include "common/WidenedSpline.h"

#include "amp/common/CurveBlocks.h"

#include <cmath>

#include "amp/common/StageHelpers.h"
#include "amp/common/ThreeKnobTonestack.h"
#include "dsp4-math/BiQuadSeries.h"
#include "dsp4-math/SVChainLanes.h"
#include "dsp4-math/SVStep.h"
#include "tables/EndpointList.h"
#include "tables/JCM800BVSTables.h"
#include "tables/fitted/DiezelVh4Ch3Curves.h"
#include "tables/fitted/JCM800BVSCurves.h"

namespace {

// The double splines' input ranges in double, as the splines hold them (widened_spline::splineOf
// says why the tables' float ranges will not do).
constexpr double kSplitterALo = -3.5012881;
constexpr double kSplitterAHi = 6.8964877;
constexpr double kSplitterBLo = -3.4995191;
constexpr double kSplitterBHi = 6.6168544;

constexpr int kFactor = 4;
constexpr float kStage1InputLevel = 7.4989f;
constexpr float kPowerDriveScale = 0.03801894f; // 10^-1.42
// The splitter halves' settings record at the power amp's rate (threshold 1, both times 0, 1 dB),
// which nothing reads.
CurveStageSettings splitterSettings(float rate) {
    return CurveStageSettings(1.0f, 0.0f, 0.0f, 1.0f, rate, 1.0f, 1.0f);
}

constexpr float kTubeThreshold = 43.9f;

// The tubes' bias shift at the power amp's rate: charge 1.62 ms, discharge 6.34 ms, relaxing
// towards 0 (recovery level = threshold 43.9); the 1 dB gain and the levels are carried, not read.
CurveStageSettings tubeSettings(float rate) {
    return CurveStageSettings(kTubeThreshold, 0.00162f, 0.00634f, 1.0f, rate, kTubeThreshold, kTubeThreshold);
}

PiecewiseCubic tubeCurve(const tables::FittedPiecewiseCubic<10>& curve) {
    return PiecewiseCubic(PiecewiseCubic::kWithEndRows, curve.rows, curve.breakpoints, curve.scale, curve.lo, curve.hi);
}

// A tone-stack knob held within its range. NaN reads as the lowest end: a NaN target would stay in its
// smoother for good and reach every coefficient of the stack.
float held(float value, float lowest, float highest) {
    if (!(value > lowest)) {
        return lowest;
    }
    return value < highest ? value : highest;
}

} // namespace

JCM800BVSPreampStage1::JCM800BVSPreampStage1(int length, float rate)
    : length_(length > 0 ? length : 0), topCut_(-3.75f, 20000.0f, 0.13f, rate), shelf_(-7.0f, 170.0f, 0.48f, rate),
      curve_(splineOf(tables::kJCM800BVSPreampCurve1)), dcBlocker_(5.0f, rate, 0.0f) {}

void JCM800BVSPreampStage1::process(float* block, int count) {
    const int total = count < length_ ? count : length_;
    if (total <= 0) {
        return;
    }
    // The input level and the two filters in series in skewed vector lanes, the curve four samples a
    // vector (a NaN read as 0), the DC blocker on a local copy of its state.
    for (int i = 0; i < total; ++i) {
        block[i] *= kStage1InputLevel;
    }
    processSVChain<2>({&topCut_, &shelf_}, block, total);
    curve_.calcBlock(block, block, total, true);
    OnePoleLag::HighPassStep dc(dcBlocker_);
    for (int i = 0; i < total; ++i) {
        block[i] = dc(block[i]);
    }
    dc.store(dcBlocker_);
}

JCM800BVSPreampStage2::JCM800BVSPreampStage2(int length, float rate)
    : length_(length > 0 ? length : 0), preamp_(rate / static_cast<float>(length_ > 0 ? length_ : 1)), network_(rate),
      curve_(splineOf(tables::kJCM800BVSPreampCurve2)), dcBlocker_(5.0f, rate, 0.0f) {
    taper_.init(tables::endpoints(tables::kJCM800BVSPreampTaper));
    updateNetwork(0.5);
}

void JCM800BVSPreampStage2::setPreamp(float value, bool immediate) {
    // As it comes: the preamp taper takes it within 0..1 once a block.
    preamp_.setTarget(ampstage::finiteControl(value), immediate);
}

void JCM800BVSPreampStage2::updateNetwork(double p) {
    const double n2 = 331350.0 * (p - p * p), n1 = 1.83135e9 * p - 1.5e9 * p * p, n0 = 1.5e12 * p;
    const double d2 = 12743.721 + 327102.093 * p - 339845.814 * p * p;
    const double d1 = 1106783721.0 + 1475165814.0 * p - 2.22936e9 * p * p;
    const double d0 = 2.26269e12 + 1.50846e12 * p - 1e12 * p * p;
    network_.setAnalog({n0, n1, n2}, {d0, d1, d2});
}

void JCM800BVSPreampStage2::stepControls() {
    updateNetwork(taper_.calc(preamp_.process()));
}

void JCM800BVSPreampStage2::process(float* block, int count) {
    const int total = count < length_ ? count : length_;
    if (total <= 0) {
        return;
    }
    // The network in double, sample by sample on a local copy of its states, then the curve and the
    // DC blocker.
    CircuitSection<2>::DividingSteps network(network_);
    for (int i = 0; i < total; ++i) {
        block[i] = static_cast<float>(network(block[i]));
    }
    network.store(network_);
    curve_.calcBlock(block, block, total, true);
    OnePoleLag::HighPassStep dc(dcBlocker_);
    for (int i = 0; i < total; ++i) {
        block[i] = dc(block[i]);
    }
    dc.store(dcBlocker_);
}

JCM800BVSPreampStage3::JCM800BVSPreampStage3(int length, float rate)
    : length_(length > 0 ? length : 0), curve_(splineOf(tables::kJCM800BVSPreampCurve3)), dcBlocker_(5.0f, rate, 0.0f) {
    // (1.557345e8 s + 7.05e11) / (1851.85451295 s^2 + 246998499.81 s + 1.8110959e12), fixed, so it
    // runs as a float biquad: the section's transform, normalised and stored a1, a2, b2, b1, b0.
    const double k = 2.0 * static_cast<double>(rate);
    const CircuitSection<2>::Polynomial b = CircuitSection<2>::bilinear({7.05e11, 1.557345e8, 0.0}, k);
    const CircuitSection<2>::Polynomial a = CircuitSection<2>::bilinear({1.8110959e12, 246998499.81, 1851.85451295}, k);
    const double coefficients[5] = {a[1] / a[0], a[2] / a[0], b[2] / a[0], b[1] / a[0], b[0] / a[0]};
    float stored[5];
    for (int i = 0; i < 5; ++i) {
        stored[i] = static_cast<float>(coefficients[i]);
    }
    network_.setCoefficients(stored);
}

void JCM800BVSPreampStage3::process(float* block, int count) {
    const int total = count < length_ ? count : length_;
    if (total <= 0) {
        return;
    }
    BiQuad::Step network(network_);
    for (int i = 0; i < total; ++i) {
        block[i] = network(block[i]);
    }
    network.store(network_);
    curve_.calcBlock(block, block, total, true);
    OnePoleLag::HighPassStep dc(dcBlocker_);
    for (int i = 0; i < total; ++i) {
        block[i] = dc(block[i]);
    }
    dc.store(dcBlocker_);
}

JCM800BVSPreamp::JCM800BVSPreamp(int length, float rate)
    : length_(length > 0 ? length : 0), stage1_(length_, rate), stage2_(length_, rate), stage3_(length_, rate) {}

void JCM800BVSPreamp::process(float* block) {
    stepControls();
    process(block, length_);
}

void JCM800BVSPreamp::process(float* block, int count) {
    // Each stage over the part in turn; every stage sees its samples one after another.
    stage1_.process(block, count);
    stage2_.process(block, count);
    stage3_.process(block, count);
}

JCM800BVSTonestack::JCM800BVSTonestack(int blockSize, float sampleRate)
    : blockSize_(blockSize > 0 ? blockSize : 0), bass_(sampleRate), mid_(sampleRate), treble_(sampleRate),
      master_(sampleRate), network_(sampleRate), masterShelf_(0.0f, 3000.0f, 3.0f, sampleRate),
      lowPeak_(3.0f, 125.0f, 0.3f, sampleRate), notch_(-22.25f, 7228.0f, 1.5f, sampleRate),
      topLift_(19.0f, 20000.0f, 0.707f, sampleRate) {
    bassTaper_.init(tables::endpoints(tables::kJCM800BVSBassTaper));
    midTaper_.init(tables::endpoints(tables::kJCM800BVSMidTaper));
    trebleTaper_.init(tables::endpoints(tables::kJCM800BVSTrebleTaper));
    masterTaper_.init(tables::endpoints(tables::kJCM800BVSMasterTaper));
    masterShelfAmplitude_.init(tables::endpoints(tables::kJCM800BVSMasterShelfGain));
    trebleOutputFactor_.init(tables::endpoints(tables::kJCM800BVSTrebleOutputGain));
    midOutputFactor_.init(tables::endpoints(tables::kJCM800BVSMidOutputGain));
    weightFirstTenth_.init(tables::endpoints(tables::kJCM800BVSLowTrebleWeightA));
    weightSecondTenth_.init(tables::endpoints(tables::kJCM800BVSLowTrebleWeightB));
    notchDepthScale_.init(tables::endpoints(tables::kJCM800BVSMasterPeakDepth));
    notchFreqHz_.init(tables::endpoints(tables::kJCM800BVSMasterPeakFreq));
    network_.setAnalog(threeKnobToneNetwork(0.5, 0.5, 0.5, 0.5));
}

void JCM800BVSTonestack::setBass(float value, bool immediate) {
    bass_.setTarget(bassTaper_.calc(held(value, 1e-10f, 0.9999f)), immediate);
}
void JCM800BVSTonestack::setMid(float value, bool immediate) {
    mid_.setTarget(held(value, 0.0001f, 0.9999f), immediate);
}
void JCM800BVSTonestack::setTreb(float value, bool immediate) {
    treble_.setTarget(held(value, 0.0001f, 0.9999f), immediate);
}
void JCM800BVSTonestack::setMasterVolume(float value, bool immediate) {
    master_.setTarget(held(value, 0.0001f, 0.9999f), immediate);
}

bool JCM800BVSTonestack::rests() const {
    if (!designed_) {
        return false;
    }
    const SmoothedValue* smoothers[4] = {&bass_, &mid_, &treble_, &master_};
    for (int k = 0; k < 4; ++k) {
        if (!smoothers[k]->isSettled() || !(smoothers[k]->getCurrent() == applied_[k])) {
            return false;
        }
    }
    return true;
}

void JCM800BVSTonestack::process(float* block) {
    if (rests()) {
        // The smoothed positions stay at the ones the filters were set for: the per-sample loop's
        // steps without its checks, the corrections as series passes around the level.
        network_.processDividing(block, blockSize_);
        processBiQuadSeries<2>({&masterShelf_, &lowPeak_}, block, blockSize_);
        const float level = level_;
        for (int i = 0; i < blockSize_; ++i) {
            block[i] *= level;
        }
        processBiQuadSeries<2>({&notch_, &topLift_}, block, blockSize_);
        return;
    }
    for (int i = 0; i < blockSize_; ++i) {
        const std::array<float, 4> now = {bass_.process(), mid_.process(), treble_.process(), master_.process()};
        const float b = now[0], m = now[1], t = now[2], v = now[3];
        // Recomputed at every sample whose smoothed positions differ from those the filters were set
        // for: at unchanged positions the recomputation gives the same coefficients bit for bit, and
        // running it on every sample regardless would cost the unit about 64 % more instructions a
        // block, far past what each unit may spend.
        if (!designed_ || now != applied_) {
            // In the stack's order: the network, the master shelf, the level after the 125 Hz peak, the
            // low-treble weight, then the notch's gain, the top lift's gain and last the notch's frequency.
            network_.setAnalog(threeKnobToneNetwork(b, midTaper_.calc(m), trebleTaper_.calc(t), masterTaper_.calc(v)));
            masterShelf_.setGainLinear(masterShelfAmplitude_.calc(v));
            level_ = trebleOutputFactor_.calc(t) * midOutputFactor_.calc(m);
            // The two weight lists only matter below treble 0.1999: from there on the weight is 0 and
            // both corrections are flat, so they are not looked up (the weight is the same 0 either way).
            const float weight =
                t < 0.1999f
                    ? tables::lowTrebleCorrectionWeight(t, weightFirstTenth_.calc(m), weightSecondTenth_.calc(m))
                    : 0.0f;
            notch_.setGain(weight * -22.25f * notchDepthScale_.calc(v));
            topLift_.setGain(weight * 19.0f);
            notch_.setFreq(notchFreqHz_.calc(v));
            applied_ = now;
            designed_ = true;
        }
        float s = static_cast<float>(network_.processSample(block[i]));
        s = masterShelf_.processSample(s);
        s = lowPeak_.processSample(s) * level_;
        s = notch_.processSample(s);
        block[i] = topLift_.processSample(s);
    }
}

JCM800BVSPowerAmp::JCM800BVSPowerAmp(int length, float rate)
    : length_(length > 0 ? length : 0), bell_(tables::kJCM800BVSPresenceBellGainDb[0], 20000.0f, 0.17f, rate),
      lowShelf_(tables::kJCM800BVSPresenceLowShelfGainDb[0], tables::kJCM800BVSPresenceLowShelfFreq[0], 0.49f, rate),
      highShelf_(0.0f, 8000.0f, 0.5f, rate),
      splitterA_(splitterSettings(rate), widened_spline::splineOf<50, tables::kJCM800BVSSplitterCurveA>(kSplitterALo, kSplitterAHi), 1, length_),
      splitterB_(splitterSettings(rate), widened_spline::splineOf<50, tables::kJCM800BVSSplitterCurveB>(kSplitterBLo, kSplitterBHi), 1, length_),
      tubeA_(tubeSettings(rate), tubeCurve(tables::kVh4Ch3TubeCurveA), 1, length_),
      tubeB_(tubeSettings(rate), tubeCurve(tables::kVh4Ch3TubeCurveB), 1, length_),
      dcBlocker_(5.0f, rate, 0.0f) {
    driveFactor_.init(tables::endpoints(tables::kJCM800BVSPresenceInputGain));
    bellGainDb_.init(tables::endpoints(tables::kJCM800BVSPresenceBellGainDb));
    lowShelfGainDb_.init(tables::endpoints(tables::kJCM800BVSPresenceLowShelfGainDb));
    lowShelfFreqHz_.init(tables::endpoints(tables::kJCM800BVSPresenceLowShelfFreq));
    highShelfGainDb_.init(tables::endpoints(tables::kJCM800BVSPresenceHighShelfGainDb));
    presenceSmoothers_.reserve(5);
    for (std::size_t i = 0; i < 5; ++i) {
        presenceSmoothers_.emplace_back(rate / static_cast<float>(length_ > 0 ? length_ : 1));
    }
}

void JCM800BVSPowerAmp::setPresence(float value, bool immediate) {
    const TaperPiecewiseLinear* const tapers[5] = {&driveFactor_, &bellGainDb_, &lowShelfGainDb_, &lowShelfFreqHz_,
                                                   &highShelfGainDb_};
    for (std::size_t i = 0; i < 5; ++i) {
        presenceSmoothers_[i].setTarget(tapers[i]->calc(value), immediate);
    }
}

void JCM800BVSPowerAmp::process(float* block) {
    stepControls();
    process(block, length_);
}

void JCM800BVSPowerAmp::stepControls() {
    drive_ = presenceSmoothers_[0].process();
    bell_.setGainDB(presenceSmoothers_[1].process());
    const float lowGainDb = presenceSmoothers_[2].process();
    lowShelf_.setAllParameters(lowGainDb, presenceSmoothers_[3].process(), 0.49f);
    highShelf_.setGainDB(presenceSmoothers_[4].process());
}

void JCM800BVSPowerAmp::process(float* block, int count) {
    const int total = count < length_ ? count : length_;
    if (total <= 0) {
        return;
    }
    // The presence filters in series in skewed vector lanes with the drive scale after them, then
    // per span the splitter curves four samples a vector, the tubes' bias steps and their curves
    // four samples a vector, and the sum into the DC blocker: each stage's arithmetic in its order,
    // every stage seeing its samples in turn.
    const float drive = drive_;
    for (int i = 0; i < total; ++i) {
        block[i] *= drive;
    }
    processSVChainScaled<3>({&bell_, &lowShelf_, &highShelf_}, block, total, kPowerDriveScale);
    OnePoleLag::HighPassStep dcBlocker(dcBlocker_);
    constexpr int kSpan = 256;
    alignas(16) float halfA[kSpan];
    alignas(16) float halfB[kSpan];
    for (int start = 0; start < total; start += kSpan) {
        const int n = total - start < kSpan ? total - start : kSpan;
        float* const x = block + start;
        pushPullHalves(x, splitterA_.curve(), splitterB_.curve(), tubeA_, tubeB_, halfA, halfB, n);
        for (int i = 0; i < n; ++i) {
            x[i] = dcBlocker(halfA[i] + halfB[i] - kRestLevel);
        }
    }
    dcBlocker.store(dcBlocker_);
}

JCM800BVSOutputEq::JCM800BVSOutputEq(int blockSize, float sampleRate)
    : blockSize_(blockSize > 0 ? blockSize : 0), lowShelf_(-2.8f, 294.0f, 1.305829f, sampleRate),
      highLowShelf_(2.89f, 3517.0f, 0.899304f, sampleRate), notch_(-6.54f, 5107.0f, 12.70479f, sampleRate),
      peak_(2.62f, 7403.0f, 1.393497f, sampleRate), topCut_(-9.08f, 10204.0f, 0.795375f, sampleRate) {}

void JCM800BVSOutputEq::process(float* block) {
    processBiQuadSeries<5>({&lowShelf_, &highLowShelf_, &notch_, &peak_, &topCut_}, block, blockSize_);
    for (int i = 0; i < blockSize_; ++i) {
        block[i] *= outputGain_;
    }
}

JCM800BVS::JCM800BVS(int blockSize, float sampleRate)
    : sampleRate_(sampleRate), blockSize_(blockSize > 0 ? blockSize : 0),
      mono_(static_cast<std::size_t>(blockSize_), 0.0f), oversampledLength_(kFactor * blockSize_),
      preampSampler_(blockSize_, kFactor, 10), preampBuffer_(static_cast<std::size_t>(oversampledLength_), 0.0f),
      powerSampler_(blockSize_, kFactor, 10), powerBuffer_(static_cast<std::size_t>(oversampledLength_), 0.0f),
      preamp_(oversampledLength_, kFactor * sampleRate), tonestack_(blockSize_, sampleRate),
      powerAmp_(oversampledLength_, kFactor * sampleRate), supply_(0.068f, 0.1f, 56.0f, 2.0f, sampleRate, 1.0f),
      outputEq_(blockSize_, sampleRate) {}

void JCM800BVS::process(float* buffer) {
    const int n = blockSize_;
    if (n == 0) {
        return;
    }
    float* over = preampBuffer_.data();
    // Both oversampled stages step their controls once a block and then run over the whole block
    // between their resampling filters.
    preampSampler_.getUpsampler().upsample(buffer, over, n, kFactor);
    preamp_.stepControls();
    preampSampler_.getUpFilter()->process(over, over + oversampledLength_, over);
    preamp_.process(over, oversampledLength_);
    preampSampler_.getDownFilter()->process(over, over + oversampledLength_, over);
    preampSampler_.getDownsampler().downsample(over, buffer, n, kFactor);

    tonestack_.process(buffer);

    over = powerBuffer_.data();
    powerSampler_.getUpsampler().upsample(buffer, over, n, kFactor);
    powerAmp_.stepControls();
    powerSampler_.getUpFilter()->process(over, over + oversampledLength_, over);
    powerAmp_.process(over, oversampledLength_);
    powerSampler_.getDownFilter()->process(over, over + oversampledLength_, over);
    powerSampler_.getDownsampler().downsample(over, buffer, n, kFactor);

    for (int i = 0; i < n; ++i) {
        buffer[i] = supply_.process(buffer[i]) * kSagLevel;
    }
    outputEq_.process(buffer);
    for (int i = 0; i < n; ++i) {
        buffer[i] = -buffer[i];
    }
}
