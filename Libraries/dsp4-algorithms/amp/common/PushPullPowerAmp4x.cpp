#include "amp/common/PushPullPowerAmp4x.h"

#include "amp/common/ToneControls.h"
#include "common/ControlValues.h"

#include <cmath>

#include "dsp4-math/CurveStage.h"
#include "dsp4-math/HoldUpsample.h"
#include "dsp4-math/VectorOps.h"
#include "tables/PowerAmpCouplingConstants.h"

namespace {

constexpr int kFactor = 4;

// Both halves: a 30 V grid span resting at -15 V, the bias knob from -11 V to -19 V, a 3 V grid-current
// shift charging at 3.1652 Hz and discharging at 0.48438 Hz (per block).
constexpr float kSpanVolts = 30.0f;
constexpr float kBiasVolts = -15.0f;
constexpr float kShiftDepthVolts = 3.0f;
constexpr float kChargeHz = 3.1652f;
constexpr float kDischargeHz = 0.48438f;

TubeStageBiasShift powerStage(const PushPullPowerAmp4x::Voicing& v, float couplingHz, const float (*rows)[4],
                              int blockSize, float sampleRate) {
    const PowerAmpStage params(tables::couplingCoefficient(couplingHz, sampleRate, kFactor), kSpanVolts, kBiasVolts,
                               kShiftDepthVolts, kChargeHz, kDischargeHz, v.gain, true, sampleRate,
                               static_cast<float>(blockSize), static_cast<float>(kFactor), -11.0f, -19.0f);
    const PiecewiseCubic curve(rows, v.breakpoints, v.curveScale, -1.0f, 1.0f);
    // The resting output (the curve at the resting bias) is removed, so silence gives exactly zero.
    return TubeStageBiasShift(params, curve, curve.calc(params.bias), kFactor * blockSize);
}

} // namespace

PushPullPowerAmp4x::PushPullPowerAmp4x(int blockSize, float sampleRate, const Voicing& voicing)
    : blockSize_(blockSize > 0 ? blockSize : 0), outputCouplingOversampled_(voicing.outputCouplingOversampled),
      outputCoupling_(voicing.outputCouplingHz, voicing.outputCouplingOversampled ? kFactor * sampleRate : sampleRate,
                      0.0f),
      halfA_(powerStage(voicing, voicing.couplingHzA, voicing.curveA, blockSize_, sampleRate)),
      halfB_(powerStage(voicing, voicing.couplingHzB, voicing.curveB, blockSize_, sampleRate)),
      master_(sampleRate / static_cast<float>(blockSize_ > 0 ? blockSize_ : 1)), masterTaper_("t30"),
      upper_(static_cast<std::size_t>(kFactor * blockSize_), 0.0f),
      lower_(static_cast<std::size_t>(kFactor * blockSize_), 0.0f), base_(static_cast<std::size_t>(blockSize_), 0.0f) {}

void PushPullPowerAmp4x::setMasterVolume(float value, bool immediate) {
    const float drive = masterTaper_.calc(filtercontrols::finiteOrZero(value));
    // A knob whose taper overflows would leave an infinite drive in the master smoother for good.
    if (std::isfinite(drive)) {
        master_.setTarget(drive, immediate);
    }
}

void PushPullPowerAmp4x::setBias(float value) {
    // A non-finite knob would give a NaN or infinite bias, which the tubes carry into every later
    // sample for good; the last bias stays.
    if (std::isfinite(value)) {
        halfA_.params().setBiasKnob(value);
        halfB_.params().setBiasKnob(value);
    }
}

float PushPullPowerAmp4x::biasOffset() const {
    return halfA_.params().bias;
}

float PushPullPowerAmp4x::biasOffsetB() const {
    return halfB_.params().bias;
}

void PushPullPowerAmp4x::process(const float* in, float* out) {
    constexpr int k = kFactor;
    const int n = blockSize_;
    float* base = base_.data();
    float* upper = upper_.data();
    float* lower = lower_.data();
    vectorScale(base, in, master_.process(), n);
    holdEach<k>(upper, n, [base](int i) { return flushNaN(base[i]); });
    // The halves' grid shifts step once a block from its first filtered sample; then both halves
    // treat their samples one after another, chunk by chunk between the cascades.
    // The up filter over the whole block, the stage, then the down filter give the same bits at
    // 10-11 % more instructions a block in every amp built on this power amp (255,000 against
    // 230,500 in the Jcm800's at 512 samples, callgrind), so the shared pass stays.
    UpDownSampler::filterAround(antiImaging_, antiAliasing_, upper, k * n, [this, upper, lower](float* c, int count) {
        float* const l = lower + (c - upper);
        for (int i = 0; i < count; ++i) {
            l[i] = -c[i];
        }
        if (c == upper) {
            halfA_.stepShift(c[0]);
            halfB_.stepShift(l[0]);
        }
        halfA_.processPart(c, c + count, c);
        halfB_.processPart(l, l + count, l);
        for (int i = 0; i < count; ++i) {
            c[i] = (l[i] - c[i]) * 0.5f;
        }
    });
    if (outputCouplingOversampled_) {
        outputCoupling_.processHighPass(upper, upper + k * n, upper);
        Downsampler().downsample(upper, out, n, k);
        return;
    }
    Downsampler().downsample(upper, base, n, k);
    outputCoupling_.processHighPass(base, base + n, out);
}

// The two halves' couplings and bias shifts carry on: the coupling, the cascades and the master
// glide start again.
void PushPullPowerAmp4x::reset() {
    outputCoupling_.reset();
    antiImaging_.reset();
    antiAliasing_.reset();
    master_.setImmediate(master_.getTarget());
}
