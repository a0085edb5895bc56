#include "amp/Ga15Rvt/Ga15Rvt.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "amp/common/AmpBlockHelpers.h"
#include "amp/common/StageHelpers.h"
#include "dsp4-math/OnePoleMath.h"
#include "tables/Ga15RvtTables.h"
#include "tables/PowerSupplyConstants.h"

// The power-supply gain of this amp, the single-precision power 10^(dB/20) taken at start-up: the
// detector input gain of its PowerSupply2, read once by the supply's constructor.
namespace tables {
const float kGa15RvtPowerSupplyGain = std::pow(10.0f, 0.0f);
} // namespace tables

namespace {

constexpr float kOutputScale = 0.018636169f;
constexpr float kReverbGain = 0.50118723f; // 10^-0.3

} // namespace

Ga15RvtPowerSupply::Ga15RvtPowerSupply(float sampleRate)
    : PowerSupply2(tables::kGa15RvtSag[1][0], tables::kGa15RvtSag[1][1], tables::kGa15RvtSag[1][2],
                   tables::kGa15RvtSag[1][3], sampleRate, tables::kGa15RvtPowerSupplyGain) {}

void Ga15RvtPowerSupply::setSag(int n) {
    ampblocks::setSagPreset(*this, tables::kGa15RvtSag, n);
}

Ga15RvtTonestack::Ga15RvtTonestack(int blockSize, float sampleRate)
    : ThreeDli(tables::kGa15RvtToneTable.data(), blockSize, sampleRate) {}

Ga15RvtMidTone::Ga15RvtMidTone(int blockSize, float sampleRate)
    : ThreeBandTone(ampblocks::toneBlock(tables::kGa15RvtMidTone), blockSize, sampleRate) {}

Ga15RvtPreamp::Ga15RvtPreamp(int blockSize, float sampleRate)
    : blockSize_(std::max(blockSize, 0)), dcBlocker_(50.0f, kFactor * sampleRate, 0.0f),
      triode_(tables::kGa15RvtTriodeRows, tables::kGa15RvtTriodeBreakpoints.data(), 1.0f, 5.0f),
      work_(static_cast<std::size_t>(kFactor * blockSize_), 0.0f) {}

float Ga15RvtPreamp::process(float x) {
    float a = 0.0f;
    for (int k = 0; k < kFactor; ++k) {
        a = down_.process(triode_.calc(up_.process(x)));
    }
    return ampblocks::highPassSample(dcBlocker_, a);
}

void Ga15RvtPreamp::reset() {
    dcBlocker_.reset();
    up_.reset();
    down_.reset();
}

Ga15RvtReverbPath::Ga15RvtReverbPath(int blockSize, float sampleRate)
    : blockSize_(std::max(blockSize, 0)), highPass68_(68.0f, sampleRate, 0.0f), highPass30_(30.0f, sampleRate, 0.0f),
      highPass45_(45.0f, sampleRate, 0.0f), level_(0.0f, SmoothedValue::kDefaultCutoffHz, sampleRate) {
    level_.setTarget(0.25f);
}

float Ga15RvtReverbPath::process(float x) {
    float c = level_.process() * x * kReverbGain;
    c = ampblocks::highPassSample(highPass68_, c);
    c = ampblocks::highPassSample(highPass30_, c);
    return ampblocks::highPassSample(highPass45_, c);
}

// Taken as it comes, beyond 0..1 too. A NaN or infinite level is ignored and the last one kept: it
// would stay in the level smoother for good and turn every later sample of the path, and so of the
// amp, to NaN (infinity times a silent sample).
void Ga15RvtReverbPath::setLevel(float value, bool immediate) {
    if (!std::isfinite(value)) {
        return;
    }
    level_.setTarget(value, immediate);
}

void Ga15RvtReverbPath::reset() {
    highPass68_.reset();
    highPass30_.reset();
    highPass45_.reset();
}

Ga15RvtPhaseSplitter::Ga15RvtPhaseSplitter()
    : curveA_(tables::kGa15RvtSplitterARows, tables::kGa15RvtSplitterABreakpoints.data(), 1.0f, 5.0f),
      curveB_(tables::kGa15RvtSplitterBRows, tables::kGa15RvtSplitterBBreakpoints.data(), 1.0f, 5.0f) {}

Ga15RvtPowerAmp::Half::Half(const PiecewiseCubic& tube, int blockSize, float sampleRate)
    : attack(onepole::oneMinusExp(1.0 / (0.05 * static_cast<double>(sampleRate)))),
      release(onepole::oneMinusExp(1.0 / (0.0095 * static_cast<double>(sampleRate)))),
      curve(tube), work(static_cast<std::size_t>(kFactor * blockSize), 0.0f) {}

float Ga15RvtPowerAmp::Half::process(float e) {
    if (e - shift > threshold) {
        shift += (e - threshold - 2.0f * shift) * attack;
    } else {
        shift += (0.0f - shift) * release;
    }
    return curve.calc(e - shift);
}

Ga15RvtPowerAmp::Ga15RvtPowerAmp(int blockSize, float sampleRate)
    : blockSize_(std::max(blockSize, 0)),
      halfA_(PiecewiseCubic(tables::kGa15RvtPowerARows, tables::kGa15RvtPowerABreakpoints.data(), 1.0f, 80.0f),
             blockSize_, sampleRate),
      halfB_(PiecewiseCubic(tables::kGa15RvtPowerBRows, tables::kGa15RvtPowerBBreakpoints.data(), 1.0f, 80.0f),
             blockSize_, sampleRate),
      restingSum_(halfA_.curve.calc(splitter_.restA()) + halfB_.curve.calc(splitter_.restB())) {}

float Ga15RvtPowerAmp::process(float x) {
    float y = 0.0f;
    for (int k = 0; k < kFactor; ++k) {
        const float u = filters_[0].process(x);
        float eA;
        float eB;
        splitter_.process(u, eA, eB);
        eA = filters_[1].process(eA);
        eB = filters_[2].process(eB);
        y = filters_[3].process(halfA_.process(eA) + halfB_.process(eB) - restingSum_);
    }
    return y;
}

// Linear and unclamped, NaN and infinities included: a NaN or +infinity threshold only keeps the bias
// shift from engaging. A threshold of -infinity (from -infinity, or from a value so far below 0 that
// 4 x value overflows) would drive the shifts to infinity and every later sample to NaN, so that one
// result keeps the last setting.
void Ga15RvtPowerAmp::setBias(float value) {
    for (Half* half : {&halfA_, &halfB_}) {
        const float threshold = half->thresholdAtBias0 + 4.0f * value;
        if (threshold != -std::numeric_limits<float>::infinity()) {
            half->threshold = threshold;
        }
    }
}

void Ga15RvtPowerAmp::reset() {
    for (auto& filter : filters_) {
        filter.reset();
    }
}

Ga15Rvt::Ga15Rvt(int blockSize, float sampleRate, float inputLevel)
    : preamp_(blockSize, sampleRate), toneStack_(std::max(blockSize, 0), sampleRate),
      reverbPath_(blockSize, sampleRate), powerAmp_(blockSize, sampleRate), powerSupply_(sampleRate),
      midTone_(std::max(blockSize, 0), sampleRate), blockSize_(std::max(blockSize, 0)), inputLevel_(inputLevel),
      work_(static_cast<std::size_t>(blockSize_), 0.0f) {}

void Ga15Rvt::setGain(float value, bool immediate) {
    ampblocks::setTone(toneStack_, 2, value, immediate);
}

void Ga15Rvt::setBass(float value, bool immediate) {
    // NaN stays NaN here and the table takes it as 0.
    toneStack_.setControl1(1.0f - value);
    if (immediate) {
        toneStack_.snapGains();
    }
}

void Ga15Rvt::setTreb(float value, bool immediate) {
    ampblocks::setTone(toneStack_, 3, value, immediate);
}

void Ga15Rvt::setMid(float value, bool immediate) {
    midTone_.setControl2(value, immediate);
    if (immediate) {
        midTone_.snapGains();
    }
}

void Ga15Rvt::setBias(float value, bool /*immediate*/) {
    powerAmp_.setBias(value);
}

void Ga15Rvt::setSag(int index, bool /*immediate*/) {
    powerSupply_.setSag(index);
}

void Ga15Rvt::process(const float* inL, const float* inR, float* outL, float* outR) {
    const int n = blockSize_;
    if (n < 1) {
        return;
    }
    float* w = work_.data();
    for (int i = 0; i < n; ++i) {
        w[i] = inL[i] * 0.5f + inR[i] * 0.5f;
    }
    for (int i = 0; i < n; ++i) {
        const float a = preamp_.process(w[i] * inputLevel_);
        const float b = reverbPath_.process(a);
        const float t = toneStack_.processSmoothed(midTone_.processSmoothed(2.0f * a));
        const float y = powerSupply_.process(powerAmp_.process(t + b)) * outputGain_ * kOutputScale;
        outL[i] = y;
        outR[i] = y;
    }
}

void Ga15Rvt::reset() {
    preamp_.reset();
    toneStack_.reset();
    toneStack_.snapGains();
    reverbPath_.reset();
    powerAmp_.reset();
    powerSupply_.reset();
    midTone_.reset();
    midTone_.snapGains();
}
