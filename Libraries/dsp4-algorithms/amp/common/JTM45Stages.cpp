/*
 * Two triode stages and a tone stack, each turning one block of in into one block of out. The
 * triode stages raise the rate by kFactor, bend the signal through spline curves, filter, decimate
 * and end in a high-pass; base_ holds samples at the host rate and over_ those at the raised rate.
 * The tone stack stays at the host rate and rebuilds its filter from three smoothed pot values
 * whenever one of them has moved.
 */
#include "amp/common/JTM45Stages.h"
#include "common/WidenedSpline.h"

#include <cmath>

#include "amp/common/StageHelpers.h"
#include "dsp4-math/HoldUpsample.h"
#include "tables/JTM45Tables.h"
#include "tables/fitted/JTM45Curves.h"

namespace {

// The double splines' input ranges in double, as the splines hold them (widened_spline::splineOf
// says why the tables' float ranges will not do).
constexpr double kDriver1Lo = -7.9995559;
constexpr double kDriver1Hi = 8.0004441;
constexpr double kDriver2Lo = -8.0001332;
constexpr double kDriver2Hi = 0.98667346;

// The input curve's value at rest, which the input stage subtracts (in double) so that silence stays at 0.
constexpr double kInputCurveRest = 5.6621374e-15;

} // namespace

JTM45InputStage::JTM45InputStage(int blockSize, float sampleRate)
    : blockSize_(ampstage::validBlock(blockSize)), curve_(widened_spline::splineOf<64, tables::kJTM45InputCurve>()), rest_(kInputCurveRest),
      base_(static_cast<std::size_t>(blockSize_), 0.0f), over_(static_cast<std::size_t>(kFactor * blockSize_), 0.0f),
      shelf_(2.9f, 15500.0f, 1.5f, sampleRate), highPass_(2.0f, sampleRate, blockSize_) {}

void JTM45InputStage::process(const float* in, float* out) {
    float* b = base_.data();
    float* w = over_.data();
    const int n = kFactor * blockSize_;
    // The 0.9225 ahead of the curve sets how hard the curve is driven, while the 0.85747826 behind
    // it changes only the level.
    holdEach<kFactor>(w, blockSize_, [in](int i) { return in[i] * 0.9225f; });
    up_.process(w, w + n, w);
    for (int i = 0; i < n; ++i) {
        w[i] = static_cast<float>(static_cast<double>(double_curve::at(curve_, w[i])) - rest_) * 0.85747826f;
    }
    // The curve adds harmonics above the host rate's range, so this filter has to run before
    // decimation or they would fold back as aliases.
    down_.process(w, w + n, w);
    Downsampler().downsample(w, b, blockSize_, kFactor);
    shelf_.process(b, b + blockSize_, b);
    highPass_.processBlock(b, out);
}

// rest_ is computed from both curves, so the class must declare it after curve1_ and curve2_,
// whatever the order written here.
JTM45DriverStage::JTM45DriverStage(int blockSize, float sampleRate)
    : blockSize_(ampstage::validBlock(blockSize)), curve1_(widened_spline::splineOf<79, tables::kJTM45DriverCurve1>(kDriver1Lo, kDriver1Hi)),
      curve2_(widened_spline::splineOf<50, tables::kJTM45DriverCurve2>(kDriver2Lo, kDriver2Hi)), rest_(double_curve::at(curve2_, double_curve::at(curve1_, 0.0f))),
      base_(static_cast<std::size_t>(blockSize_), 0.0f), over_(static_cast<std::size_t>(kFactor * blockSize_), 0.0f),
      highPass_(10.0f, sampleRate, blockSize_) {}

void JTM45DriverStage::process(const float* in, float* out) {
    float* b = base_.data();
    float* w = over_.data();
    const int n = kFactor * blockSize_;
    Upsampler().upsample(in, w, blockSize_, kFactor);
    up_.process(w, w + n, w);
    for (int i = 0; i < n; ++i) {
        // Curve 1's own rest value is left in, since it sets the point where curve 2 works. One
        // subtraction after both curves brings a zero input to exactly 0.
        w[i] = double_curve::at(curve2_, double_curve::at(curve1_, w[i])) - rest_;
    }
    down_.process(w, w + n, w);
    Downsampler().downsample(w, b, blockSize_, kFactor);
    highPass_.processBlock(b, out);
}

JTM45Tonestack::JTM45Tonestack(int blockSize, float sampleRate)
    : blockSize_(ampstage::validBlock(blockSize)), section_(sampleRate), treble_(0.5f, TimeConstantSec{0.05f}, sampleRate), middle_(0.5f, TimeConstantSec{0.05f}, sampleRate),
      bass_(0.5f, TimeConstantSec{0.05f}, sampleRate), trebleTaper_(ampstage::taperOf(tables::kJTM45TrebleTaper)),
      middleTaper_(ampstage::taperOf(tables::kJTM45MiddleTaper)) {
    setTreble(0.5f, true);
    setMiddle(0.5f, true);
    setBass(0.5f, true);
    // No pot setting is negative, so -1 cannot match and the next call is sure to compute the
    // first coefficients.
    applied_.fill(-1.0);
    updateCoefficients();
}

// An immediate change of one pot clears the memory of the whole section, while a glide keeps it.
void JTM45Tonestack::set(SmoothedValue& pot, float position, bool immediate) {
    pot.setTarget(position, immediate);
    if (immediate) {
        reset();
    }
}

// The taper comes before the smoother, so a glide moves through pot values and not knob positions.
void JTM45Tonestack::setTreble(float value, bool immediate) {
    set(treble_, trebleTaper_.calc(ampstage::clampTo(value, 0.0f, 1.0f)), immediate);
}

void JTM45Tonestack::setMiddle(float value, bool immediate) {
    set(middle_, middleTaper_.calc(ampstage::clampTo(value, 0.0f, 1.0f)), immediate);
}

void JTM45Tonestack::setBass(float value, bool immediate) {
    // Above 1 as given; NaN and anything not above 0 as 0, infinity as 1.
    const float bass = value > 0.0f ? (std::isinf(value) ? 1.0f : value) : 0.0f;
    set(bass_, bass, immediate);
}

void JTM45Tonestack::reset() {
    section_.clear();
}

// Sums a table of products into eight coefficients: 0 to 2 form the numerator q, 3 to 7 the
// denominator d. A term's treble and middle entries are powers 0 to 2 and its bass entry 0 or 1,
// used as unchecked indices. With t = 0.5 and m = 0.2, a term of powers 1, 2, 0 adds its constant
// times 0.02.
void JTM45Tonestack::analogue(double t, double m, double b, std::array<double, 3>& q, std::array<double, 5>& d) {
    const double tp[3] = {1.0, t, t * t};
    const double mp[3] = {1.0, m, m * m};
    const double bp[2] = {1.0, b};
    double c[8] = {};
    for (int i = 0; i < kTermCount; ++i) {
        const Term& term = kTerms[i];
        c[term.coefficient] += term.constant * tp[term.treble] * mp[term.middle] * bp[term.bass];
    }
    q = {c[0], c[1], c[2]};
    d = {c[3], c[4], c[5], c[6], c[7]};
}

void JTM45Tonestack::updateCoefficients() {
    // The smoothers advance before the comparison, so each call is one step of the glide; once
    // they settle, the polynomials are skipped.
    const std::array<double, 3> now = {treble_.process(), middle_.process(), bass_.process()};
    if (now == applied_) {
        return;
    }
    applied_ = now;
    std::array<double, 3> q;
    std::array<double, 5> d;
    analogue(now[0], now[1], now[2], q, d);
    section_.setAnalog({0.0, 0.0, q[0], q[1], q[2]}, d);
}

void JTM45Tonestack::process(const float* in, float* out) {
    for (int i = 0; i < blockSize_; ++i) {
        // Called for each sample, so a glide advances at the sample rate, not in block-sized
        // steps.
        updateCoefficients();
        out[i] = static_cast<float>(section_.processSample<SumOrder::FeedbackGrouped>(in[i]));
    }
}
