#include "reverb/common/BVPlateReverb.h"

#include <algorithm>
#include <cmath>

#include "dsp4-math/LinearTapRun.h"
#include "dsp4-math/TargetClones.h"
#include "dsp4-math/kernels/RingFir.h"
#include "reverb/common/ReverbParts.h"

using reverb_parts::finiteOrZero;
using reverb_parts::orZero;
using reverb_parts::unitKnob;

namespace {

constexpr float kLowShelfSmoothingSec = 0.05f;
constexpr float kEarlyDelaySmoothingSec = 0.18f;
constexpr float kGainSmoothingSec = 0.02f;
constexpr float kMixKnee = 0.52f;
constexpr float kMixMiddle = 0.9615385f; // the mix law at 0.5: 0.5 / 0.52

std::size_t samplesFor(float seconds, float sampleRate) {
    return static_cast<std::size_t>(std::ceil(seconds * sampleRate));
}

} // namespace

PlateFir::PlateFir(const tables::BVPlateFir& table)
    : coefficients(table.begin(), table.end()), history(static_cast<std::size_t>(tables::kBVPlateFirTaps), 0.0f) {}

// Tap i reads history[(writePosition + i) mod 128]: the taps before the ring's wrap from
// writePosition on, the rest from its start. The 128 products are summed in eight partial sums,
// lane j taking the taps i = j (mod 8) in turn (the order of the sum is ours: a running sum tap
// after tap would take several times the work).
DSP4_TARGET_CLONES void PlateFir::process(const float* first, const float* last, float* out) {
    ringfir::run<tables::kBVPlateFirTaps>(coefficients.data(), history.data(), writePosition, first, out,
                                          static_cast<int>(last - first));
}

BVPlateReverb::BVPlateReverb(int blockSize, float sampleRate, const BVPlateVoicing& voicing)
    : blockSize(blockSize), sampleRate(sampleRate), engine(sampleRate, static_cast<float>(blockSize), voicing.engine),
      lowShelfGain(0.0f, TimeConstantSec{kLowShelfSmoothingSec}, sampleRate / static_cast<float>(blockSize)),
      earlyLineL(samplesFor(voicing.earlyLineSecondsLeft, sampleRate), FractionalDelay::kLinear),
      earlyLineR(samplesFor(voicing.earlyLineSecondsRight, sampleRate), FractionalDelay::kLinear),
      earlyDelayInitL(static_cast<float>(samplesFor(voicing.earlyInitSecondsLeft, sampleRate))),
      earlyDelayInitR(static_cast<float>(samplesFor(voicing.earlyInitSecondsRight, sampleRate))),
      earlyDelayL(earlyDelayInitL, TimeConstantSec{kEarlyDelaySmoothingSec}, sampleRate),
      earlyDelayR(earlyDelayInitR, TimeConstantSec{kEarlyDelaySmoothingSec}, sampleRate),
      bufferL(static_cast<std::size_t>(blockSize), 0.0f), bufferR(static_cast<std::size_t>(blockSize), 0.0f),
      firL(tables::kBVPlateFirLeft), firR(tables::kBVPlateFirRight), allpassL(*voicing.allpassLeft),
      allpassR(*voicing.allpassRight),
      wetGain(TimeConstantSec{kGainSmoothingSec}, sampleRate / static_cast<float>(blockSize)),
      dryGain(TimeConstantSec{kGainSmoothingSec}, sampleRate / static_cast<float>(blockSize)),
      wetLevel(voicing.wetLevel), mixTaper("t20"),
      earlyGain(TimeConstantSec{kGainSmoothingSec}, sampleRate / static_cast<float>(blockSize)),
      lateGain(TimeConstantSec{kGainSmoothingSec}, sampleRate / static_cast<float>(blockSize)),
      earlyLevel(voicing.earlyLevel), lateL(static_cast<std::size_t>(blockSize), 0.0f),
      lateR(static_cast<std::size_t>(blockSize), 0.0f) {
    if (voicing.narrowCuts) {
        engine.setHighCutFreq(3000.0f);
        engine.setLowCutFreq(300.0f);
    }
    // The mix law at 0.5 is "t20" of 0.5 / 0.52: both gains start there.
    const float g = mixTaper.calc(kMixMiddle);
    dryGain.setImmediate(g);
    wetGain.setImmediate(g * wetLevel);
}

float BVPlateReverb::mixGain(float v) const {
    return v >= kMixKnee ? 1.0f : mixTaper.calc(v / kMixKnee);
}

void BVPlateReverb::process(float* inL, float* inR, float* outL, float* outR) {
    engine.setLowShelfGaindB(lowShelfGain.process());
    const float wet = wetGain.process();
    const float dry = dryGain.process();
    const float early = earlyGain.process();
    const float late = lateGain.process();
    const float delayL = earlyDelayL.process();
    const float delayR = earlyDelayR.process();
    const int n = blockSize;
    linear_tap_run::process(earlyLineL, delayL, inL, bufferL.data(), n);
    linear_tap_run::process(earlyLineR, delayR, inR, bufferR.data(), n);
    firL.process(bufferL.data(), bufferL.data() + n, bufferL.data());
    firR.process(bufferR.data(), bufferR.data() + n, bufferR.data());
    allpassL.process(bufferL.data(), bufferL.data() + n, bufferL.data());
    allpassR.process(bufferR.data(), bufferR.data() + n, bufferR.data());
    for (int i = 0; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        lateL[k] = 0.5f * bufferR[k] + 0.5f * bufferL[k];
    }
    engine.processMonoBlock(lateL.data(), lateL.data(), lateR.data(), n);
    for (int i = 0; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const float l = bufferL[k];
        const float r = bufferR[k];
        outL[i] = (early * l + late * lateL[k]) * wet + dry * inL[i];
        outR[i] = (early * r + late * lateR[k]) * wet + dry * inR[i];
    }
}

// The mix is held to 0..1, so an infinite knob is fully wet or fully dry like any other value past
// the ends; only a NaN, which the hold would pass on, counts as 0.
void BVPlateReverb::setWetDryMix(const float& mix) {
    const float m = unitKnob(mix);
    dryGain.setTarget(mixGain(1.0f - m));
    wetGain.setTarget(mixGain(m) * wetLevel);
}

void BVPlateReverb::setDecayBy(const BVPlateVoicing& voicing, const float& value) {
    engine.setDecay(voicing.decayOffset + voicing.decayScale * value);
}

void BVPlateReverb::setDiffusionBy(const BVPlateVoicing& voicing, const float& value) {
    engine.setDiffusion(voicing.diffusionOffset + voicing.diffusionScale * value);
}

// The balance runs on past 0..1 as it comes, infinities too: the mix law holds a past its knee at 1
// and gives "t20" of minus infinity, -1/15, below it, so both gains stay numbers. Only a NaN, which
// the law would pass on into the gain smoothers for good, counts as 0.
void BVPlateReverb::setEarlyLateBalance(const float& value) {
    const float a = 0.6f * orZero(value) + 0.2f;
    lateGain.setTarget(mixGain(a));
    earlyGain.setTarget(mixGain(1.0f - a) * earlyLevel);
}

void BVPlateReverb::setHighEq(const float& value) {
    engine.setHighShelfGaindB(18.0f * value - 9.0f);
}

// The low shelf's gain 18 x value - 9 dB as it comes (a non-finite value counts as 0). A finite
// value whose gain overflows (past about 1.9e37) is refused and the last gain kept: an infinite
// target would stay in the gain's smoother for good, and the engine, which refuses an infinite
// shelf gain, would hold the low shelf flat whatever came after.
void BVPlateReverb::setLowEq(const float& value) {
    const float db = 18.0f * finiteOrZero(value) - 9.0f;
    if (std::isfinite(db)) {
        lowShelfGain.setTarget(db);
    }
}

// The cap holds any long delay, an infinite one too. A NaN counts as 0, and so does minus infinity:
// the early delay smoothers would glide toward it and never come back (-inf plus the way back to a
// new target is NaN).
void BVPlateReverb::setEarlyDelayBy(const BVPlateVoicing& voicing, float ms) {
    float t = std::min(orZero(ms) * 0.001f, voicing.earlyDelayCapSeconds);
    t = std::isfinite(t) ? t : 0.0f;
    earlyDelayL.setTarget(std::floor(t * voicing.earlyLeftFactor * sampleRate));
    earlyDelayR.setTarget(std::floor(t * sampleRate));
}
