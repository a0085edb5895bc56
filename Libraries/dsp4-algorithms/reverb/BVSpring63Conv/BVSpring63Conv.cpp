/*
 * Runs a mono spring reverb over stereo buffers: a distorted send feeds a convolution engine, and
 * its return is filtered, distorted again and mixed with the dry sum. Knob setters only move
 * smoother targets; the per-block or per-sample calls turn the smoothed values into analog
 * polynomials, which design makes digital and step runs. The two oversampled passes share one
 * scratch buffer, so they must run one after the other. Within a block the order is send,
 * convolution, return, recovery, mix, because each stage overwrites a buffer the next one reads.
 */
#include "reverb/BVSpring63Conv/BVSpring63Conv.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

#include "dsp4-math/VectorOps.h"
#include "dsp4-utility/VelmarLogger.h"
#include "reverb/BVReverbConvolver/BVReverbConvolver.h"
#include "tables/BVSpring63ConvTables.h"
#include "tables/EndpointList.h"
#include "tables/fitted/BVSpring63ConvCurves.h"

namespace {

// Sets the sampler factor and scales both the block size and the rate given to the Dwell network,
// so that network's block rate is still sample rate / block size.
constexpr int kOversampling = 4;
constexpr int kFilterChoice = 10;
constexpr float kToneGlideSec = 0.03f;
constexpr float kDryToneGlideSec = 0.02f;
constexpr const char* kDwellTag = "BVSpring63ConvStage1Dwell";
constexpr const char* kToneTag = "BVSpring63ConvToneMixer";
constexpr const char* kDryToneTag = "BVSpring63ConvDryToneMixer";

std::size_t length(int samples) {
    // Clamped before the cast: a negative int turned into an unsigned size would ask for an
    // enormous buffer.
    return static_cast<std::size_t>(std::max(samples, 0));
}

template <int N> CubicSpline<N, float> splineOf(const tables::FittedSpline<N>& curve) {
    return CubicSpline<N, float>(curve.rows, curve.scale, curve.lo, curve.hi);
}

// Maps a knob (a NaN counts as 0) through the taper into the smoother, jumping with the flag, and
// logs it under the network's tag; the panel figure knob x 9 + 1 is returned.
float setKnob(SmoothedValue& value, const TaperPiecewiseLinear& taper, float knob, bool immediate, const char* tag,
              const char* label) {
    // Replaced here so that a NaN never reaches the taper or the smoother, whose later values
    // would build on it. Infinities and knobs outside 0 to 1 are passed on unclamped.
    const float k = std::isnan(knob) ? 0.0f : knob;
    const float v = taper.calc(k);
    // Taken from the knob, not from the tapered value: a knob of 0.5 gives 5.5 whatever the
    // taper's shape.
    const float panel = k * 9.0f + 1.0f;
    value.setTarget(v, immediate);
    vlx::VelmarLogger::log(tag, "%s: knob=%0.3f, value=%0.3f, panel=%0.2f", label, static_cast<double>(k),
                           static_cast<double>(v), static_cast<double>(panel));
    return panel;
}

// (1 - z^-1)^p (1 + z^-1)^(m - p), z^0 first, for every power p of s: the bilinear expansion.
template <std::size_t M> constexpr std::array<std::array<double, M + 1>, M + 1> expansionRows() {
    // For M = 2 the rows are {1, 2, 1}, {1, 0, -1} and {1, -2, 1}, for s^0, s^1 and s^2.
    std::array<std::array<double, M + 1>, M + 1> rows{};
    for (std::size_t power = 0; power <= M; ++power) {
        std::array<double, M + 1> row{};
        row[0] = 1.0;
        for (std::size_t factor = 0; factor < M; ++factor) {
            // The first p factors are the (1 - z^-1) ones and the remaining M - p are (1 + z^-1).
            const double sign = factor < power ? -1.0 : 1.0;
            // Runs downwards so that row[j - 1] still holds the product before this factor;
            // upwards, it would read entries already updated.
            for (std::size_t j = M; j > 0; --j) {
                row[j] += sign * row[j - 1];
            }
        }
        rows[power] = row;
    }
    return rows;
}

// The digital coefficients of c (ascending powers of s) with s = k (1 - z^-1) / (1 + z^-1):
// the z^-j one sums (c_p k^p) x the expansion's integer from s^0 up. kPowers holds 1, k, k^2, ...
template <std::size_t N>
std::array<double, N> bilinear(const std::array<double, N>& c, const std::array<double, N>& kPowers) {
    // Built at compile time, so a design at audio rate only multiplies and adds. With N = 3 and
    // scaled terms c0, c1, c2 the result is {c0 + c1 + c2, 2 c0 - 2 c2, c0 - c1 + c2}.
    static constexpr auto rows = expansionRows<N - 1>();
    std::array<double, N> out{};
#pragma GCC unroll 8
    for (std::size_t power = 0; power < N; ++power) {
        const double scaled = c[power] * kPowers[power];
#pragma GCC unroll 8
        for (std::size_t j = 0; j < N; ++j) {
            out[j] += scaled * rows[power][j];
        }
    }
    return out;
}

// N(s)/D(s) made digital, every coefficient divided by the denominator's z^0 one (a0 becomes 1).
template <std::size_t N>
void design(const std::array<double, N>& numerator, const std::array<double, N>& denominator,
            const std::array<double, N>& kPowers, std::array<double, N>& b, std::array<double, N>& a) {
    // Both polynomials are expanded to the same degree, so the common factor (1 + z^-1)^(N - 1)
    // cancels in the ratio. This is why a shorter numerator has to be padded with zeros to the
    // denominator's length.
    const std::array<double, N> digitalB = bilinear(numerator, kPowers);
    const std::array<double, N> digitalA = bilinear(denominator, kPowers);
    // Every expansion row starts with 1, so this is the sum of the denominator's c_p k^p. It must
    // not be 0, since everything is divided by it.
    const double a0 = digitalA[0];
#pragma GCC unroll 8
    for (std::size_t j = 0; j < N; ++j) {
        b[j] = digitalB[j] / a0;
        a[j] = digitalA[j] / a0;
    }
}

// One sample in direct form I, in double: y = b0 x + (b1 x1 - a1 y1) + (b2 x2 - a2 y2) + ...
template <std::size_t N>
float step(float x, const std::array<double, N + 1>& b, const std::array<double, N + 1>& a, double& input,
           std::array<double, N>& pastInputs, std::array<double, N>& pastOutputs) {
    input = x;
    // a[0] is taken to be 1 and is never read, so the coefficients must come normalised from
    // design.
    double y = b[0] * input;
#pragma GCC unroll 8
    for (std::size_t j = 0; j < N; ++j) {
        y += b[j + 1] * pastInputs[j] - a[j + 1] * pastOutputs[j];
    }
#pragma GCC unroll 8
    // Shifts from the oldest slot down; going upwards would copy the newest sample into every
    // slot.
    for (std::size_t j = N - 1; j > 0; --j) {
        pastInputs[j] = pastInputs[j - 1];
        pastOutputs[j] = pastOutputs[j - 1];
    }
    pastInputs[0] = input;
    // The feedback keeps the double result; only the returned value is rounded to float.
    pastOutputs[0] = y;
    return static_cast<float>(y);
}

template <std::size_t N> void clearHistory(double& input, std::array<double, N>& pastInputs,
                                           std::array<double, N>& pastOutputs) {
    // Coefficients and smoothers are left alone, so a filter goes on with its current design from
    // silence.
    input = 0.0;
    pastInputs.fill(0.0);
    pastOutputs.fill(0.0);
}

} // namespace

// The Dwell smoother steps once a block, at rate / block size (a block size below 1 counts as 1:
// no block rate at all would be an infinite one).
BVSpring63ConvStage1Dwell::BVSpring63ConvStage1Dwell(int blockSize, float rate)
    : blockSize(blockSize), rate(rate), k(2.0 * static_cast<double>(rate)), k2(k * k),
      value(rate / static_cast<float>(std::max(blockSize, 1))) {
    // The coefficients are still all zero after construction, so process returns 0 until the first
    // updateCoefficients.
    taper.init(tables::endpoints(tables::kBVSpring63ConvDwellTaper));
}

// Even with the flag, the coefficients keep their old values until the next updateCoefficients;
// only the smoother and the history change here.
float BVSpring63ConvStage1Dwell::setVolume(float knob, bool immediate) {
    const float panel = setKnob(value, taper, knob, immediate, kDwellTag, "Volume");
    if (immediate) {
        reset();
    }
    return panel;
}

void BVSpring63ConvStage1Dwell::reset() {
    clearHistory(input, pastInputs, pastOutputs);
}

float BVSpring63ConvStage1Dwell::process(float x) {
    return step<2>(x, b, a, input, pastInputs, pastOutputs);
}

void BVSpring63ConvStage1Dwell::updateCoefficients() {
    // Advances the glide by one step, so a second call within a block would make the knob move
    // twice as fast.
    const float x = value.process();
    const double d = x;
    const double x2 = static_cast<double>(x * x); // knob squares in single precision
    // Arguments run from s^0 upwards. The zero s^0 term blocks DC, and d = 0 zeroes the whole
    // numerator, leaving only the decaying history. At d = 1 the last two s^2 terms of the
    // denominator cancel, leaving 0.79211823485984.
    design<3>({0.0, 417203.058076 * d, 0.79211823485984 * d},
              {200001466.0 + 208600.0 * d, 417582.78877344 + 2104.32342400001 * d - 435.1396 * x2,
               0.79211823485984 + 3.481917456864 * d - 3.481917456864 * x2},
              {1.0, k, k2}, b, a);
}

BVSpring63ConvToneMixer::BVSpring63ConvToneMixer(int blockSize, float rate)
    : blockSize(blockSize), rate(rate), k(2.0 * static_cast<double>(rate)), k2(k * k), k3(k2 * k), k4(k3 * k),
      volume(TimeConstantSec{kToneGlideSec}, rate), treble(TimeConstantSec{kToneGlideSec}, rate) {
    volumeTaper.init(tables::endpoints(tables::kBVSpring63ConvVolumeTaper));
    trebleTaper.init(tables::endpoints(tables::kBVSpring63ConvTrebleTaper));
}

// The flag jumps the volume alone; a treble glide in progress continues, though the history both
// values share is cleared.
float BVSpring63ConvToneMixer::setVolume(float knob, bool immediate) {
    const float panel = setKnob(volume, volumeTaper, knob, immediate, kToneTag, "Volume");
    if (immediate) {
        reset();
    }
    return panel;
}

float BVSpring63ConvToneMixer::setTreble(float knob, bool immediate) {
    const float panel = setKnob(treble, trebleTaper, knob, immediate, kToneTag, "Treble");
    if (immediate) {
        reset();
    }
    return panel;
}

void BVSpring63ConvToneMixer::reset() {
    clearHistory(input, pastInputs, pastOutputs);
}

float BVSpring63ConvToneMixer::process(float x) {
    // Both smoothers were built at the sample rate, so each has to step exactly once per sample to
    // keep its glide time.
    const float vol = volume.process();
    const float tre = treble.process();
    const double v = vol;
    const double t = tre;
    const double v2 = static_cast<double>(vol * vol);
    const double t2 = static_cast<double>(tre * tre);
    // These are analog coefficients named after their power of s, not the digital entries b[1],
    // a[1] and so on.
    const double b1 = 2.5e-4;
    const double b2 = 1.66177e-8 + 1.235e-7 * v + 6.53125e-6 * t;
    const double b3 = 8.2091438e-12 * v + 3.2264375e-9 * t * v;
    const double a1 = 0.1114821958 - 1.23500000000001e-5 * v + 0.026065625 * t;
    const double a2 = 6.281612062333e-5 - 1.36063001437998e-6 * v - 6.1009e-9 * v2 + 3.038566267125e-5 * t -
                      3.22643750000001e-7 * t * v - 1.551171875e-6 * t2;
    const double a3 = 3.2767575814505e-9 + 6.7467252307572e-10 * v - 6.7516507170372e-10 * v2 + 9.6121018373475e-9 * t -
                      3.42002374999995e-11 * t * v - 1.593860125e-10 * t * v2 - 1.69698203125e-9 * t2;
    // The long constants rely on cancellation: at v = 0 and t = 1 the sum is 1.1698029915e-15 +
    // 4.585975407585e-13 - 4.5976734375e-13 = 0. Shortening any of them would leave a false
    // fourth-order term.
    const double a4 = 1.1698029915e-15 + 2.43319022232e-16 * v - 2.43319022232e-16 * v2 + 4.585975407585e-13 * t +
                      9.56316075e-14 * t * v - 9.56316075e-14 * t * v2 - 4.5976734375e-13 * t2;
    design<5>({0.0, b1, b2, b3, 0.0}, {1.0, a1, a2, a3, a4}, {1.0, k, k2, k3, k4}, b, a);
    return step<4>(x, b, a, input, pastInputs, pastOutputs);
}

BVSpring63ConvDryToneMixer::BVSpring63ConvDryToneMixer(int blockSize, float rate)
    : blockSize(blockSize), rate(rate), k(2.0 * static_cast<double>(rate)), k2(k * k), k3(k2 * k),
      treble(TimeConstantSec{kDryToneGlideSec}, rate) {
    // The same taper as the wet network's treble, so one Mixer knob position gives both networks
    // the same target.
    trebleTaper.init(tables::endpoints(tables::kBVSpring63ConvTrebleTaper));
}

float BVSpring63ConvDryToneMixer::setTreble(float knob, bool immediate) {
    const float panel = setKnob(treble, trebleTaper, knob, immediate, kDryToneTag, "Treble");
    if (immediate) {
        reset();
    }
    return panel;
}

void BVSpring63ConvDryToneMixer::reset() {
    clearHistory(input, pastInputs, pastOutputs);
}

float BVSpring63ConvDryToneMixer::process(float x) {
    const float tre = treble.process();
    const double t = tre;
    const double t2 = static_cast<double>(tre * tre);
    // At t = 1 the numerator's s^2 term vanishes and the denominator's s^3 terms cancel to within
    // their printed digits, so these constants need their full length too.
    design<4>({0.0, 10879.0, 0.63017967375 * (1.0 - t), 0.0},
              {99515.0, 11043.0858242688 + 2594.06484423125 * t,
               0.643590848204606 + 1.70664971237299 * t - 0.150598366333594 * t2,
               2.3253629961375e-7 + 9.01264835005425e-5 * t - 9.03590198001563e-5 * t2},
              {1.0, k, k2, k3}, b, a);
    return step<3>(x, b, a, input, pastInputs, pastOutputs);
}

BVSpring63ConvReturnFilter::BVSpring63ConvReturnFilter(int blockSize, float rate)
    : blockSize(blockSize), rate(rate), k(2.0 * static_cast<double>(rate)), k2(k * k) {
    // With the common s removed, the gain runs from -1.88936e-7 / 1.1e-7 = -1.718 at low
    // frequencies to -8.24448e-11 / 8.6e-11 = -0.959 at high ones. Nothing here depends on a knob,
    // so process needs no design call first.
    design<3>({0.0, -1.88936e-7, -8.24448e-11}, {0.0, 1.1e-7, 8.6e-11}, {1.0, k, k2}, b, a);
}

float BVSpring63ConvReturnFilter::process(float x) {
    return step<2>(x, b, a, input, pastInputs, pastOutputs);
}

void BVSpring63ConvReturnFilter::reset() {
    clearHistory(input, pastInputs, pastOutputs);
}

BVSpring63Conv::BVSpring63Conv(int blockSize, float sampleRate, std::shared_ptr<BVReverbConvolver> convolver)
    : blockSize_(blockSize), sampleRate_(sampleRate), oversamplingFactor_(kOversampling),
      filterChoice_(kFilterChoice), oversampledSize_(oversamplingFactor_ * std::max(blockSize, 0)),
      driverSampler_(blockSize, oversamplingFactor_, filterChoice_),
      recoverySampler_(blockSize, oversamplingFactor_, filterChoice_), dry_(length(blockSize)), wet_(length(blockSize)),
      oversampled_(length(oversampledSize_)), tank_(length(blockSize)),
      driverCurve1_({}, splineOf(tables::kBVSpring63ConvDriverCurve1), kOversampling, blockSize),
      dwell_(kOversampling * blockSize, kOversampling * sampleRate),
      driverCurve2_({}, splineOf(tables::kBVSpring63ConvDriverCurve2), kOversampling, blockSize),
      driverHighPass_(271.0f, kOversampling * sampleRate, kOversampling * blockSize),
      driverCurve3_({}, splineOf(tables::kBVSpring63ConvDriverCurve3), kOversampling, blockSize),
      tankLowCut_(250.0f, sampleRate, blockSize), tankBell1_(-6.0f, 500.0f, 0.5f, sampleRate),
      tankBell2_(12.0f, 7800.0f, 2.0f, sampleRate),
      recoveryCurve_({}, splineOf(tables::kBVSpring63ConvRecoveryCurve), kOversampling, blockSize),
      returnFilter_(blockSize, sampleRate), toneMixer_(blockSize, sampleRate), dryToneMixer_(blockSize, sampleRate),
      outputShelf_(15.0f, 18000.0f, 0.4f, sampleRate), convolver_(std::move(convolver)) {
    // Members initialise in the header's declaration order, so oversamplingFactor_ and
    // oversampledSize_ must stay declared ahead of the samplers and buffers sized from them. The
    // flag makes the unit start at these settings instead of gliding to them.
    setDwell(0.5f, true);
    setMixer(0.5f, true);
    setTone(0.5f, true);
    if (convolver_) {
        convolver_->setImpulseResponse(impulseResponseName());
    }
}

void BVSpring63Conv::setDwell(float knob, bool immediate) {
    dwell_.setVolume(knob, immediate);
}

void BVSpring63Conv::setMixer(float knob, bool immediate) {
    // Both networks get the same target but arrive at different times, the wet one gliding with 30
    // ms and the dry one with 20 ms.
    toneMixer_.setTreble(knob, immediate);
    dryToneMixer_.setTreble(knob, immediate);
}

void BVSpring63Conv::setTone(float knob, bool immediate) {
    toneMixer_.setVolume(knob, immediate);
}

void BVSpring63Conv::oversampled(UpDownSampler& sampler, const float* in, float* out) {
    // The input is fully read into this scratch buffer before out is written, so in and out may be
    // the same buffer, as in the recovery pass.
    float* work = oversampled_.data();
    sampler.getUpsampler().upsample(in, work, blockSize_, oversamplingFactor_);
    sampler.getUpFilter()->process(work, work + oversampledSize_, work);
    // The pass is chosen by the sampler's address: the driver member gets the send chain, and any
    // other object, even a copy of it, gets the recovery curve.
    if (&sampler == &driverSampler_) {
        driverCurve1_.process(work, work + oversampledSize_, work);
        // Once per block, ahead of the loop: a block of 64 runs 256 oversampled samples on one
        // design.
        dwell_.updateCoefficients();
        for (int i = 0; i < oversampledSize_; ++i) {
            work[i] = dwell_.process(work[i]);
        }
        // The curves are nonlinear, so the filters between them cannot be moved or merged without
        // changing the sound.
        driverCurve2_.process(work, work + oversampledSize_, work);
        driverHighPass_.processBlock(work, work);
        driverCurve3_.process(work, work + oversampledSize_, work);
    } else {
        recoveryCurve_.process(work, work + oversampledSize_, work);
    }
    // Removes what the curves created above the base rate's range, which would otherwise fold back
    // as aliasing when samples are dropped.
    sampler.getDownFilter()->process(work, work + oversampledSize_, work);
    sampler.getDownsampler().downsample(work, out, blockSize_, oversamplingFactor_);
}

void BVSpring63Conv::process(const float* inL, const float* inR, float* outL, float* outR) {
    const int n = blockSize_;
    // The reverbs' mono-sum helper: (left + right) x 0.5.
    monoSumBlock(dry_.data(), inL, inR, n);
    // dry_ must stay untouched from here to the final mix, so the send's result goes to wet_.
    oversampled(driverSampler_, dry_.data(), wet_.data());
    for (int i = 0; i < n; ++i) {
        wet_[i] *= kSendTrim;
    }
    // Without an engine tank_ keeps the zeros it was built with, and the filters below run on
    // those.
    if (convolver_) {
        convolver_->process(wet_.data(), tank_.data(), n);
    }
    float* tank = tank_.data();
    tankLowCut_.processBlock(tank, tank);
    tankBell1_.processInPlace(tank, n);
    tankBell2_.processInPlace(tank, n);
    for (int i = 0; i < n; ++i) {
        // The negative gain and the inverting return filter cancel in polarity: at low frequencies
        // a tank sample of 1 comes out near -0.000824 x -1.718 = +0.0014.
        wet_[i] = returnFilter_.process(tank[i] * kTankReturn);
    }
    oversampled(recoverySampler_, wet_.data(), wet_.data());
    for (int i = 0; i < n; ++i) {
        const float wet = toneMixer_.process(wet_[i]);
        // dry_[i] is read before it is overwritten; after the loop dry_ holds the finished mix, no
        // longer the dry signal.
        dry_[i] = wet + dryToneMixer_.process(dry_[i]);
    }
    outputShelf_.processInPlace(dry_.data(), n);
    // The outputs are written only here, after both inputs have been consumed, which is what lets
    // them share memory with the inputs.
    std::copy(dry_.begin(), dry_.begin() + n, outL);
    std::copy(dry_.begin(), dry_.begin() + n, outR);
}
