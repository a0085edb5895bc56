#include "amp/Umbrin/Umbrin.h"

#include <algorithm>
#include <cmath>

#include "amp/common/StageHelpers.h"
#include "dsp4-math/CurveStage.h"
#include "dsp4-math/HoldUpsample.h"
#include "dsp4-math/OnePoleMath.h"
#include "dsp4-math/VectorOps.h"
#include "tables/PowerSupplyConstants.h"
#include "tables/UmbrinTables.h"
#include "tables/fitted/UmbrinCurves.h"

// The power-supply gain of this amp, the single-precision power 10^(dB/20) taken at start-up: the
// detector input gain of its PowerSupply2, read once by the supply's constructor.
namespace tables {
const float kUmbrinPowerSupplyGain = std::pow(10.0f, -0.175f);
} // namespace tables

namespace {

constexpr float kStartGain = 0.3f;
constexpr float kLowerHalfDrive = -0.9968565f;
constexpr float kLowestThreshold = 27.68837f;
constexpr float kThresholdSpan = 4.0f;
constexpr float kShiftClearVolts = 1000.0f;

PiecewiseCubic curveOf(const tables::FittedPiecewiseCubic<8>& curve) {
    return PiecewiseCubic(curve.rows, curve.breakpoints, curve.scale, curve.lo, curve.hi);
}

ThreeBandTone::Parameters toneParameters() {
    const float* p = tables::kUmbrinToneParameters;
    return {p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9], p[10]};
}

// The grid stage: the shift follows the overshoot above the threshold and decays towards 0.
float gridStep(float& shift, float x, float threshold, float attack, float release) {
    if (x - shift > threshold) {
        shift += (x - threshold - 2.0f * shift) * attack;
    } else {
        shift -= shift * release;
    }
    return x - shift;
}

} // namespace

UmbrinPreamp::UmbrinPreamp(int blockSize, float sampleRate)
    : blockSize_(blockSize > 0 ? blockSize : 0), oversampledRate_(kFactor * sampleRate),
      couplingHighPass_(14.0f, oversampledRate_, 0.0f), outputHighPass_(10.0f, sampleRate, 0.0f),
      brightGain_(tables::kUmbrinBrightGainTable, blockSize_, oversampledRate_),
      normalGain_(tables::kUmbrinNormalGainTable, blockSize_, oversampledRate_),
      bright_(0.0f, TimeConstantSec{0.05f}, oversampledRate_), stage1_(curveOf(tables::kUmbrinPreampStage1Curve)),
      stage2_(curveOf(tables::kUmbrinPreampStage2Curve)), normalShelf_(1.9f, 10000.0f, 4.0f, oversampledRate_),
      work_(static_cast<std::size_t>(kFactor * blockSize_), 0.0f),
      brightPath_(static_cast<std::size_t>(kFactor * blockSize_), 0.0f) {
    setGain(kStartGain, true);
}

void UmbrinPreamp::setGain(float value, bool immediate) {
    brightGain_.calc(value, oversampledRate_);
    normalGain_.calc(value, oversampledRate_);
    if (immediate) {
        brightGain_.snapGains();
        normalGain_.snapGains();
    }
}

void UmbrinPreamp::setBright(bool on, bool immediate) {
    bright_.setTarget(on ? 1.0f : 0.0f, immediate);
}

void UmbrinPreamp::process(const float* in, float* out) {
    const int n = blockSize_;
    float* w = work_.data();
    float* const end = w + kFactor * n;
    float* b = brightPath_.data();
    Upsampler().upsample(in, w, n, kFactor);
    for (float* x = w; x != end; ++x) {
        *x = stage1_.calc(flushNaN(*x));
    }
    filter1_.process(w, end, w);
    couplingHighPass_.processHighPass(w, end, w);
    brightGain_.processBlock(w, end, b);
    normalGain_.processBlock(w, end, w);
    normalShelf_.process(w, end, w);
    for (int i = 0; i < kFactor * n; ++i) {
        const float a = bright_.process();
        w[i] = stage2_.calc(flushNaN(a * b[i] + (1.0f - a) * w[i]));
    }
    filter2_.process(w, end, w);
    Downsampler().downsample(w, out, n, kFactor);
    outputHighPass_.processHighPass(out, out + n, out);
}

// Every filter state the preamp runs: its two high-passes, the two gain blocks' band states (their
// gains snapped), both anti-aliasing filters and the normal path's shelf, so that nothing of what was
// played comes through a reset. The bright smoother is left gliding.
void UmbrinPreamp::reset() {
    couplingHighPass_.reset();
    outputHighPass_.reset();
    brightGain_.reset();
    normalGain_.reset();
    brightGain_.snapGains();
    normalGain_.snapGains();
    filter1_.reset();
    filter2_.reset();
    normalShelf_.reset();
}

UmbrinPowerAmp::UmbrinPowerAmp(int blockSize, float sampleRate)
    : blockSize_(blockSize > 0 ? blockSize : 0), outputHighPass_(10.0f, sampleRate, 0.0f),
      curveA_(curveOf(tables::kUmbrinPowerCurveA)), curveB_(curveOf(tables::kUmbrinPowerCurveB)),
      threshold_(kLowestThreshold + 0.5f * kThresholdSpan),
      // Computed with the base rate, though the stages run at three times it.
      attackCoef_(onepole::oneMinusExp(1.0 / (0.01 * static_cast<double>(sampleRate)))),
      releaseCoef_(onepole::oneMinusExp(1.0 / (0.06 * static_cast<double>(sampleRate)))),
      lower_(static_cast<std::size_t>(UmbrinPreamp::kFactor * blockSize_), 0.0f),
      upper_(static_cast<std::size_t>(UmbrinPreamp::kFactor * blockSize_), 0.0f) {}

void UmbrinPowerAmp::setBias(float value) {
    // The knob is used as it comes: outside 0..1 the threshold line extends past its ends. A NaN
    // bias would stick in the grid shift, so it keeps the last threshold; an infinite one, or one
    // whose threshold would overflow to an infinity, would turn the shift NaN for good, so an
    // infinity counts as the nearer end of 0..1 and a magnitude past 1e9 as 1e9.
    if (!std::isnan(value)) {
        threshold_ = kLowestThreshold + kThresholdSpan * ampstage::smoothedPosition(value);
    }
}

void UmbrinPowerAmp::process(const float* in, float* out) {
    constexpr int k = UmbrinPreamp::kFactor;
    const int n = blockSize_;
    float* q = upper_.data();
    float* a = lower_.data();
    holdEach<k>(q, n, [in](int i) { return flushNaN(in[i]); });
    // A bias far past its range charges a grid shift far past any the curves can read (they take
    // -100 .. 100 V), which would then take seconds to discharge and keep the amp silent long after
    // the bias came back; once per block such a shift (past 1000 V) is cleared.
    for (float* shift : {&shiftA_, &shiftB_}) {
        if (std::fabs(*shift) > kShiftClearVolts) {
            *shift = 0.0f;
        }
    }
    for (int i = 0; i < k * n; ++i) {
        const float lower = gridStep(shiftA_, kLowerHalfDrive * q[i], threshold_, attackCoef_, releaseCoef_);
        const float upper = gridStep(shiftB_, q[i], threshold_, attackCoef_, releaseCoef_);
        a[i] = curveA_.calc(lower);
        q[i] = a[i] + curveB_.calc(upper);
    }
    antiAlias_.process(q, q + k * n, q);
    Downsampler().downsample(q, out, n, k);
    outputHighPass_.processHighPass(out, out + n, out);
}

void UmbrinPowerAmp::reset() {
    outputHighPass_.reset();
    antiAlias_.reset();
}

UmbrinPowerSupply::UmbrinPowerSupply(float sampleRate)
    : PowerSupply2(tables::kUmbrinSagRows[1].attackSec, tables::kUmbrinSagRows[1].releaseSec,
                   tables::kUmbrinSagRows[1].threshold, tables::kUmbrinSagRows[1].ratio, sampleRate,
                   tables::kUmbrinPowerSupplyGain) {}

Umbrin::Umbrin(int blockSize, float sampleRate, float level)
    : blockSize_(blockSize > 0 ? blockSize : 0), level_(level), preamp_(blockSize_, sampleRate),
      powerAmp_(blockSize_, sampleRate),
      supply_(sampleRate),
      tone_(toneParameters(), blockSize_, sampleRate), powerOut_(static_cast<std::size_t>(blockSize_), 0.0f),
      work_(static_cast<std::size_t>(blockSize_), 0.0f) {}

void Umbrin::setBass(float value, bool immediate) {
    tone_.setControl1(value, immediate);
    if (immediate) {
        tone_.snapGains();
    }
}

void Umbrin::setMid(float value, bool immediate) {
    tone_.setControl2(value, immediate);
    if (immediate) {
        tone_.snapGains();
    }
}

void Umbrin::setTreb(float value, bool immediate) {
    tone_.setControl3(value, immediate);
    if (immediate) {
        tone_.snapGains();
    }
}

void Umbrin::setBias(float value, bool /*immediate*/) {
    powerAmp_.setBias(value);
}

void Umbrin::setSag(int value, bool /*immediate*/) {
    // The table has three rows: a setting outside 0..2 would read past it.
    const tables::UmbrinSagRow& row = tables::kUmbrinSagRows[std::clamp(value, 0, 2)];
    supply_.setAttackTime(row.attackSec);
    supply_.setReleaseTime(row.releaseSec);
    supply_.setThreshold(row.threshold);
    supply_.setRatio(row.ratio);
}

void Umbrin::process(float* inL, float* inR, float* outL, float* outR) {
    const int n = blockSize_;
    float* s = work_.data();
    float* p = powerOut_.data();
    for (int i = 0; i < n; ++i) {
        s[i] = (0.5f * inL[i] + 0.5f * inR[i]) * level_;
    }
    preamp_.process(s, s);
    powerAmp_.process(s, p);
    for (int i = 0; i < n; ++i) {
        s[i] = tone_.processSmoothed(2.0f * supply_.process(p[i]));
    }
    vectorScale(outL, s, kOutputLevel, n);
    std::copy(outL, outL + n, outR);
}

// Clears every filter state and the supply's envelope and snaps the gain and tone glides. It keeps
// the power amp's grid shifts and the bright cross-fade, which the amp's reset does not clear, so an
// amp driven into grid conduction plays on from its shifted grids after a reset.
void Umbrin::reset() {
    preamp_.reset();
    powerAmp_.reset();
    supply_.reset();
    tone_.reset();
    tone_.snapGains();
}
