#include "amp/Halvard/Halvard.h"

#include "amp/common/StageHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "dsp4-math/OnePoleMath.h"
#include "dsp4-math/VectorOps.h"
#include "dsp4-utility/VelmarLogger.h"
#include "tables/EndpointList.h"
#include "tables/HalvardTables.h"
#include "tables/PowerSupplyConstants.h"
#include "tables/fitted/HalvardCurves.h"

// The power-supply gain of this amp, the single-precision power 10^(dB/20) taken at start-up: the
// detector input gain of its PowerSupply2, read once by the supply's constructor.
namespace tables {
const float kHalvardPowerSupplyGain = std::pow(10.0f, 0.0f);
} // namespace tables

namespace {

using ampstage::clampTo;
using ampstage::taperOf;
using ampstage::validBlock;

constexpr const char* kTag = "RUVO_Halvard";
constexpr int kOversampling = HalvardPreamp::kOversampling;

CurveStage<PiecewiseCubic> stageOf(const tables::FittedPiecewiseCubic<10>& c, int count,
                                   const CurveStageSettings& settings = {}) {
    return CurveStage<PiecewiseCubic>(
        settings, PiecewiseCubic(PiecewiseCubic::kWithEndRows, c.rows, c.breakpoints, c.scale, c.lo, c.hi), 1, count);
}

// The power amp's grid-bias shapers: threshold 46.2 (the rest level too, so the shift relaxes toward
// 0), attack 0.33 ms and release 10.6 ms at the oversampled rate, their coefficients
// 1 - exp(-1 / (3 fs t)) formed in double from the times as they stand. The settings' own
// constructor takes each time as a float, and 0.33 ms or 10.6 ms rounded to a float first lands a
// float step off its coefficient at 44.1 and 48 kHz.
CurveStageSettings biasShaper(float sampleRate) {
    const float oversampledRate = kOversampling * sampleRate;
    CurveStageSettings s(46.2f, 0.00033f, 0.0106f, 0.0f, oversampledRate, 0.0f, 0.0f);
    const auto coefficient = [oversampledRate](double seconds) {
        return onepole::oneMinusExp(1.0 / (seconds * static_cast<double>(oversampledRate)));
    };
    s.attackCoef = coefficient(0.00033);
    s.releaseCoef = coefficient(0.0106);
    return s;
}

} // namespace

CircuitSection<3>::Analog halvardToneNetwork(double l, double m, double t) {
    std::array<double, 3> n;
    std::array<double, 4> d;
    halvardToneAnalogue(kHalvardToneComponents, l, m, t, n, d);
    return {{0.0, n[0], n[1], n[2]}, {d[0], d[1], d[2], d[3]}};
}

HalvardPreamp::HalvardPreamp(int blockSize, float sampleRate)
    : blockSize_(validBlock(blockSize)), highPass_(0.0f, 20.0f, 0.3f, kOversampling * sampleRate),
      stage1_(stageOf(tables::kHalvardPreamp1Curve, kOversampling * blockSize_)),
      dcBlocker1_(10.0f, kOversampling * sampleRate, 0.0f),
      stage2_(stageOf(tables::kHalvardPreamp2Curve, kOversampling * blockSize_)),
      dcBlocker2_(10.0f, kOversampling * sampleRate, 0.0f), blend_(1.0f, 0.0f, 0.02f, kOversampling * sampleRate),
      gain_(kOversampling * sampleRate), lowShelf_(-5.0f, 300.0f, 0.5f, kOversampling * sampleRate),
      stage3_(stageOf(tables::kHalvardPreamp3Curve, kOversampling * blockSize_)),
      dcBlockerBase_(10.0f, sampleRate, 0.0f), gainTaper_(taperOf(tables::kHalvardGainTaper)),
      b1_(static_cast<std::size_t>(blockSize_), 0.0f),
      path1_(static_cast<std::size_t>(kOversampling * blockSize_), 0.0f),
      path2_(static_cast<std::size_t>(kOversampling * blockSize_), 0.0f) {
    // The volume glides from 0 to the taper at 0.3, and the record tells the value it glides to.
    const float gain = gainTaper_.calc(0.3f);
    vlx::VelmarLogger::log(kTag, "Gain = %f", static_cast<double>(gain));
    gain_.setTarget(gain);
}

void HalvardPreamp::process(const float* first, const float* /*last*/, float* out) {
    const int n = blockSize_;
    float* block = b1_.data();
    // The three fixed gains, each by the single-precision power function on every block.
    const float inputTrim = std::pow(10.0f, kInputTrimExponent);
    const float fatBoost = std::pow(10.0f, kFatBoostExponent);
    const float postVolume = std::pow(10.0f, kPostVolumeExponent);
    for (int i = 0; i < n; ++i) {
        block[i] = first[i] * inputTrim;
    }
    float* p = path1_.data();
    float* q = path2_.data();
    float* const end = p + kOversampling * n;
    float* const qEnd = q + kOversampling * n;
    upsample3x(block, block + n, p);
    processSosCascade5(antiImaging_, p, end, p);
    // The normal path goes through q, the fat path (fed from the high-passed samples 10^0.365
    // hotter) stays in p, and the blend weighs them back into p.
    highPass_.process(p, end, p);
    stage1_.processWithEnds(p, end, q);
    dcBlocker1_.processHighPass(q, qEnd, q);
    for (float* c = p; c != end; ++c) {
        *c = *c * fatBoost;
    }
    stage2_.processWithEnds(p, end, p);
    dcBlocker2_.processHighPass(p, end, p);
    // The blend: both weights step once per oversampled sample (normal first, then fat).
    for (int i = 0; i < kOversampling * n; ++i) {
        blend_.advance();
        p[i] = blend_.getA() * q[i] + blend_.getB() * p[i];
    }
    // The volume, one smoother step per oversampled sample.
    for (float* c = p; c != end; ++c) {
        *c = *c * gain_.process();
    }
    for (float* c = p; c != end; ++c) {
        *c = *c * postVolume;
    }
    lowShelf_.process(p, end, p);
    stage3_.processWithEnds(p, end, p);
    processSosCascade5(antiAliasing_, p, end, p);
    downsample3x(p, end, block);
    dcBlockerBase_.processHighPass(block, block + n, out);
}

void HalvardPreamp::setGain(float knob, bool immediate) {
    // The taper limits the position to 0..1 (a NaN lands at 0), so every value reaches the volume.
    const float gain = gainTaper_.calc(knob);
    vlx::VelmarLogger::log(kTag, "Gain = %f", static_cast<double>(gain));
    gain_.setTarget(gain, immediate);
}

void HalvardPreamp::setFat(bool on) {
    blend_.setTargets(on ? 0.0f : 1.0f, on ? 1.0f : 0.0f);
}

HalvardTonestack::HalvardTonestack(int blockSize, float sampleRate, const std::array<double, 9>& components)
    : blockSize_(validBlock(blockSize)), fs_(sampleRate), c_(2.0 * static_cast<double>(sampleRate)),
      components_(components), bass_(sampleRate), mid_(sampleRate), treble_(sampleRate),
      bassTaper_(taperOf(tables::kHalvardBassTaper)), midTaper_(taperOf(tables::kHalvardMidTaper)),
      trebleTaper_(taperOf(tables::kHalvardTrebleTaper)) {
    // The knobs start at their middle, set at once, each with its setter's record.
    setBass(0.5f, true);
    setMid(0.5f, true);
    setTreble(0.5f, true);
}

void HalvardTonestack::setBass(float knob, bool immediate) {
    const float v = bassTaper_.calc(clampTo(knob, 0.0001f, 0.999f));
    vlx::VelmarLogger::log(kTag, "Bass knob = %f", static_cast<double>(v));
    bass_.setTarget(v, immediate);
}

void HalvardTonestack::setMid(float knob, bool immediate) {
    const float v = midTaper_.calc(clampTo(knob, 0.01f, 0.999f));
    vlx::VelmarLogger::log(kTag, "Mid knob = %f", static_cast<double>(v));
    mid_.setTarget(v, immediate);
}

void HalvardTonestack::setTreble(float knob, bool immediate) {
    const float v = trebleTaper_.calc(clampTo(knob, 0.001f, 0.999f));
    vlx::VelmarLogger::log(kTag, "\nTreb knob = %f", static_cast<double>(v));
    treble_.setTarget(v, immediate);
}

void HalvardTonestack::calcCoefficients(float bass, float mid, float treble) {
    std::array<double, 3> n;
    std::array<double, 4> d;
    halvardToneAnalogue(components_, bass, mid, treble, n, d);
    const auto b = CircuitSection<3>::bilinear({0.0, n[0], n[1], n[2]}, c_);
    const auto a = CircuitSection<3>::bilinear({d[0], d[1], d[2], d[3]}, c_);
    b0_ = b[0];
    b1_ = b[1];
    b2_ = b[2];
    b3_ = b[3];
    a0_ = a[0];
    a1_ = a[1];
    a2_ = a[2];
    a3_ = a[3];
    inverseA0_ = 1.0 / a0_;
}

void HalvardTonestack::process(const float* first, const float* /*last*/, float* out) {
    double y = 0.0;
    double x = 0.0;
    for (int i = 0; i < blockSize_; ++i) {
        const float bass = bass_.process(), mid = mid_.process(), treble = treble_.process();
        if (!haveK_ || bass != kBass_ || mid != kMid_ || treble != kTreble_) {
            calcCoefficients(bass, mid, treble);
            kBass_ = bass;
            kMid_ = mid;
            kTreble_ = treble;
            haveK_ = true;
        }
        x = first[i];
        y = (b0_ * x + b1_ * x1_ + b2_ * x2_ + b3_ * x3_ - (a1_ * y1_ + a2_ * y2_ + a3_ * y3_)) * inverseA0_;
        x3_ = x2_;
        x2_ = x1_;
        x1_ = x;
        y3_ = y2_;
        y2_ = y1_;
        y1_ = y;
        out[i] = static_cast<float>(y);
    }
    // A non-finite sample would hold the recursion at NaN for good, silencing the amp until it is
    // rebuilt; the history starts again from 0 after such a block.
    if (!std::isfinite(y) || !std::isfinite(x)) {
        x1_ = x2_ = x3_ = 0.0;
        y1_ = y2_ = y3_ = 0.0;
    }
}

HalvardPowerAmp::HalvardPowerAmp(int /*blockSize*/, float sampleRate)
    : fs_(sampleRate), dcBlocker_(10.0f, sampleRate, 0.0f), pathA_(stageOf(tables::kHalvardPowerACurve, 1)),
      pathB_(stageOf(tables::kHalvardPowerBCurve, 1)),
      biasA_(stageOf(tables::kHalvardBiasACurve, 1, biasShaper(sampleRate))),
      biasB_(stageOf(tables::kHalvardBiasBCurve, 1, biasShaper(sampleRate))) {}

float HalvardPowerAmp::processSample(float x) {
    float y = 0.0f;
    for (int pass = 0; pass < kOversampling; ++pass) {
        const float u = antiImaging_.process(x);
        const float a = BiasShiftShaper2::processSample(biasA_, pathA_.evaluate(u));
        const float b = BiasShiftShaper2::processSample(biasB_, pathB_.evaluate(u));
        y = antiAliasing_.process(a + b + 0.223064f);
    }
    dcBlocker_.processHighPass(&y, &y + 1, &y);
    return y;
}

void HalvardPowerAmp::process(const float* first, const float* last, float* out) {
    // Both oversampling filters step one sample at a time, each sub-sample in turn, as the power
    // stage is defined; out may be first, as each sample is read before its output is written.
    const int count = static_cast<int>(last - first);
    for (int i = 0; i < count; ++i) {
        out[i] = processSample(first[i]);
    }
}

HalvardPowerSupply::HalvardPowerSupply(float sampleRate)
    : PowerSupply2(tables::kHalvardSagRows[1][0], tables::kHalvardSagRows[1][1], tables::kHalvardSagRows[1][2],
                   tables::kHalvardSagRows[1][3], sampleRate, tables::kHalvardPowerSupplyGain) {}

Halvard::Halvard(int blockSize, float sampleRate, float inputLevel)
    : blockSize_(validBlock(blockSize)), fs_(sampleRate), inputLevel_(inputLevel), preamp_(blockSize_, sampleRate),
      tonestack_(blockSize_, sampleRate, kHalvardToneComponents), powerSupply_(sampleRate),
      powerAmp_(blockSize_, sampleRate), work_(static_cast<std::size_t>(blockSize_), 0.0f),
      input_(static_cast<std::size_t>(blockSize_), 0.0f) {}

void Halvard::setSag(int value, bool /*immediate*/) {
    const float* row = tables::kHalvardSagRows[value < 0 ? 0 : (value > 2 ? 2 : value)];
    powerSupply_.setAttackTime(row[0]);
    powerSupply_.setReleaseTime(row[1]);
    powerSupply_.setThreshold(row[2]);
    powerSupply_.setRatio(row[3]);
}

void Halvard::process(const float* first, const float* /*last*/, float* out) {
    const int n = blockSize_;
    float* w = work_.data();
    for (int i = 0; i < n; ++i) {
        w[i] = first[i] * inputLevel_;
    }
    preamp_.process(w, w + n, w);
    tonestack_.process(w, w + n, w);
    const float drive = std::pow(10.0f, kDriveExponent); // 10^0.15, +3 dB, on every block
    for (int i = 0; i < n; ++i) {
        w[i] = w[i] * drive;
    }
    powerAmp_.process(w, w + n, w);
    powerSupply_.processBlock(w, w + n, w);
    vectorScale(w, w, 0.028571429f, static_cast<unsigned>(n)); // 1/35, the block multiply in place
    std::copy(w, w + n, out);
}
