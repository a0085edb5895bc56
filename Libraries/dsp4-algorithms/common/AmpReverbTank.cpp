/*
 * Turns each dry block into wet spring return, using the caller's output buffer as the working
 * signal from the first filter to the last gain. Both curve stages go through oversampled and
 * share work_, so they run strictly one after the other; only the convolver writes elsewhere, into
 * return_. Filters, resamplers and smoothers carry state from block to block, so blocks must
 * arrive in stream order. The setters move smoother targets only, and process glides towards them
 * sample by sample.
 */
#include "common/AmpReverbTank.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <utility>

#include "reverb/BVReverbConvolver/BVReverbConvolver.h"

// The send's drive curve.
const SplineDistortionCurve kSpringDriveCurve{{{{-2.21838f, -4.6973252f, -2.739511f, -1.257481f},
                                                {2.1507585f, 4.4778652f, 3.6831224f, 0.24113341f},
                                                {-0.67456818f, 0.66367418f, 1.9667363f, -0.016324481f},
                                                {-1.2409461f, 0.66367418f, 1.9667363f, -0.016324481f},
                                                {10.885864f, -8.4314327f, 4.2405133f, -0.20580588f},
                                                {-182.66023f, 223.82388f, -88.661613f, 12.181145f},
                                                {226.43381f, -340.72589f, 171.03128f, -27.638433f},
                                                {1.2592506f, -2.9640601f, 2.1503682f, 0.5083859f}}},
                                              {-0.7f, -0.45f, 0.0f, 0.25f, 0.4f, 0.46f, 0.5f}};

// The return tube's curve.
const SplineDistortionCurve kSpringReturnCurve{{{{-0.082770333f, -0.26471663f, -0.28112227f, 0.90082401f},
                                                 {-5.1167283f, -6.3054662f, -2.697422f, 0.57865071f},
                                                 {-51.229435f, -33.973091f, -8.2309465f, 0.20974907f},
                                                 {35.495533f, -7.9555998f, -5.6291976f, 0.29647404f},
                                                 {57.171577f, -7.9555998f, -5.6291976f, 0.29647404f},
                                                 {-59.624306f, 53.36224f, -16.359819f, 0.922427f},
                                                 {0.85071802f, -1.0652823f, -0.031563159f, -0.71039867f},
                                                 {-0.59382391f, 1.9682558f, -2.1550398f, -0.21492077f}}},
                                               {-0.4f, -0.2f, -0.1f, 0.0f, 0.175f, 0.3f, 0.7f}};

namespace {

// Sizes work_, both resamplers and both shapers together: a block of 64 gives 192 oversampled
// samples.
constexpr int kOversampling = 3;
constexpr int kResamplerOrder = 10;

void scale(float* buffer, int count, float gain) {
    for (int i = 0; i < count; ++i) {
        buffer[i] *= gain;
    }
}

} // namespace

// blockSize_ and oversampledSize_ are declared first in the class, so they are set before the
// members built from them. A negative block size becomes 0, which keeps the casts to size_t from
// turning into huge allocations.
AmpReverbTank::AmpReverbTank(int blockSize, float sampleRate, std::shared_ptr<BVReverbConvolver> convolver)
    : blockSize_(blockSize > 0 ? blockSize : 0), oversampledSize_(kOversampling * blockSize_),
      sendResampler_(blockSize_, kOversampling, kResamplerOrder),
      returnResampler_(blockSize_, kOversampling, kResamplerOrder), sendDcBlocker_(180.0f, sampleRate, 0.0f),
      driveShaper_(oversampledSize_, 18.95668f, -2.747685f, 4.608292f, kSpringDriveCurve.rows,
                   kSpringDriveCurve.breakpoints, 1.0f),
      convolver_(std::move(convolver)), returnHighPass_(370.0f, sampleRate, 0.0f), returnLowPass_(1000.0f, sampleRate),
      returnShaper_(oversampledSize_, 10.0f, 70.13475f, 207.2241f, kSpringReturnCurve.rows,
                    kSpringReturnCurve.breakpoints, 1.0f),
      level_(sampleRate), onOff_(sampleRate), work_(static_cast<std::size_t>(oversampledSize_), 0.0f),
      return_(static_cast<std::size_t>(blockSize_), 0.0f), levelTaper_("t20") {
    onOff_.setImmediate(1.0f);
    // The parameter has been moved from by now, so the member is tested.
    if (convolver_) {
        convolver_->setImpulseResponse(impulseResponseName());
    }
}

// Works in place on buffer and overwrites work_. The up filter runs before the curve to remove the
// images of upsampling, the down filter after it to remove what would alias when samples are
// dropped. Each call site passes its own sampler.
void AmpReverbTank::oversampled(UpDownSampler& sampler, const CubicSplineDistortionMinMax& shaper, float* buffer) {
    float* work = work_.data();
    sampler.getUpsampler().upsample(buffer, work, blockSize_, kOversampling);
    sampler.getUpFilter()->process(work, work + oversampledSize_, work);
    shaper.processCentred(work);
    sampler.getDownFilter()->process(work, work + oversampledSize_, work);
    sampler.getDownsampler().downsample(work, buffer, blockSize_, kOversampling);
}

void AmpReverbTank::process(const float* input, float* output) {
    const int n = blockSize_;
    // convolver_ is set only in the constructor, so this choice holds for the tank's life. The
    // level and on/off glides do not advance on this path.
    if (!convolver_) {
        std::fill(output, output + n, 0.0f);
        return;
    }
    sendDcBlocker_.processHighPass(input, input + n, output);
    oversampled(sendResampler_, driveShaper_, output);
    scale(output, n, std::pow(10.0f, 0.1545f)); // +3.09 dB

    convolver_->process(output, return_.data(), n);
    // About 0.0004. The pad sets how far the signal swings along the return curve, so it cannot be
    // merged with the gain after that curve.
    const float returnPad = std::pow(10.0f, -3.4f); // -68 dB
    for (int i = 0; i < n; ++i) {
        output[i] = return_[static_cast<std::size_t>(i)] * returnPad;
    }

    oversampled(returnResampler_, returnShaper_, output);
    returnHighPass_.processHighPass(output, output + n, output);
    returnLowPass_.processBlock(output, output + n, output);
    scale(output, n, std::pow(10.0f, -0.497f)); // -9.94 dB
    for (int i = 0; i < n; ++i) {
        // Both smoothers step once per sample even while the return is faded out, so the level is
        // up to date when it fades in again.
        const float level = level_.process();
        output[i] *= level * onOff_.process();
    }
}

void AmpReverbTank::setLevel(float value, bool immediate) {
    // A NaN fails the first comparison and lands on 0, where std::clamp would pass it on to the
    // smoother; 1.7 gives 1.
    const float position = value > 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f; // NaN to 0
    // The taper comes before the smoother, so the glide runs in gain, not in knob position.
    level_.setTarget(levelTaper_.calc(position), immediate);
}

// Only the output gain fades: with a convolver, process still runs the whole path, so the spring's
// tail keeps evolving while off.
void AmpReverbTank::setBypass(bool off, bool immediate) {
    onOff_.setTarget(off ? 0.0f : 1.0f, immediate);
}
