#include "dist/Rat/Rat.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "dist/common/DriveControls.h"
#include "dsp4-math/TargetClones.h"
#include "tables/EndpointList.h"
#include "tables/RatTables.h"
#include "tables/fitted/RatCurves.h"

namespace {

constexpr int kFactor = 5;
constexpr int kFilterOrder = 10;

// The level follower's bias: linear up to the break, exponential above it. The exponent is held at
// 18 (a bias of 5.8e36), short of where the power itself passes the largest float (p about 18.9). The
// hold changes no output: from p about 17.1 the lifted sum 175 p x 1.25 x bias already overflows and
// the op-amp stage's input hold below takes it (an infinite bias would reach that hold the same way),
// so it only keeps the bias itself a finite number.
constexpr float kBiasScale = 0.0081f;
constexpr float kLinearBiasSlope = 49.6984f;
constexpr float kBiasBreak = 10.908794f;
constexpr float kExpBiasFactor = 3.95122f;
constexpr float kExpBiasBase = 102.169f;
constexpr float kMaxBiasExponent = 18.0f;
constexpr float kLiftSlope = 175.0f;
constexpr float kBiasWeight = 1.25f;
// The op-amp stage's y goes on as the lift and the bias give it, however far past the rails (a
// follower past the bias's break gives 1e25 and more, which the rails' sloped rows pass on). It is
// held only where it would do harm: the exponential branch, guarded at kMaxBiasExponent, still
// takes y past the largest float, and from a y of about 2e35 the shelf, the response and the up
// filter after it (their states reaching some 1700 times y) would overflow and leave the path no
// number for good. 1e33 leaves them a factor of 100.
constexpr float kOpAmpInputLimit = 1e33f;

// p is the follower's level times kBiasScale.
float biasOf(float p) {
    if (!(p > 0.0f)) {
        return 0.0f;
    }
    if (p <= kBiasBreak) {
        return kLinearBiasSlope * p;
    }
    return kExpBiasFactor * std::pow(kExpBiasBase, std::min(p, kMaxBiasExponent));
}

// The op-amp's lift at the same p: 175 p, never below unity gain.
float liftAt(float p) {
    return std::max(1.0f, kLiftSlope * p);
}

// The op-amp's slew rate, then the coupling capacitor's high-pass into the diodes. A plain struct
// (a lambda is not copy-assignable), so the diodes' pass steps a copy whose states stay in registers.
struct SlewThenCoupling {
    SlewLimiter::Step slew;
    OnePoleLag::HighPassStep coupling;
    float operator()(float x) { return coupling(slew(x)); }
};

TaperPiecewiseLinear taper(const std::vector<float>& points) {
    TaperPiecewiseLinear t;
    t.init(points);
    return t;
}

} // namespace

// The block step's own bias and lift on a follower's value, for a caller that reads the law itself.
float Rat::levelBias(float level) {
    return biasOf(kBiasScale * level);
}

float Rat::liftOf(float level) {
    return liftAt(kBiasScale * level);
}

// A negative block size counts as 0 (no buffer has a negative length), and the block-rate smoothers
// of a zero-length block take the sample rate, as fs / 0 is no rate.
Rat::Rat(int blockSize, float sampleRate)
    : sampleRate(sampleRate), halfRate(sampleRate * 0.5f), blockSize(std::max(blockSize, 0)), oversampledLength(this->blockSize * kFactor),
      oversampler(this->blockSize, kFactor, kFilterOrder),
      oversampled(static_cast<std::size_t>(oversampledLength), 0.0f),
      distortion(this->blockSize > 0 ? sampleRate / static_cast<float>(this->blockSize) : sampleRate),
      filter(this->blockSize > 0 ? sampleRate / static_cast<float>(this->blockSize) : sampleRate),
      volume(this->blockSize > 0 ? sampleRate / static_cast<float>(this->blockSize) : sampleRate),
      opAmpHighPass(60.0f, sampleRate, 0.0f), peakGainTaper(taper(tables::endpoints(tables::kRatPeakGainDbTaper))),
      peakFreqTaper(taper(tables::endpoints(tables::kRatPeakFreqTaper))),
      peakQTaper(taper(tables::endpoints(tables::kRatPeakQTaper))),
      driveTaper(taper(tables::endpoints(tables::kRatDriveGainTaper))), opAmpResponse(0.0f, 500.0f, 0.707f, sampleRate),
      rails(tables::kRatRailCurve.rows, tables::kRatRailCurve.scale, tables::kRatRailCurve.lo,
            tables::kRatRailCurve.hi),
      slewLimiter(0.3f, sampleRate * kFactor, 0.0f), diodeCoupling(5.0f, sampleRate * kFactor, 0.0f),
      opAmpShelf(8.0f, 250.0f, 0.707f, sampleRate), levelFollower(0.01f, 0.0125f, sampleRate),
      diodes(1005.0f, 8e-12f, 2.52e-9f, 1.752f, sampleRate * kFactor, 0.0253f),
      filterTaper(taper(tables::endpoints(tables::kRatFilterCutoffTaper))), toneLowPass(halfRate, sampleRate),
      volumeTaper(taper(tables::endpoints(tables::kRatVolumeTaper))), outputHighPass(5.0f, sampleRate, 0.0f),
      inputBuffer(static_cast<std::size_t>(this->blockSize), 0.0f) {}

// Each knob goes to its smoother as it comes, past 0..1 too (the tapers hold it when read). A NaN or
// an infinity is taken as the nearer end of 0..1 instead: a NaN would stay in the smoother for good,
// and an infinite target leaves the value infinite, so the next glide (infinity less infinity) makes
// it NaN for good as well.
void Rat::setDistortion(float value, bool immediate) {
    distortion.setTarget(drive_controls::finiteKnob(value), immediate);
}

void Rat::setFilter(float value, bool immediate) {
    filter.setTarget(drive_controls::finiteKnob(value), immediate);
}

void Rat::setVolume(float value, bool immediate) {
    volume.setTarget(drive_controls::finiteKnob(value), immediate);
}

// Built for AVX2 as well (no FMA: the same operations, so the same bits): the sample-rate loops'
// filters and the resamplers' loops then take three-operand encodings, without the register copies
// and reloads the two-operand ones need.
DSP4_TARGET_CLONES void Rat::process(const float* in, float* out) {
    const int count = blockSize;
    const float d = distortion.process();
    const float drive = driveOf(d);
    opAmpResponse.setAllParameters(peakGainTaper.calc(d), peakFreqTaper.calc(d), peakQTaper.calc(d));

    // The op-amp's gain, lift and response at the sample rate; out holds the stage's result. The
    // filters run on local copies of their states (the same steps, kept in registers).
    AttackReleaseFilter follower = levelFollower;
    BiQuadSection<float>::Step shelf(opAmpShelf);
    OnePoleLag::HighPassStep highPass(opAmpHighPass);
    BiQuadSection<float>::Step response(opAmpResponse);
    for (int i = 0; i < count; ++i) {
        const float f = drive * in[i];
        const float p = kBiasScale * follower.process(std::fabs(f));
        const float lift = liftAt(p);
        const float y = std::clamp(lift * (f + kBiasWeight * biasOf(p)), -kOpAmpInputLimit, kOpAmpInputLimit);
        out[i] = response(highPass(shelf(y)));
    }
    levelFollower = follower;
    shelf.store(opAmpShelf);
    highPass.store(opAmpHighPass);
    response.store(opAmpResponse);

    // Rails, slew rate, coupling and diodes at five times the rate.
    const int length = count * kFactor;
    float* work = oversampled.data();
    oversampler.getUpsampler().upsample(out, work, count, kFactor);
    // Between the up and down filters: the rails hold no state, so they shape the whole block
    // first, several samples a vector; then the slew limiter's and the coupling's recursions run
    // beside the diodes' in one pass (each stage on its own state, sample by sample as in passes in
    // turn).
    oversampler.getUpFilter()->process(work, work + length, work);
    rails.calcBlockWide(work, work, length);
    SlewThenCoupling before{SlewLimiter::Step(slewLimiter), OnePoleLag::HighPassStep(diodeCoupling)};
    diodes.processBlockAfter(work, work, length, before);
    before.slew.store(slewLimiter);
    before.coupling.store(diodeCoupling);
    oversampler.getDownFilter()->process(work, work + length, work);
    oversampler.getDownsampler().downsample(work, out, count, kFactor);

    toneLowPass.setFreqFast(std::min(halfRate, filterTaper.calc(filter.process())));
    const float v = volumeTaper.calc(volume.process());
    OnePoleLpf tone = toneLowPass;
    OnePoleLag::HighPassStep outputStep(outputHighPass);
    for (int i = 0; i < count; ++i) {
        out[i] = outputStep(tone.process(out[i]) * v);
    }
    toneLowPass = tone;
    outputStep.store(outputHighPass);
}
