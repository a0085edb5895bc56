#include "amp/PellumIV/PellumIV.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "amp/common/AmpBlockHelpers.h"
#include "amp/common/PassiveNetworkPolynomials.h"
#include "amp/common/StageHelpers.h"
#include "amp/common/TonestackCore.h"
#include "dsp4-math/OnePoleMath.h"
#include "dsp4-math/SVChainLanes.h"
#include "dsp4-utility/VelmarLogger.h"
#include "tables/EndpointList.h"
#include "tables/PellumIVTables.h"
#include "tables/PowerSupplyConstants.h"
#include "tables/fitted/PellumIVStagesCurves.h"

// The power-supply gain of this amp, the single-precision power 10^(dB/20) taken at start-up: the
// detector input gain of its PowerSupply2, read once by the supply's constructor.
namespace tables {
const float kPellumIVPowerSupplyGain = std::pow(10.0f, 0.0f);
} // namespace tables

namespace {

constexpr const char* kTag = "RUVO_PellumIV";
constexpr float kOutputScale = -0.0616639f;
constexpr float kToneStackGain = 1.6f; // 10^0.20412
constexpr float kFeedback = 0.038839f;
constexpr float kFeedbackRest = 0.9368677f;

PiecewiseCubic curve(const tables::FittedPiecewiseCubic<10>& c) {
    return PiecewiseCubic(PiecewiseCubic::kWithEndRows, c.rows, c.breakpoints, c.scale, c.lo, c.hi);
}

CurveStage<PiecewiseCubic> staticStage(const tables::FittedPiecewiseCubic<10>& c, int oversampling, int blockSize) {
    return CurveStage<PiecewiseCubic>(CurveStageSettings(), curve(c), oversampling, blockSize);
}

TaperPiecewiseLinear taper(const std::array<float, 12>& points) {
    TaperPiecewiseLinear t;
    t.init(tables::endpoints(points));
    return t;
}

// A NaN passes these limits unchanged; the setters below leave it out, as it would stay in the
// tone smoothers for good and silence every later block.
float knob(float value) {
    return std::min(std::max(value, 0.01f), 0.999f);
}

} // namespace

PellumIVGainNetwork::PellumIVGainNetwork(int blockSize, float sampleRate)
    : blockSize_(blockSize > 0 ? blockSize : 0), shelfA_(blockSize, sampleRate, 0.0f, 0.0f, 5400.0f),
      shelfB_(blockSize, sampleRate, 0.0f, 0.0f, 5400.0f), tapers_{taper(tables::kPellumIVShelfADcTaper),
                                                                   taper(tables::kPellumIVShelfAPiTaper),
                                                                   taper(tables::kPellumIVShelfAFreqTaper),
                                                                   taper(tables::kPellumIVShelfBDcTaper),
                                                                   taper(tables::kPellumIVShelfBPiTaper),
                                                                   taper(tables::kPellumIVShelfBFreqTaper)} {}

void PellumIVGainNetwork::process(float* block) {
    shelfA_.processBlock(block);
    shelfB_.processBlock(block);
}

void PellumIVGainNetwork::process(float* block, int count) {
    count = count < blockSize_ ? count : blockSize_;
    for (int i = 0; i < count; ++i) {
        block[i] = shelfA_.process(block[i]);
    }
    for (int i = 0; i < count; ++i) {
        block[i] = shelfB_.process(block[i]);
    }
}

void PellumIVGainNetwork::setGain(float value) {
    // The piecewise tapers hold the knob to 0..1 themselves and read a NaN as 0.
    const float k = value;
    const float aDc = tapers_[0].calc(k), aPi = tapers_[1].calc(k), aFreq = tapers_[2].calc(k);
    const float bDc = tapers_[3].calc(k), bPi = tapers_[4].calc(k), bFreq = tapers_[5].calc(k);
    for (const float* shelf : {&aDc, &bDc}) {
        const bool first = shelf == &aDc;
        vlx::VelmarLogger::log(kTag, "DC Gain = %f", static_cast<double>(first ? aDc : bDc));
        vlx::VelmarLogger::log(kTag, "PI Gain = %f", static_cast<double>(first ? aPi : bPi));
        vlx::VelmarLogger::log(kTag, "fc = %f", static_cast<double>(first ? aFreq : bFreq));
    }
    shelfA_.setAllParameters(aDc, aPi, aFreq);
    shelfB_.setAllParameters(bDc, bPi, bFreq);
}

void PellumIVGainNetwork::reset() {
    shelfA_.reset();
    shelfB_.reset();
}

PellumIVToneStack::PellumIVToneStack(int blockSize, float sampleRate)
    : network_(sampleRate), bass_(0.5f, SmoothedValue::kDefaultCutoffHz, sampleRate),
      mid_(0.5f, SmoothedValue::kDefaultCutoffHz, sampleRate),
      treble_(0.5f, SmoothedValue::kDefaultCutoffHz, sampleRate), bassTaper_("t10"),
      millerShelf_(blockSize, sampleRate, 0.0f, 0.0f, 5500.0f), millerGain_(taper(tables::kPellumIVMillerGainTaper)),
      millerFreq_(taper(tables::kPellumIVMillerFreqTaper)) {}

void PellumIVToneStack::processScaled(float* block, int count, float gain) {
    const bool rests = haveKnobs_ && bass_.isSettled() && mid_.isSettled() && treble_.isSettled() &&
                       bass_.getCurrent() == knobs_[0] && mid_.getCurrent() == knobs_[1] &&
                       treble_.getCurrent() == knobs_[2];
    if (!rests) {
        for (int i = 0; i < count; ++i) {
            block[i] = process(block[i]) * gain;
        }
        return;
    }
    // The knobs stay where the coefficients were computed: process's steps without the knob steps
    // and the check, on local copies of the states.
    for (int i = 0; i < count; ++i) {
        block[i] = millerShelf_.process(static_cast<float>(network_.processSample(block[i]))) * gain;
    }
}

float PellumIVToneStack::process(float input) {
    const std::array<float, 3> knobs{bass_.process(), mid_.process(), treble_.process()};
    if (!haveKnobs_ || knobs != knobs_) {
        network_.setAnalog(thirdOrderNetwork(pellumIVToneStackPolynomials(knobs[0], knobs[1], knobs[2])));
        knobs_ = knobs;
        haveKnobs_ = true;
    }
    return millerShelf_.process(static_cast<float>(network_.processSample(input)));
}

void PellumIVToneStack::setBass(float value, bool immediate) {
    vlx::VelmarLogger::log(kTag, "Bass knob = %f", static_cast<double>(value));
    if (!std::isnan(value)) {
        bass_.setTarget(bassTaper_.calc(knob(value)), immediate);
    }
}

void PellumIVToneStack::setMid(float value, bool immediate) {
    vlx::VelmarLogger::log(kTag, "Mid knob = %f", static_cast<double>(value));
    if (!std::isnan(value)) {
        mid_.setTarget(knob(value), immediate);
    }
}

void PellumIVToneStack::setTreble(float value, bool immediate) {
    vlx::VelmarLogger::log(kTag, "\nTreb knob = %f", static_cast<double>(value));
    if (std::isnan(value)) {
        return;
    }
    const float t = knob(value);
    const float gain = millerGain_.calc(t), freq = millerFreq_.calc(t);
    vlx::VelmarLogger::log(kTag, "TSMiller -> PI Gain = %f", static_cast<double>(gain));
    vlx::VelmarLogger::log(kTag, "TSMiller -> PI Freq = %f\n\n", static_cast<double>(freq));
    millerShelf_.setGainPiDB(gain);
    millerShelf_.setCenterFreqHz(freq);
    treble_.setTarget(t, immediate);
}

void PellumIVToneStack::reset() {
    network_.clear();
    bass_.setImmediate(bass_.getTarget());
    mid_.setImmediate(mid_.getTarget());
    treble_.setImmediate(treble_.getTarget());
    millerShelf_.reset();
}

PellumIVPreamp::PellumIVPreamp(int blockSize, float sampleRate)
    : blockSize_(blockSize), coupling4_(10.0f, kOversampling * sampleRate, 0.0f), coupling1_(10.0f, sampleRate, 0.0f),
      outputCoupling_(10.0f, sampleRate, 0.0f), inputHighPass_(430.0f, sampleRate, 0.0f),
      fatBell_(-1.0f, 220.0f, 0.707f, kOversampling * sampleRate),
      highPass130_(130.0f, kOversampling * sampleRate, 0.0f), toneShelf_(blockSize, sampleRate, 0.0f, 3.0f, 400.0f),
      powerLowPass_(7000.0f, sampleRate), powerHighPass_(15.0f, sampleRate, 0.0f),
      gainNetwork_(kOversampling * blockSize, kOversampling * sampleRate),
      stage1_(staticStage(tables::kPellumIVPreampStage1Curve, kOversampling, blockSize)),
      stage2_(staticStage(tables::kPellumIVPreampStage2Curve, kOversampling, blockSize)),
      stage3_(staticStage(tables::kPellumIVPreampStage3Curve, kOversampling, blockSize)),
      stage4_(staticStage(tables::kPellumIVPreampStage4Curve, kOversampling, blockSize)),
      fatBlend_(1.0f, 0.0f, 0.02f, kOversampling * sampleRate), toneStack_(blockSize, sampleRate),
      a_(static_cast<std::size_t>(kOversampling * blockSize), 0.0f),
      b_(static_cast<std::size_t>(kOversampling * blockSize), 0.0f) {
    fatBlend_.setImmediate(1.0f, 0.0f);
}

void PellumIVPreamp::process(float* c) {
    const int n = blockSize_;
    const int count = kOversampling * n;
    float* a = a_.data();
    float* b = b_.data();
    inputHighPass_.processHighPass(c, c + n, c);
    Upsampler().upsample(c, a, n, kOversampling);
    // Both oversampled sections treat their samples one after another: chunk by chunk between
    // their outer cascades.
    // The up filter over the whole block, the stage, then the down filter give the same bits at
    // 4.2 % more instructions a block (the preamp's 586,800 against 563,300 at 512 samples,
    // callgrind), so the shared pass stays.
    UpDownSampler::filterAround(antiAlias_[4], antiAlias_[1], a, count, [this, a, b](float* x, int samples) {
        float* const end = x + samples;
        float* const fat = b + (x - a);
        stage1_.processLanes(x, end, x);
        coupling4_.processHighPass(x, end, x);
        gainNetwork_.process(x, samples);
        stage2_.processLanes(x, end, fat);
        fatBell_.processInPlace(x, samples);
        highPass130_.processHighPass(x, end, x);
        stage3_.processLanes(x, end, x);
        if (fatBlend_.isSettled()) {
            // A resting blend: the same two gains for every sample.
            const float gainA = fatBlend_.getA();
            const float gainB = fatBlend_.getB();
            for (int i = 0; i < samples; ++i) {
                x[i] = gainA * fat[i] + gainB * x[i];
            }
        } else {
            for (int i = 0; i < samples; ++i) {
                fatBlend_.advance();
                x[i] = fatBlend_.getA() * fat[i] + fatBlend_.getB() * x[i];
            }
        }
    });
    Downsampler().downsample(a, c, n, kOversampling);
    coupling1_.processHighPass(c, c + n, c);
    toneShelf_.processBlock(c);
    toneStack_.processScaled(c, n, kToneStackGain);
    powerLowPass_.processBlock(c, c + n, c);
    powerHighPass_.processHighPass(c, c + n, c);
    Upsampler().upsample(c, a, n, kOversampling);
    // The up filter over the whole block, the stage, then the down filter give the same bits at
    // 4.5 % more instructions a block (the preamp's 588,500 against 563,300 at 512 samples,
    // callgrind), so the shared pass stays.
    UpDownSampler::filterAround(antiAlias_[5], antiAlias_[3], a, count,
                                [this](float* x, int samples) { stage4_.processLanes(x, x + samples, x); });
    Downsampler().downsample(a, c, n, kOversampling);
    outputCoupling_.processHighPass(c, c + n, c);
}

void PellumIVPreamp::reset() {
    for (OnePoleLag* lag :
         {&coupling4_, &coupling1_, &outputCoupling_, &inputHighPass_, &highPass130_, &powerHighPass_}) {
        lag->reset();
    }
    powerLowPass_.reset();
    fatBell_.reset();
    toneShelf_.reset();
    gainNetwork_.reset();
    for (auto& filter : antiAlias_) {
        filter.reset();
    }
    fatOn_ ? fatBlend_.setImmediate(0.0f, 1.0f) : fatBlend_.setImmediate(1.0f, 0.0f);
    toneStack_.reset();
}

PellumIVPowerAmp::OutputTube PellumIVPowerAmp::output(int which, float sampleRate) {
    CurveStageSettings shift;
    const double rate = 4.0 * static_cast<double>(sampleRate);
    shift.attackCoef = onepole::oneMinusExp(1.0 / (rate * 0.00162));
    shift.releaseCoef = onepole::oneMinusExp(1.0 / (rate * 0.00634));
    shift.threshold = 10.599776f;
    shift.recoveryLevel = 10.599776f;
    return {curve(which == 0 ? tables::kPellumIVOutputACurve : tables::kPellumIVOutputBCurve), shift};
}

PellumIVPowerAmp::PellumIVPowerAmp(int blockSize, float sampleRate)
    : blockSize_(blockSize), dcBlocker_(10.0f, sampleRate, 0.0f), inputLowPass_(12700.0f, sampleRate),
      inputHighPass_(0.0f, 20.0f, 0.8f, sampleRate), inputBell_(-0.5f, 120.0f, 0.5f, sampleRate),
      driveA_(curve(tables::kPellumIVDriveACurve)), driveB_(curve(tables::kPellumIVDriveBCurve)),
      outputA_(output(0, sampleRate)), outputB_(output(1, sampleRate)),
      over_(static_cast<std::size_t>(4 * (blockSize > 0 ? blockSize : 0)), 0.0f) {}

void PellumIVPowerAmp::process(float* block) {
    const int n = blockSize_;
    inputLowPass_.processBlock(block, block + n, block);
    processSVChain<2>({&inputHighPass_, &inputBell_}, block, n);
    // Each input held four times through the input cascade, the loop sample by sample, the loop's
    // outputs through the output cascade: neither cascade is inside the loop, so they run chunk by
    // chunk around it (filterAround), the last of every four kept.
    float* w = over_.data();
    Upsampler().upsample(block, w, n, 4);
    // The up filter over the whole block, the stage, then the down filter give the same bits at
    // 6.2 % more instructions a block (436,100 against 410,800 at 512 samples, callgrind), so the
    // shared pass stays.
    UpDownSampler::filterAround(inFilter_, outFilter_, w, 4 * n, [this](float* c, int samples) {
        float feedback = feedback_;
        for (int j = 0; j < samples; ++j) {
            const float u = c[j] - kFeedback * feedback;
            const float hA = outputA_(driveA_.calcWithEnds(u));
            const float hB = outputB_(driveB_.calcWithEnds(u));
            feedback = hA + hB - kFeedbackRest;
            c[j] = feedback;
        }
        feedback_ = feedback;
    });
    Downsampler().downsample(w + 3, block, n, 4);
    dcBlocker_.processHighPass(block, block + n, block);
}

// The knob moves the thresholds as it comes, beyond 0..1 too. A threshold that is not a finite
// number (a NaN knob, or one past about 3.2e37 that overflows the product) is ignored: the stages'
// offset relaxes towards the threshold, and an infinite one would leave it at inf - inf for good.
void PellumIVPowerAmp::setBias(float value) {
    const float threshold = 15.9f + value * (5.3f - 15.9f);
    if (!std::isfinite(threshold)) {
        return;
    }
    outputA_.shift.threshold = threshold;
    outputB_.shift.threshold = threshold;
}

void PellumIVPowerAmp::reset() {
    dcBlocker_.reset();
    inputLowPass_.reset();
    inputHighPass_.reset();
    inputBell_.reset();
    inFilter_.reset();
    outFilter_.reset();
    feedback_ = 0.0f;
    outputA_.shift.bias = 0.0f;
    outputB_.shift.bias = 0.0f;
}

PellumIVPowerSupply::PellumIVPowerSupply(float sampleRate)
    : PowerSupply2(tables::kPellumIVSag[1][0], tables::kPellumIVSag[1][1], tables::kPellumIVSag[1][2],
                   tables::kPellumIVSag[1][3], sampleRate, tables::kPellumIVPowerSupplyGain) {}

PellumIV::PellumIV(int blockSize, float sampleRate, float inputLevel)
    : blockSize_(std::max(blockSize, 0)), inputLevel_(inputLevel), preamp_(blockSize_, sampleRate),
      powerSupply_(sampleRate), powerAmp_(blockSize_, sampleRate), masterGain_(sampleRate), masterTaper_(taper(tables::kPellumIVMasterTaper)),
      work_(static_cast<std::size_t>(blockSize_), 0.0f) {
    preamp_.setGain(0.5f);
    preamp_.toneStack().setBass(0.5f, true);
    preamp_.toneStack().setMid(0.5f, true);
    preamp_.toneStack().setTreble(0.5f, true);
}

void PellumIV::setGain(float value, bool /*immediate: the shelves change at once*/) {
    vlx::VelmarLogger::log(kTag, "Gain = %f", static_cast<double>(value));
    preamp_.setGain(value);
}

void PellumIV::setBass(float value, bool immediate) {
    preamp_.toneStack().setBass(value, immediate);
}

void PellumIV::setMid(float value, bool immediate) {
    preamp_.toneStack().setMid(value, immediate);
}

void PellumIV::setTreb(float value, bool immediate) {
    preamp_.toneStack().setTreble(value, immediate);
}

void PellumIV::setBias(float value, bool /*immediate*/) {
    powerAmp_.setBias(value);
}

void PellumIV::setSag(int index, bool /*immediate*/) {
    ampblocks::setSagPreset(powerSupply_, tables::kPellumIVSag, index);
}

void PellumIV::setMasterVolume(float value, bool immediate) {
    vlx::VelmarLogger::log(kTag, "mvol = %f", static_cast<double>(value));
    // The piecewise taper holds the knob to 0..1 itself and reads a NaN as 0.
    masterGain_.setTarget(masterTaper_.calc(value), immediate);
}

void PellumIV::setFat(bool on) {
    preamp_.setFat(on);
}

void PellumIV::process(const float* inL, const float* inR, float* outL, float* outR) {
    const int n = blockSize_;
    if (n < 1) {
        return;
    }
    float* w = work_.data();
    for (int i = 0; i < n; ++i) {
        w[i] = inputLevel_ * (0.5f * inL[i] + 0.5f * inR[i]);
    }
    preamp_.process(w);
    for (int i = 0; i < n; ++i) {
        w[i] *= masterGain_.process() * PellumIV::kMasterScale;
    }
    powerAmp_.process(w);
    for (int i = 0; i < n; ++i) {
        const float y = kOutputScale * powerSupply_.process(w[i]);
        outL[i] = y;
        outR[i] = y;
    }
}

void PellumIV::reset() {
    preamp_.reset();
    powerSupply_.reset();
    powerAmp_.reset();
    masterGain_.setImmediate(masterGain_.getTarget());
}
