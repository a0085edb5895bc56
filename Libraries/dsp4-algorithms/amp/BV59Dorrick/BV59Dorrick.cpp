#include "amp/BV59Dorrick/BV59Dorrick.h"
#include "common/WidenedSpline.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "amp/common/StageHelpers.h"
#include "dsp4-math/BiQuadDoubleChain.h"
#include "dsp4-math/kernels/PushPullCurves.h"
#include "amp/common/ToneControls.h"
#include "tables/fitted/BV59DorrickCurves.h"

namespace {

// 10^-0.096 and 10^-0.59 as their nearest floats (powf of the float -0.59f lands one ulp above).
constexpr float kOutputEqGain = 0.80167806f;
constexpr float kPreampTrim = 0.25703958f;

using ampstage::taperOf;
using ampstage::validBlock;

constexpr int kFactor = 5;

// The negated values of the four curves at rest, added after each curve so that at rest every curve
// output and the halves' difference are zero.
constexpr float kPhaseRestA = 1.584234e-4f;
constexpr float kOutputRestA = 1.2763690f;
constexpr float kPhaseRestB = 3.239312e-4f;
constexpr float kOutputRestB = 1.2242204f;

constexpr std::array<float, 6> kShelfGainDbTaper{0.88f, 1.11f, 1.1f, 1.9f, 3.4f, 12.8f};
constexpr std::array<float, 6> kShelfFreqTaper{63.0f, 80.0f, 120.0f, 120.0f, 280.0f, 1020.0f};
constexpr std::array<float, 6> kShelfQTaper{2.13f, 2.12f, 2.12f, 1.9f, 1.9f, 1.2f};
constexpr std::array<float, 6> kMakeupTaper{1.0f, 1.0f, 1.0f, 1.09f, 1.09f, 1.01f};

} // namespace

BV59DorrickPowerAmp::BV59DorrickPowerAmp(int blockSize, float sampleRate)
    : blockSize_(validBlock(blockSize)), phaseCurveA_(widened_spline::splineOf<82, tables::kBV59DorrickPhaseCurveA>()),
      phaseCurveB_(widened_spline::splineOf<69, tables::kBV59DorrickPhaseCurveB>()), outputCurveA_(widened_spline::splineOf<71, tables::kBV59DorrickOutputCurveA>()),
      outputCurveB_(widened_spline::splineOf<71, tables::kBV59DorrickOutputCurveB>()), shelfGainTaper_(taperOf(kShelfGainDbTaper)),
      shelfFreqTaper_(taperOf(kShelfFreqTaper)), shelfQTaper_(taperOf(kShelfQTaper)),
      makeupTaper_(taperOf(kMakeupTaper)), presenceShelf_(1.1f, 120.0f, 2.12f, sampleRate),
      presence_(0.0f, TimeConstantSec{0.0032f}, sampleRate), inputHpf_(10.0f, sampleRate, blockSize_),
      outputHpf_(10.0f, sampleRate, blockSize_), shelved_(static_cast<std::size_t>(blockSize_), 0.0f),
      makeups_(static_cast<std::size_t>(blockSize_), 0.0f),
      oversampled_(static_cast<std::size_t>(kFactor * blockSize_), 0.0f) {
    presence_.setImmediate(0.0f);
}

void BV59DorrickPowerAmp::setPresence(float knob, bool immediate) {
    // The smoother takes the position as it comes; it is read through the tapers' 0..1.
    presence_.setTarget(ampstage::smoothedPosition(knob), immediate);
}

void BV59DorrickPowerAmp::process(const float* source, float* destination) {
    const int n = blockSize_;
    float* g = shelved_.data();
    float* makeup = makeups_.data();
    for (int i = 0; i < n; ++i) {
        g[i] = inputHpf_.process(source[i]);
    }
    // The presence moves the shelf and the make-up between samples: the shelf runs over each stretch
    // of samples the smoothed presence holds still, redesigned where it moves (a redesign keeps the
    // state, so the stretches join as the per-sample form would); the make-up each output takes is
    // kept for the last pass.
    int stretch = 0;
    for (int i = 0; i < n; ++i) {
        // Held to 0..1 here as every taper holds it, so that a glide past an end redesigns nothing.
        const float p = unitPosition(presence_.process());
        if (p != lastPresence_) {
            presenceShelf_.process(g + stretch, g + i, g + stretch);
            stretch = i;
            // The shelf takes its gain as A = 10^(dB / 40).
            presenceShelf_.setAllParameters(std::pow(10.0f, shelfGainTaper_.calc(p) / 40.0f), shelfFreqTaper_.calc(p),
                                            shelfQTaper_.calc(p));
            makeup_ = makeupTaper_.calc(p);
            lastPresence_ = p;
        }
        makeup[i] = makeup_;
    }
    presenceShelf_.process(g + stretch, g + n, g + stretch);
    float* a = oversampled_.data();
    Upsampler().upsample(g, a, n, kFactor);
    // The anti-imaging cascade beside the anti-aliasing one, the four curves between them.
    const int count = kFactor * n;
    upFilter_.process(a, a + count, a);
    pushpullcurves::run(pushpullcurves::half(phaseCurveA_, kPhaseRestA, outputCurveA_, kOutputRestA),
                        pushpullcurves::half(phaseCurveB_, kPhaseRestB, outputCurveB_, kOutputRestB), a, count);
    downFilter_.process(a, a + count, a);
    // The fifth output of each sample.
    for (int i = 0; i < n; ++i) {
        destination[i] = outputHpf_.process(a[kFactor * i + kFactor - 1]) * makeup[i];
    }
}

BV59DorrickOutputEq::BV59DorrickOutputEq(int blockSize, float sampleRate)
    : blockSize_(validBlock(blockSize)), gain_(kOutputEqGain), peak61_(1.6, 61.0, 2.8, sampleRate),
      peak73_(1.8, 73.0, 3.0, sampleRate), peak290_(0.3, 290.0, 1.8, sampleRate),
      peak1800_(0.2, 1800.0, 3.0, sampleRate), shelf2400_(2.85f, 2400.0f, 1.0f, sampleRate),
      shelf4000_(1.45f, 4000.0f, 2.0f, sampleRate), work_(static_cast<std::size_t>(blockSize_), 0.0f) {}

void BV59DorrickOutputEq::process(const float* source, float* destination) {
    const int n = blockSize_;
    float* w = work_.data();
    std::copy(source, source + n, w);
    // The six sections and the gain in one skewed pass (bit for bit the passes in turn).
    BiQuadDouble* const sections[6] = {&peak61_, &peak73_, &peak290_, &peak1800_, &shelf2400_, &shelf4000_};
    processDoubleChainScaled(sections, w, n, gain_);
    std::copy(w, w + n, destination);
}

BV59Dorrick::BV59Dorrick(int blockSize, float sampleRate)
    : blockSize_(validBlock(blockSize)), preamp_(blockSize_, sampleRate), powerAmp_(blockSize_, sampleRate),
      outputEq_(blockSize_, sampleRate), powerSupply_(0.03f, 0.04f, 11.8f, 2.3f, sampleRate, 1.0f),
      work_(static_cast<std::size_t>(blockSize_), 0.0f), input_(static_cast<std::size_t>(blockSize_), 0.0f),
      output_(static_cast<std::size_t>(blockSize_), 0.0f), preampTrim_(kPreampTrim) {}

void BV59Dorrick::setPreampTrim(float dB) {
    // The exponent is held at -126 from below, so -infinity dB is the floor's 2^-126 like any trim
    // far below it. A NaN (which the floor's fmax would turn into that floor) and a trim whose gain
    // is no finite number (+infinity, or above about 770 dB) are refused and the last trim stays:
    // they would make every later sample NaN or infinite.
    if (std::isnan(dB)) {
        return;
    }
    const float trim = std::exp2(std::fmax(dB * 0.05f * 3.3218646f, -126.0f));
    if (std::isfinite(trim)) {
        preampTrim_ = trim;
    }
}

void BV59Dorrick::processMono(const float* source, float* destination) {
    const int n = blockSize_;
    float* w = work_.data();
    preamp_.process(source, w);
    ampstage::scale(w, n, preampTrim_);
    powerAmp_.process(w, w);
    for (int i = 0; i < n; ++i) {
        w[i] = powerSupply_.process(w[i]);
    }
    outputEq_.process(w, w);
    for (int i = 0; i < n; ++i) {
        destination[i] = w[i] * kOutputGain;
    }
}

void BV59Dorrick::process(const float* inL, const float* inR, float* outL, float* outR) {
    const int n = blockSize_;
    float* x = input_.data();
    for (int i = 0; i < n; ++i) {
        x[i] = 0.5f * inL[i] + 0.5f * inR[i];
    }
    float* y = output_.data();
    processMono(x, y);
    std::copy(y, y + n, outL);
    std::copy(y, y + n, outR);
}
