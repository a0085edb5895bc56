#include "amp/Tolliver57/Tolliver57.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "amp/common/AmpBlockHelpers.h"
#include "amp/common/StageHelpers.h"
#include "dsp4-math/HoldUpsample.h"
#include "dsp4-math/OnePoleMath.h"
#include "tables/PowerSupplyConstants.h"
#include "tables/Tolliver57Tables.h"
#include "tables/fitted/Tolliver57StagesCurves.h"

// The power-supply gain of this amp, the single-precision power 10^(dB/20) taken at start-up: the
// detector input gain of its PowerSupply2, read once by the supply's constructor.
namespace tables {
const float kTolliver57PowerSupplyGain = std::pow(10.0f, 0.0f);
} // namespace tables

namespace {

PiecewiseCubic curve(const tables::FittedPiecewiseCubic<8>& c) {
    return PiecewiseCubic(c.rows, c.breakpoints, c.scale, c.lo, c.hi);
}

float coefficient(double seconds, float sampleRate) {
    return onepole::oneMinusExp(1.0 / (seconds * static_cast<double>(sampleRate)));
}

} // namespace

Tolliver57PowerSupply::Tolliver57PowerSupply(float sampleRate)
    : PowerSupply2(tables::kTolliver57Sag[1][0], tables::kTolliver57Sag[1][1], tables::kTolliver57Sag[1][2],
                   tables::kTolliver57Sag[1][3], sampleRate, tables::kTolliver57PowerSupplyGain) {}

Tolliver57::Tolliver57(int blockSize, float sampleRate, float inputLevel)
    : blockSize_(std::max(blockSize, 0)), rate3_(3.0f * sampleRate), inputLevel_(inputLevel),
      preampCoupling_(10.0f, rate3_, 0.0f), preampDcBlocker_(10.0f, sampleRate, 0.0f),
      gainNetwork_(tables::kTolliver57GainTable, blockSize_, rate3_),
      stage1_(curve(tables::kTolliver57PreampStage1Curve)), stage2_(curve(tables::kTolliver57PreampStage2Curve)),
      powerCoupling_(10.0f, rate3_, 0.0f), splitter_(curve(tables::kTolliver57SplitterCurve)),
      outputB_(curve(tables::kTolliver57OutputBCurve)), outputC_(curve(tables::kTolliver57OutputCCurve)),
      attackB_(coefficient(0.005898984, sampleRate)), releaseB_(coefficient(0.02775, sampleRate)),
      attackC_(coefficient(0.0039669843, sampleRate)), releaseC_(coefficient(0.025818, sampleRate)),
      presence_(tables::kTolliver57PresenceTable, blockSize_, rate3_),
      powerSupply_(sampleRate),
      toneStack_(tables::kTolliver57ToneTable.data(), blockSize_, sampleRate),
      midTone_(ampblocks::toneBlock(tables::kTolliver57MidTone), blockSize_, sampleRate),
      work_(static_cast<std::size_t>(blockSize_), 0.0f), over_(static_cast<std::size_t>(3 * blockSize_), 0.0f) {
    gainNetwork_.calc(0.0f, rate3_);
    gainNetwork_.snapGains();
    presence_.calc(0.8f, rate3_);
    presence_.snapGains();
    midTone_.snapGains();
    restingSum_ = outputB_.calc(0.0f) + outputC_.calc(0.0f);
}

void Tolliver57::preamp(float* block) {
    const int n = blockSize_;
    float* u = over_.data();
    holdEach<3>(u, n, [this, block](int i) { return inputLevel_ * block[i]; });
    // The up filter over the whole block, the stage, then the down filter give the same bits at
    // 8.6 % more instructions a block (the preamp's 208,200 against 191,600 at 512 samples,
    // callgrind), so the shared pass stays.
    UpDownSampler::filterAround(preampUp_, preampDown_, u, 3 * n, [this](float* chunk, int count) {
        stage1_.calcBlock(chunk, chunk, count);
        OnePoleLag::HighPassStep coupling(preampCoupling_);
        for (int j = 0; j < count; ++j) {
            chunk[j] = stage2_.calc(gainNetwork_.process(coupling(chunk[j])));
        }
        coupling.store(preampCoupling_);
    });
    OnePoleLag::HighPassStep dcBlocker(preampDcBlocker_);
    for (int i = 0; i < n; ++i) {
        block[i] = dcBlocker(u[3 * i + 2]);
    }
    dcBlocker.store(preampDcBlocker_);
}

float Tolliver57::shifted(const PiecewiseCubic& c, float& shift, float attack, float release, float x) const {
    if (x - shift > threshold_) {
        shift += (x - threshold_ - 2.0f * shift) * attack;
    } else {
        shift += (0.0f - shift) * release;
    }
    return c.calc(x - shift);
}

void Tolliver57::powerAmp(float* block) {
    const int n = blockSize_;
    float* u = over_.data();
    holdEach<3>(u, n, [this, block](int i) { return presence_.process(block[i]); });
    // The up filter over the whole block, the stage, then the down filter give the same bits at
    // 6.9 % more instructions a block (the power amp's 280,200 against 262,200 at 512 samples,
    // callgrind), so the shared pass stays.
    UpDownSampler::filterAround(powerIn_, powerOut_, u, 3 * n, [this](float* chunk, int count) {
        splitter_.calcBlock(chunk, chunk, count);
        OnePoleLag::HighPassStep coupling(powerCoupling_);
        for (int j = 0; j < count; ++j) {
            const float v = coupling(chunk[j]);
            const float g = shifted(outputC_, shiftC_, attackC_, releaseC_, v);
            const float o = shifted(outputB_, shiftB_, attackB_, releaseB_, -v);
            chunk[j] = o + g - restingSum_;
        }
        coupling.store(powerCoupling_);
    });
    Downsampler().downsample(u + 2, block, n, 3);
}

void Tolliver57::setGain(float value, bool immediate) {
    gainNetwork_.calc(value, rate3_);
    if (immediate) {
        gainNetwork_.snapGains();
    }
}

void Tolliver57::setBass(float value, bool /*immediate: the tone gains glide*/) {
    toneStack_.setControl1(value);
}

void Tolliver57::setTreb(float value, bool /*immediate*/) {
    toneStack_.setControl3(value);
}

void Tolliver57::setMid(float value, bool immediate) {
    midTone_.setControl2(value, immediate);
}

// The knob moves the threshold as it comes, beyond 0..1 too. A threshold that is not a finite
// number (a NaN knob, or one past about 8.5e37 that overflows the product) is ignored: an infinite
// one drives the stages' offset to inf - inf, a NaN that stays in them for good.
void Tolliver57::setBias(float value, bool /*immediate*/) {
    const float threshold = 45.99977f + 4.0f * value;
    if (std::isfinite(threshold)) {
        threshold_ = threshold;
    }
}

void Tolliver57::setSag(int index, bool /*immediate*/) {
    ampblocks::setSagPreset(powerSupply_, tables::kTolliver57Sag, index);
}

void Tolliver57::setPresence(float value, bool /*immediate: the presence gains glide*/) {
    presence_.calc(1.0f - value, rate3_);
}

void Tolliver57::process(const float* inL, const float* inR, float* outL, float* outR) {
    const int n = blockSize_;
    if (n < 1) {
        return;
    }
    float* w = work_.data();
    for (int i = 0; i < n; ++i) {
        w[i] = 0.5f * inL[i] + 0.5f * inR[i];
    }
    // Every stage treats its samples one after another: stage by stage over the block.
    preamp(w);
    for (int i = 0; i < n; ++i) {
        w[i] = toneStack_.processSmoothed(w[i]);
    }
    powerAmp(w);
    for (int i = 0; i < n; ++i) {
        const float y = powerSupply_.process(w[i]);
        const float out = midTone_.processSmoothed(y * Tolliver57::kTrim);
        outL[i] = out;
        outR[i] = out;
    }
}

void Tolliver57::reset() {
    preampCoupling_.reset();
    preampDcBlocker_.reset();
    preampUp_.reset();
    preampDown_.reset();
    gainNetwork_.reset();
    gainNetwork_.snapGains();
    powerCoupling_.reset();
    powerIn_.reset();
    powerOut_.reset();
    presence_.reset();
    presence_.snapGains();
    shiftB_ = 0.0f;
    shiftC_ = 0.0f;
    powerSupply_.reset();
    toneStack_.reset();
    midTone_.reset();
}
