#include "common/DrovinV2PowerAmp.h"

#include <cmath>
#include <cstddef>

#include "dsp4-utility/VelmarLogger.h"
#include "tables/TubeCurves.h"

namespace {

constexpr float kCouplingHz = 5.0f;
constexpr float kDcBlockerHz = 5.0f;
constexpr float kInterstageGain = 0.944f;

// Input stage: 25 V grid span resting at -2.58561 V; output stage: 75 V span at -43.2876 V with
// the bias knob from -50 V to -40 V.
SymmetricTubeStage inputStage(int blockSize, float sampleRate) {
    const float pole = couplingPoleFor(kCouplingHz, 3.0f * sampleRate);
    const PowerAmpStage record(pole, 25.0f, -2.58561f, 0.7f, 253.22f, 38.75f, 0.6863964f, false, sampleRate,
                               static_cast<float>(blockSize), 3.0f, -50.0f, -40.0f);
    return SymmetricTubeStage(
        record,
        PiecewiseCubic(tables::kPushPullDriverCurveRows, tables::kPushPullDriverCurveBreakpoints, 0.9988494f, 1.0f),
        -0.3816f, 3 * blockSize);
}

SymmetricTubeStage outputStage(int blockSize, float sampleRate) {
    const float pole = couplingPoleFor(kCouplingHz, 3.0f * sampleRate);
    const PowerAmpStage record(pole, 75.0f, -43.2876f, 0.1f, 253.22f, 38.75f, 7.2930427f, false, sampleRate,
                               static_cast<float>(blockSize), 3.0f, -50.0f, -40.0f);
    return SymmetricTubeStage(
        record,
        PiecewiseCubic(tables::kPushPullOutputCurveRows, tables::kPushPullOutputCurveBreakpoints, 0.84139514f, 1.0f),
        0.25856948f, 3 * blockSize);
}

void scale(std::vector<float>& v, float gain) {
    for (float& x : v) {
        x *= gain;
    }
}

} // namespace

DrovinV2PowerAmp::DrovinV2PowerAmp(int blockSize, float sampleRate, const char* logTag)
    : logTag_(logTag), blockSize_(blockSize > 0 ? blockSize : 0), dcBlocker_(kDcBlockerHz, sampleRate, 0.0f),
      inputStageA_(inputStage(blockSize_, sampleRate)), inputStageB_(inputStage(blockSize_, sampleRate)),
      outputStageA_(outputStage(blockSize_, sampleRate)), outputStageB_(outputStage(blockSize_, sampleRate)),
      halfA_(static_cast<std::size_t>(kOversampling * blockSize_), 0.0f),
      halfB_(static_cast<std::size_t>(kOversampling * blockSize_), 0.0f),
      masterGain_(SmoothedValue::kDefaultCutoffHz, sampleRate / static_cast<float>(blockSize_ > 0 ? blockSize_ : 1)),
      masterTaper_("t30") {
    setMasterVolume(1.0f, true);
}

void DrovinV2PowerAmp::process(float* block) {
    const float master = masterGain_.process();
    for (int i = 0; i < blockSize_; ++i) {
        block[i] *= master;
    }
    Upsampler().upsample(block, halfA_.data(), blockSize_, kOversampling);
    for (std::size_t i = 0; i < halfA_.size(); ++i) {
        halfB_[i] = -halfA_[i];
    }
    float* a = halfA_.data();
    float* b = halfB_.data();
    const std::size_t n = halfA_.size();
    // The halves are independent until their difference: each pair of their cascades runs side by
    // side in two vector lanes, each lane its own cascade's arithmetic (input gain, then sections).
    const auto filterHalves = [a, b, n](UpDownSampler::UpSampleFilter36& onA, UpDownSampler::UpSampleFilter36& onB) {
        const float gainA = onA.getInputGain();
        const float gainB = onB.getInputGain();
        for (std::size_t i = 0; i < n; ++i) {
            a[i] *= gainA;
            b[i] *= gainB;
        }
        const int count = static_cast<int>(n);
        UpDownSampler::SectionCascade<3>::processPair(onA, a, a, onB, b, b, count);
    };
    SymmetricTubeStage::processLanesPair(inputStageA_, a, a + n, a, inputStageB_, b, b + n, b);
    filterHalves(antiAlias_[0], antiAlias_[1]);
    scale(halfA_, kInterstageGain);
    scale(halfB_, kInterstageGain);
    SymmetricTubeStage::processLanesPair(outputStageA_, a, a + n, a, outputStageB_, b, b + n, b);
    filterHalves(antiAlias_[2], antiAlias_[3]);
    for (std::size_t i = 0; i < n; ++i) {
        a[i] = (b[i] - a[i]) * kInterstageGain * 0.5f;
    }
    Downsampler().downsample(a, block, blockSize_, kOversampling);
    dcBlocker_.processHighPass(block, block + blockSize_, block);
}

void DrovinV2PowerAmp::setMasterVolume(float knob, bool immediate) {
    vlx::VelmarLogger::log(logTag_, "setMasterVolume(%2.2f, %d)", static_cast<double>(knob), immediate ? 1 : 0);
    // The owner passes 0..1 unclamped; a non-finite knob would make every later sample NaN.
    if (!std::isfinite(knob)) {
        return;
    }
    const float gain = masterTaper_.calc(knob);
    masterGain_.setTarget(gain, immediate);
}

void DrovinV2PowerAmp::setBias(float knob) {
    // A non-finite knob would give a NaN or infinite bias, which the tubes carry into every later
    // sample for good; the last bias stays.
    if (!std::isfinite(knob)) {
        return;
    }
    outputStageA_.params().setBiasKnob(knob);
    outputStageB_.params().setBiasKnob(knob);
}

// The tube stages' coupling states carry on; the filters start again and the master lands.
void DrovinV2PowerAmp::reset() {
    dcBlocker_.reset();
    for (auto& filter : antiAlias_) {
        filter.reset();
    }
    masterGain_.setImmediate(masterGain_.getTarget());
}
