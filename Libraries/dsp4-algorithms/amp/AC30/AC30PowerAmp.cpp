/*
 * Drives two parallel branches from one oversampled signal, each a phase-inverter curve, a cut
 * filter, a coupling high-pass and a power tube curve, and sums the two tubes. The block is
 * upsampled once, runs through both branches sample by sample, and is then filtered, decimated,
 * high-passed and written back in place. Both cut filters receive the same knob position but keep
 * their own glide and history.
 */
#include "amp/AC30/AC30PowerAmp.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "amp/common/AmpBlockHelpers.h"
#include "amp/common/StageHelpers.h"
#include "dsp4-math/OnePoleMath.h"
#include "dsp4-math/VectorOps.h"
#include "tables/AC30CutTaper.h"
#include "tables/EndpointList.h"
#include "tables/fitted/AC30StagesCurves.h"

namespace {

template <int N> CubicSpline<N, float> spline(const tables::FittedSpline<N>& c) {
    return CubicSpline<N, float>(c.rows, c.scale, c.lo, c.hi);
}

// The gain is 10^0.05, about 1.122 or +1 dB, and the tube settings start from it too.
CurveStageSettings plainSettings() {
    CurveStageSettings s;
    s.gain = std::pow(10.0f, 0.05f);
    return s;
}

// rate must be the rate at which the tube is evaluated, here the oversampled one. Attack and
// release have time constants of 6.62 ms and 26.47 ms; at 192 kHz these are about 1271 and 5082
// samples. With the base rate passed instead, both would run four times too fast.
CurveStageSettings tubeSettings(float rate) {
    CurveStageSettings s = plainSettings();
    s.attackCoef = onepole::oneMinusExp(1.0 / (0.00662 * static_cast<double>(rate)));
    s.releaseCoef = onepole::oneMinusExp(1.0 / (0.02647 * static_cast<double>(rate)));
    s.threshold = 9.66f;
    s.recoveryLevel = 9.66f;
    return s;
}

} // namespace

// k_ is the bilinear transform's 2 × rate. The taper has to be initialised before setCut, which
// reads it.
AC30CutNetwork::AC30CutNetwork(float rate)
    : k_(2.0 * static_cast<double>(rate)), control_(0.0f, SmoothedValue::kDefaultCutoffHz, rate) {
    taper_.init(tables::endpoints(tables::kAC30CutTaper));
    setCut(0.5f, true);
}

void AC30CutNetwork::setCut(float position, bool immediate) {
    const float c = taper_.calc(std::min(std::max(position, 1e-7f), 0.999999f));
    control_.setTarget(c, immediate);
    if (immediate) {
        reset();
    }
}

// Steps the glide, so it must be called exactly once per oversampled sample.
float AC30CutNetwork::processSample(float input) {
    const double c = control_.process();
    // At c = 0.5, n1 = -29458660 and d1 = 51211435, a treble gain of about -0.575. The
    // low-frequency gain n0/d0 does not depend on c.
    const double n0 = -5.61e10, n1 = 5.80074e7 * c - 58462360.0;
    const double d0 = 6.4515e10, d1 = 84565690.0 - 66708510.0 * c;
    // For c within 0..1, d1 stays at 17857180 or more, so a0 is positive and the division below is
    // defined.
    const double b0 = n1 * k_ + n0, b1 = n0 - n1 * k_, a0 = d1 * k_ + d0, a1 = d0 - d1 * k_;
    const double x = input;
    const double y = (b0 * x + b1 * x1_ - a1 * y1_) / a0;
    // The history holds plain input and output samples, not values scaled by old coefficients, so
    // it stays valid as the coefficients change.
    x1_ = x;
    y1_ = y;
    return static_cast<float>(y);
}

// Clears the signal history alone; a glide in progress carries on.
void AC30CutNetwork::reset() {
    x1_ = 0.0;
    y1_ = 0.0;
}

AC30PowerAmp::AC30PowerAmp(int blockSize, float sampleRate)
    : blockSize_(blockSize), sampleRate_(sampleRate), sampler_(blockSize, kOversampling, 10),
      block_(static_cast<std::size_t>(std::max(blockSize, 0)), 0.0f),
      oversampled_(static_cast<std::size_t>(kOversampling * std::max(blockSize, 0)), 0.0f),
      inverter1_(plainSettings(), spline(tables::kAC30PhaseInverter1Curve), kOversampling, blockSize),
      inverter2_(plainSettings(), spline(tables::kAC30PhaseInverter2Curve), kOversampling, blockSize),
      tube1_(tubeSettings(kOversampling * sampleRate), spline(tables::kAC30PowerTube1Curve), kOversampling, blockSize),
      tube2_(tubeSettings(kOversampling * sampleRate), spline(tables::kAC30PowerTube2Curve), kOversampling, blockSize),
      cut1_(kOversampling * sampleRate), cut2_(kOversampling * sampleRate),
      coupling1_(kCouplingHz, kOversampling * sampleRate, 0.0f),
      coupling2_(kCouplingHz, kOversampling * sampleRate, 0.0f), outputHpf_(kOutputHighPassHz, sampleRate, blockSize) {
    // Each cut filter starts at the taper's value at 0.5; the stage sets both once more to 0.5 at once.
    setCut(0.5f, true);
}

void AC30PowerAmp::process(float* block) {
    const int n = blockSize_;
    const int count = kOversampling * n;
    float* x = oversampled_.data();
    sampler_.getUpsampler().upsample(block, x, n, kOversampling);
    sampler_.getUpFilter()->process(x, x + count, x);
    for (int i = 0; i < count; ++i) {
        // Both branches must read x[i] before the tube sum overwrites it. Up to the tubes, branch
        // A gains 0.9 + 1.6 + 0.4 = 2.9 dB and branch B 2.4 + 1.8 + 0.4 = 4.6 dB, besides the
        // curves' own gain.
        const float a = inverter1_.evaluate(kInverterADrive * x[i]);
        const float b = inverter2_.evaluate(kInverterBDrive * x[i]);
        const float c = ampblocks::highPassSample(coupling1_, cut1_.processSample(kCutADrive * a));
        const float d = ampblocks::highPassSample(coupling2_, cut2_.processSample(kCutBDrive * b));
        // Each tube with its grid-bias shift, through the curve stage's evaluateBiasShift (the
        // bias-shift shaper's per-sample step).
        x[i] = tube1_.evaluateBiasShift(kTubeDrive * c) + tube2_.evaluateBiasShift(kTubeDrive * d);
    }
    sampler_.getDownFilter()->process(x, x + count, x);
    // Decimated into the stage's block, high-passed there and written to the destination at -1 dB.
    float* b = block_.data();
    sampler_.getDownsampler().downsample(x, b, n, kOversampling);
    outputHpf_.processBlock(b, b);
    scaleBlockFunction(block, b, kOutputGain, n);
}

// The knob goes to both stages as it comes: each stage holds it within 1e-7..0.999999, inside 0..1,
// so a first hold to 0..1 here would change no value.
void AC30PowerAmp::setCut(float position, bool immediate) {
    // Both networks get the same position and flag, so the two branches glide or jump together.
    cut1_.setCut(position, immediate);
    cut2_.setCut(position, immediate);
}
