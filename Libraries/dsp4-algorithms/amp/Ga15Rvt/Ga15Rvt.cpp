#include "amp/Ga15Rvt/Ga15Rvt.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "amp/common/AmpBlockHelpers.h"
#include "tables/Ga15RvtTables.h"
#include "tables/PowerSupplyConstants.h"

namespace {

constexpr float kOutputScale = 0.018636169f;
constexpr float kReverbGain = 0.50118723f; // 10^-0.3

} // namespace

Ga15RvtPowerSupply::Ga15RvtPowerSupply(float sampleRate)
    : PowerSupply2(tables::kGa15RvtSag[1][0], tables::kGa15RvtSag[1][1], tables::kGa15RvtSag[1][2],
                   tables::kGa15RvtSag[1][3], sampleRate, tables::kGa15RvtPowerSupplyGain) {}

Ga15RvtTonestack::Ga15RvtTonestack(int blockSize, float sampleRate)
    : ThreeDli(tables::kGa15RvtToneTable.data(), blockSize, sampleRate) {}

Ga15RvtMidTone::Ga15RvtMidTone(int blockSize, float sampleRate)
    : ThreeBandTone(ampblocks::toneBlock(tables::kGa15RvtMidTone), blockSize, sampleRate) {}

Ga15Rvt::Ga15Rvt(int blockSize, float sampleRate, float inputLevel)
    : blockSize_(std::max(blockSize, 0)), inputLevel_(inputLevel),
      triode_(tables::kGa15RvtTriodeRows, tables::kGa15RvtTriodeBreakpoints.data(), 1.0f, 5.0f),
      preampDcBlocker_(50.0f, 3.0f * sampleRate, 0.0f),
      toneStack_(blockSize_, sampleRate), reverbHighPass68_(68.0f, sampleRate, 0.0f),
      reverbHighPass30_(30.0f, sampleRate, 0.0f), reverbHighPass45_(45.0f, sampleRate, 0.0f),
      reverbLevel_(0.0f, SmoothedValue::kDefaultCutoffHz, sampleRate),
      splitterA_(tables::kGa15RvtSplitterARows, tables::kGa15RvtSplitterABreakpoints.data(), 1.0f, 5.0f),
      splitterB_(tables::kGa15RvtSplitterBRows, tables::kGa15RvtSplitterBBreakpoints.data(), 1.0f, 5.0f),
      powerA_(tables::kGa15RvtPowerARows, tables::kGa15RvtPowerABreakpoints.data(), 1.0f, 80.0f),
      powerB_(tables::kGa15RvtPowerBRows, tables::kGa15RvtPowerBBreakpoints.data(), 1.0f, 80.0f),
      attack_(1.0f - std::exp(-1.0f / (0.05f * sampleRate))), release_(1.0f - std::exp(-1.0f / (0.0095f * sampleRate))),
      powerSupply_(sampleRate), midTone_(blockSize_, sampleRate),
      work_(static_cast<std::size_t>(blockSize_), 0.0f) {
    reverbLevel_.setTarget(0.25f);
    restingSum_ = powerA_.calc(splitterA_.calc(0.0f)) + powerB_.calc(splitterB_.calc(0.0f));
}

float Ga15Rvt::preamp(float x) {
    float a = 0.0f;
    for (int k = 0; k < 3; ++k) {
        a = preampDown_.process(triode_.calc(preampUp_.process(x)));
    }
    return ampblocks::highPassSample(preampDcBlocker_, a);
}

float Ga15Rvt::reverbPath(float x) {
    float c = reverbLevel_.process() * x * kReverbGain;
    c = ampblocks::highPassSample(reverbHighPass68_, c);
    c = ampblocks::highPassSample(reverbHighPass30_, c);
    return ampblocks::highPassSample(reverbHighPass45_, c);
}

float Ga15Rvt::half(const PiecewiseCubic& curve, float& shift, float e) const {
    if (e - shift > threshold_) {
        shift += (e - threshold_ - 2.0f * shift) * attack_;
    } else {
        shift += (0.0f - shift) * release_;
    }
    return curve.calc(e - shift);
}

float Ga15Rvt::powerAmp(float x) {
    float y = 0.0f;
    for (int k = 0; k < 3; ++k) {
        const float u = powerFilters_[0].process(x);
        const float eA = powerFilters_[1].process(splitterA_.calc(u));
        const float eB = powerFilters_[2].process(splitterB_.calc(u));
        y = powerFilters_[3].process(half(powerA_, shiftA_, eA) + half(powerB_, shiftB_, eB) - restingSum_);
    }
    return y;
}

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
    if (!std::isnan(value)) {
        threshold_ = 9.4984436f + 4.0f * std::min(std::max(value, 0.0f), 1.0f);
    }
}

void Ga15Rvt::setSag(int index, bool /*immediate*/) {
    ampblocks::setSagPreset(powerSupply_, tables::kGa15RvtSag, index);
}

void Ga15Rvt::setReverbLevel(float value, bool immediate) {
    if (std::isnan(value)) {
        return;
    }
    const float v = std::min(std::max(value, 0.0f), 1.0f);
    reverbLevel_.setTarget(v, immediate);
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
        const float a = preamp(w[i] * inputLevel_);
        const float b = reverbPath(a);
        const float t = toneStack_.processSmoothed(midTone_.processSmoothed(2.0f * a));
        const float y = powerSupply_.process(powerAmp(t + b)) * kOutputScale;
        outL[i] = y;
        outR[i] = y;
    }
}

void Ga15Rvt::reset() {
    preampDcBlocker_.reset();
    preampUp_.reset();
    preampDown_.reset();
    toneStack_.reset();
    toneStack_.snapGains();
    reverbHighPass68_.reset();
    reverbHighPass30_.reset();
    reverbHighPass45_.reset();
    for (auto& filter : powerFilters_) {
        filter.reset();
    }
    powerSupply_.reset();
    midTone_.reset();
    midTone_.snapGains();
}
