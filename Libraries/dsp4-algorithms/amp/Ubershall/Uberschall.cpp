#include "amp/Ubershall/Uberschall.h"
#include "amp/UberschallKV/UberschallKV.h"

#include "amp/common/SampleSteps.h"
#include "amp/common/StageHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "dsp4-math/HoldUpsample.h"
#include "dsp4-math/OnePoleMath.h"
#include "dsp4-math/SVChainLanes.h"
#include "dsp4-math/VectorOps.h"
#include "dsp4-utility/VelmarLogger.h"
#include "tables/PowerSupplyConstants.h"
#include "tables/UberschallTables.h"
#include "tables/fitted/UberschallCurves.h"

// The power-supply gain of this amp, the single-precision power 10^(dB/20) taken at start-up: the
// detector input gain of its PowerSupply2, read once by the supply's constructor.
namespace tables {
const float kUberschallPowerSupplyGain = std::pow(10.0f, 0.0f);
const float kUberschallKVPowerSupplyGain = std::pow(10.0f, 0.0f);
} // namespace tables

namespace {

using ampstage::validBlock;

constexpr int kOversampling = UberschallPreamp::kOversampling;
constexpr double kTwoPi = 6.283185307179586;

PiecewiseCubic curveOf(const tables::FittedPiecewiseCubic<8>& c) {
    return PiecewiseCubic(c.rows, c.breakpoints, c.scale, c.lo, c.hi);
}

CurveStage<PiecewiseCubic> stageOf(const tables::FittedPiecewiseCubic<8>& c, int count) {
    return CurveStage<PiecewiseCubic>(CurveStageSettings(), curveOf(c), 1, count);
}

// A grid-bias shaper of the power amp: threshold 43.899536, attack 2 ms and release 35 ms, their
// coefficients 1 - exp(-1 / (fs x time)) for the base rate fs although the shaper steps three times
// per input sample, formed in double from the times as they stand (2 ms rounded to a float first
// lands a float step off at 88.2, 176.4 and 192 kHz); the offset starts at 0 and relaxes towards it.
BiasShiftShaper biasShaper(const tables::FittedPiecewiseCubic<8>& c, float sampleRate) {
    const auto coefficient = [sampleRate](double seconds) {
        return onepole::oneMinusExp(1.0 / (seconds * static_cast<double>(sampleRate)));
    };
    return BiasShiftShaper(curveOf(c), 43.899536f, coefficient(0.002), coefficient(0.035));
}

} // namespace

UberschallPreamp::UberschallPreamp(int blockSize, float sampleRate)
    : blockSize_(validBlock(blockSize)), sampleRate_(sampleRate), oversampledRate_(kOversampling * sampleRate),
      inputHighPass_(0.0f, 28.0f, 0.3f, sampleRate), inputLowPass_(0.0f, 3000.0f, 0.3f, sampleRate),
      inputShelf_(2.0f, 9000.0f, 0.7f, sampleRate),
      stage1_(stageOf(tables::kUberschallPreamp1Curve, kOversampling * blockSize_)),
      dcBlocker1_(10.0f, oversampledRate_, 0.0f),
      gainEq_(tables::kUberschallPreampGainEq, kOversampling * blockSize_, oversampledRate_),
      highPass614_(614.0f, oversampledRate_, 0.0f), lowShelf220_(-4.0f, 220.0f, 0.5f, oversampledRate_),
      highPass20_(20.0f, oversampledRate_, 0.0f), lowPass6000_(6000.0f, oversampledRate_),
      stage2_(stageOf(tables::kUberschallPreamp2Curve, kOversampling * blockSize_)),
      dcBlocker2_(10.0f, oversampledRate_, 0.0f), lowShelf30_(0.0f, 30.0f, 0.5f, oversampledRate_),
      lowPass2100_(2100.0f, oversampledRate_),
      stage3_(stageOf(tables::kUberschallPreamp3Curve, kOversampling * blockSize_)),
      dcBlocker3_(10.0f, oversampledRate_, 0.0f), lowPass2900_(2900.0f, oversampledRate_),
      stage4_(stageOf(tables::kUberschallPreamp4Curve, kOversampling * blockSize_)),
      dcBlockerBase_(10.0f, sampleRate, 0.0f), tonestack_(tables::kUberschallTonestackTable.data(), blockSize_, sampleRate),
      outputBell_(0.0f, 1000.0f, 1.0f, sampleRate), outputShelf_(4.0f, 110.0f, 1.0f, sampleRate),
      block_(static_cast<std::size_t>(blockSize_), 0.0f),
      oversampled_(static_cast<std::size_t>(kOversampling * blockSize_), 0.0f) {
    gainEq_.calc(0.5f, sampleRate_);
    gainEq_.snapGains();
}

// The two fixed gains are worked out on every block: 10^0.025 with the single-precision power
// function, 10^-0.116 in double precision rounded to a float.
void UberschallPreamp::process(const float* first, const float* /*last*/, float* out) {
    const int n = blockSize_;
    float* block = block_.data();
    float* end = block + n;
    // The input high-pass, low-pass and shelf run skewed in vector lanes over the block copied in,
    // then the gain: the same bits as the three filters' passes and the gain's, which cost 31,600
    // instructions more a block (512 samples, callgrind), 4 % of the whole amp.
    std::copy(first, first + n, block);
    processSVChainScaled<3>({&inputHighPass_, &inputLowPass_, &inputShelf_}, block, n, std::pow(10.0f, 0.025f));
    float* u = oversampled_.data();
    Upsampler().upsample(block, u, n, kOversampling);
    // The cascades chunk by chunk, each chunk's anti-imaging beside the anti-aliasing of the one
    // before it; between them the curves over the chunk four values a vector and the filters between
    // the curves a few to a pass, sample by sample on local copies (SampleSteps.h). The same bits as
    // each stage's pass in turn over the whole oversampled block, which costs 55,600 instructions
    // more a block (436,000 against 380,400 for the preamp at 512 samples, callgrind), 7 % of the
    // whole amp.
    OnePoleLag::HighPassStep dc1(dcBlocker1_), hp614(highPass614_), hp20(highPass20_), dc2(dcBlocker2_),
        dc3(dcBlocker3_);
    OneDli::Step gainEq(gainEq_);
    SVStep lowShelf220(lowShelf220_), lowShelf30(lowShelf30_);
    OnePoleLpf lp6000 = lowPass6000_, lp2100 = lowPass2100_, lp2900 = lowPass2900_;
    // The up filter over the whole block, the stage, then the down filter give the same bits at
    // 3.4 % more instructions a block (445,300 against 430,700 at 512 samples, callgrind), so the
    // shared pass stays.
    UpDownSampler::filterAround(antiImaging_, antiAliasing_, u, static_cast<int>(oversampled_.size()),
                                [&](float* c, int count) {
                                    float* const last = c + count;
                                    stage1_.processWithEnds(c, last, c);
                                    eachSample(c, last, [&](float x) { return hp614(gainEq(dc1(x))); });
                                    eachSample(c, last, [&](float x) { return lp6000.process(hp20(lowShelf220(x))); });
                                    stage2_.processWithEnds(c, last, c);
                                    eachSample(c, last, [&](float x) { return lp2100.process(lowShelf30(dc2(x))); });
                                    stage3_.processWithEnds(c, last, c);
                                    eachSample(c, last, [&](float x) { return lp2900.process(dc3(x)); });
                                    stage4_.processWithEnds(c, last, c);
                                });
    dc1.store(dcBlocker1_);
    hp614.store(highPass614_);
    hp20.store(highPass20_);
    dc2.store(dcBlocker2_);
    dc3.store(dcBlocker3_);
    gainEq.store(gainEq_);
    lowShelf220.store(lowShelf220_);
    lowShelf30.store(lowShelf30_);
    lowPass6000_ = lp6000;
    lowPass2100_ = lp2100;
    lowPass2900_ = lp2900;
    Downsampler().downsample(u, block, n, kOversampling);
    dcBlockerBase_.processHighPass(block, end, block);
    scaleBlock(block, block, static_cast<float>(std::pow(10.0, -0.116)), n);
    tonestack_.processBlock(block, end, block);
    scaleBlock(block, block, 0.44972685f, n);
    outputBell_.process(block, end, block);
    outputShelf_.process(block, end, out);
}

// The gain tone runs at three times the base rate (its gain glide is built for that rate), but its
// two band-split corner coefficients are designed for the base rate, at construction and here: the
// amp's voicing is made with them so, the corners sitting three times higher than the table's
// frequencies. (The tone class on its own would design them for the rate it runs at; the voicing
// belongs to this amp's preamp, which hands the tone the base rate. A one-pole weight below 1 at
// any rate, the tone stays stable.) The EQ clamps a position outside 0..1, NaN included, and logs it.
void UberschallPreamp::setGain(float position, bool immediate) {
    gainEq_.calc(position, sampleRate_);
    if (immediate) {
        gainEq_.snapGains();
    }
}

UberschallPowerAmp::UberschallPowerAmp(int blockSize, float sampleRate)
    : sampleRate_(sampleRate), dcBlocker_(10.0f, sampleRate, 0.0f), bell_(14.0f, 141.0f, 0.9f, sampleRate),
      presence_(tables::kUberschallPresenceVoicing), glide_(onepole::oneMinusExp(kTwoPi * 10.0 / static_cast<double>(sampleRate))),
      pathA_(stageOf(tables::kUberschallPowerACurve, 1)), pathB_(stageOf(tables::kUberschallPowerBCurve, 1)),
      biasA_(biasShaper(tables::kUberschallBiasACurve, sampleRate)),
      biasB_(biasShaper(tables::kUberschallBiasBCurve, sampleRate)),
      over_(static_cast<std::size_t>(kOversampling * (blockSize > 0 ? blockSize : 0)), 0.0f) {
    presence_.calc(0.5f, sampleRate_);
    presence_.snapGains();
    // Left at presence 0.6: the bell there at once, the band gains gliding there from 0.5.
    setPresence(0.6f);
}

float UberschallPowerAmp::setPresence(float p) {
    p = p < 1.0f ? p : 1.0f;
    p = p > 0.0f ? p : 0.0f;
    const float gainDb = 17.745584f - 0.006785392f * std::pow(1324.8729f, p) - 7.288384f * p;
    const float q = p <= 0.55f ? 1.5f - 0.9f * p : 1.0f;
    bell_.setAllParameters(gainDb, 141.0f, q);
    presence_.calc(p, sampleRate_);
    return gainDb;
}

float UberschallPowerAmp::processSample(float x) {
    float s = x;
    bell_.process(&s, &s + 1, &s);
    const float v = presence_.step(s, glide_);
    float y = 0.0f;
    for (int pass = 0; pass < kOversampling; ++pass) {
        const float u = antiImaging_.process(v) - feedbackFactor_ * feedback_;
        const float a = biasA_.processSample(pathA_.evaluate(u));
        const float b = biasB_.processSample(pathB_.evaluate(u));
        feedback_ = a + b;
        y = antiAliasing_.process(feedback_);
    }
    dcBlocker_.processHighPass(&y, &y + 1, &y);
    return y;
}

void UberschallPowerAmp::process(const float* first, const float* last, float* out) {
    const int most = static_cast<int>(over_.size()) / kOversampling;
    int count = static_cast<int>(last - first);
    // A range longer than the block the amp was built for is cut to that block: the held samples go
    // through the work buffer, sized at construction, and writing more would run past it. Callers
    // pass one block.
    count = count < 0 ? 0 : (count < most ? count : most);
    // The bell and the voicing over the block, the held samples through the cascades chunk by chunk
    // around the feedback loop (each chunk's anti-imaging beside the anti-aliasing of the one before
    // it), the last of every three kept, then the DC blocker: each stage sees its samples in the
    // order processSample() gives them, so the block is processSample() on each sample in turn, bit
    // for bit. Run as processSample() on each sample the power amp costs 497,000 instructions a
    // block against 332,000 (512 samples, callgrind), 22 % of the whole amp.
    float* block = out;
    bell_.process(first, first + count, block);
    float* u = over_.data();
    holdEach<kOversampling>(u, count, [&](int i) { return presence_.step(block[i], glide_); });
    float feedback = feedback_;
    const float factor = feedbackFactor_;
    // The up filter over the whole block, the stage, then the down filter give the same bits at
    // 5.5 % more instructions a block (348,200 against 330,100 at 512 samples, callgrind), so the
    // shared pass stays.
    UpDownSampler::filterAround(antiImaging_, antiAliasing_, u, kOversampling * count, [&](float* c, int samples) {
        for (int j = 0; j < samples; ++j) {
            const float x = c[j] - factor * feedback;
            const float a = biasA_.processSample(pathA_.evaluate(x));
            const float b = biasB_.processSample(pathB_.evaluate(x));
            feedback = a + b;
            c[j] = feedback;
        }
    });
    feedback_ = feedback;
    Downsampler().downsample(u + kOversampling - 1, block, count, kOversampling);
    dcBlocker_.processHighPass(block, block + count, block);
}

UberschallPowerSupply::UberschallPowerSupply(float sampleRate)
    : PowerSupply2(tables::kUberschallSagRows[1][0], tables::kUberschallSagRows[1][1], tables::kUberschallSagRows[1][2],
                   tables::kUberschallSagRows[1][3], sampleRate, tables::kUberschallPowerSupplyGain) {}

UberschallKVPowerSupply::UberschallKVPowerSupply(float sampleRate)
    : PowerSupply2(tables::kUberschallSagRows[1][0], tables::kUberschallSagRows[1][1], tables::kUberschallSagRows[1][2],
                   tables::kUberschallSagRows[1][3], sampleRate, tables::kUberschallKVPowerSupplyGain) {}

UberschallVoicingEq::UberschallVoicingEq(int blockSize, float sampleRate)
    : count_(validBlock(blockSize)), bell700_(6.0f, 700.0f, 0.8f, sampleRate), bell933_(2.0f, 933.0f, 0.2f, sampleRate),
      bell83_(-1.5f, 83.0f, 1.0f, sampleRate), bell160_(-6.0f, 160.0f, 2.0f, sampleRate),
      bell1885_(-3.0f, 1885.0f, 0.8f, sampleRate), shelf_(3.0f, 1000.0f, 2.0f, sampleRate) {}

void UberschallVoicingEq::process(const float* first, const float* /*last*/, float* out) {
    if (out != first) {
        std::copy(first, first + count_, out);
    }
    // The six sections run skewed in vector lanes: each sample through the six in order, the same
    // bits as one section's step after another. Stepped one sample at a time the voicing costs
    // 81,500 instructions a block against 36,500 (512 samples, callgrind), 6 % of the whole amp.
    processSVChain<6>({&bell700_, &bell933_, &bell83_, &bell160_, &bell1885_, &shelf_}, out, count_);
}

template <typename Supply, typename Amp>
UberschallAmp<Supply, Amp>::UberschallAmp(int blockSize, float sampleRate, const char* logTag)
    : logTag_(logTag), sampleRate_(sampleRate), blockSize_(validBlock(blockSize)), preamp_(blockSize_, sampleRate),
      powerSupply_(sampleRate), powerAmp_(blockSize_, sampleRate) {}

template <typename Supply, typename Amp> void UberschallAmp<Supply, Amp>::setBass(float value, bool /*immediate*/) {
    preamp_.tonestack().setControl1(value);
}

template <typename Supply, typename Amp> void UberschallAmp<Supply, Amp>::setMid(float value, bool /*immediate*/) {
    preamp_.tonestack().setControl2(value);
}

template <typename Supply, typename Amp> void UberschallAmp<Supply, Amp>::setTreb(float value, bool /*immediate*/) {
    preamp_.tonestack().setControl3(value);
}

template <typename Supply, typename Amp> void UberschallAmp<Supply, Amp>::setSag(int value, bool /*immediate*/) {
    const float* row = tables::kUberschallSagRows[value < 0 ? 0 : (value > 2 ? 2 : value)];
    powerSupply_.setAttackTime(row[0]);
    powerSupply_.setReleaseTime(row[1]);
    powerSupply_.setThreshold(row[2]);
    powerSupply_.setRatio(row[3]);
}

template <typename Supply, typename Amp>
void UberschallAmp<Supply, Amp>::setMasterVolume(float value, bool immediate) {
    vlx::VelmarLogger::log(logTag_, "mvol set = %f\n", static_cast<double>(value));
    // A non-finite gain would make every later sample NaN; the last finite one stays.
    if (!std::isfinite(value)) {
        return;
    }
    amp().master_.setTarget(value, immediate);
}

template <typename Supply, typename Amp>
void UberschallAmp<Supply, Amp>::setPresence(float value, bool /*immediate*/) {
    // A NaN names no position: the presence keeps its setting rather than being read as full
    // presence by the limits below (a NaN fails both of their tests).
    if (std::isnan(value)) {
        return;
    }
    const float p = value < 1.0f ? (value > 0.0f ? value : 0.0f) : 1.0f;
    vlx::VelmarLogger::log(logTag_, "\npresence set, %f", static_cast<double>(p));
    const float gainDb = powerAmp_.setPresence(p);
    vlx::VelmarLogger::log(logTag_, "Peak Gain, %f\n", static_cast<double>(gainDb));
}

template <typename Supply, typename Amp> float* UberschallAmp<Supply, Amp>::runThroughSupply(const float* first) {
    const int n = blockSize_;
    Amp& self = amp();
    float* w = self.work_.data();
    for (int i = 0; i < n; ++i) {
        w[i] = first[i] * self.inputGain_;
    }
    preamp_.process(w, w + n, w);
    // The master, one smoother step a sample, then the fixed 0.05 into the power amp.
    for (int i = 0; i < n; ++i) {
        w[i] *= self.master_.process();
    }
    for (int i = 0; i < n; ++i) {
        w[i] *= 0.05f;
    }
    powerAmp_.process(w, w + n, w);
    powerSupply_.processBlock(w, w + n, w);
    return w;
}

template class UberschallAmp<UberschallPowerSupply, Uberschall>;
template class UberschallAmp<UberschallKVPowerSupply, UberschallKV>;

Uberschall::Uberschall(int blockSize, float sampleRate, float fullScale)
    : UberschallAmp(blockSize, sampleRate, "RUVO_Uberschall"), voicing_(blockSize, sampleRate), master_(sampleRate),
      work_(static_cast<std::size_t>(UberschallAmp::blockSize()), 0.0f),
      input_(static_cast<std::size_t>(UberschallAmp::blockSize()), 0.0f), inputGain_(fullScale) {}

void Uberschall::process(const float* first, const float* /*last*/, float* out) {
    const int n = blockSize();
    float* w = runThroughSupply(first);
    voicing_.process(w, w + n, w);
    scaleBlock(out, w, kOutputScale, n);
}

UberschallKV::UberschallKV(int blockSize, float sampleRate, float fullScale)
    : UberschallAmp(blockSize, sampleRate, "RUVO_UberschallKV"), master_(sampleRate),
      work_(static_cast<std::size_t>(UberschallAmp::blockSize()), 0.0f),
      input_(static_cast<std::size_t>(UberschallAmp::blockSize()), 0.0f), inputGain_(fullScale) {}

void UberschallKV::process(const float* first, const float* /*last*/, float* out) {
    const int n = blockSize();
    scaleBlock(out, runThroughSupply(first), kOutputScale, n);
}
